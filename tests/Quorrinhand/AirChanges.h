// What happens to a device's files on the air, in the order it happens: files that go from the
// device's folder, its records/ or its rfcomm/ folder, and files written whole into them.
#pragma once

#include <string>
#include <vector>

namespace quorrin::test {

class AirChanges {
public:
    explicit AirChanges(const std::string& devicePath);
    ~AirChanges();
    AirChanges(const AirChanges&) = delete;
    AirChanges& operator=(const AirChanges&) = delete;

    // The changes since the last call, each as "<folder>/<name> gone" or "<folder>/<name>
    // written" (the device's own files without a folder), oldest first.
    std::vector<std::string> Take();

private:
    struct Watch {
        int descriptor;
        std::string prefix;
    };

    int fd_;
    std::vector<Watch> watches_;
};

}  // namespace quorrin::test
