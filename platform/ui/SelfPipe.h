// A pipe that wakes a thread waiting in poll(): any thread, or a signal handler, writes a byte.
#pragma once

namespace platform {

class SelfPipe {
public:
    SelfPipe();
    ~SelfPipe();
    SelfPipe(const SelfPipe&) = delete;
    SelfPipe& operator=(const SelfPipe&) = delete;

    int ReadEnd() const { return ends_[0]; }
    // Async-signal-safe; a full pipe already wakes the reader.
    void Notify() const;
    void Drain() const;

private:
    int ends_[2] = {-1, -1};
};

}  // namespace platform
