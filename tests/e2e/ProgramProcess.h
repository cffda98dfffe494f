// A program run by a test as a process of its own: extra environment variables, standard input
// from a pipe that the test writes, standard output into a file. Every wait is bounded, and a
// process that still runs at the end is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorrin::e2e {

class ProgramProcess {
public:
    ProgramProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& outputPath);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void WriteInput(const std::string& text);
    void CloseInput();
    void Signal(int signal);
    // The exit code (128 and the signal for one that a signal ended), or nullopt when the process
    // has not ended within the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    pid_t pid_ = -1;
    int input_ = -1;
    std::optional<int> status_;
};

std::string ReadWholeFile(const std::string& path);
// Polls in real time until the condition holds or the limit has passed.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace quorrin::e2e
