// A program run by a test as a process of its own: extra environment variables, standard input
// from a pipe the test writes, standard output into a file the test reads. Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 const std::string& outputPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void WriteInput(const std::string& text);
    void CloseInput();
    void Signal(int signal);
    // The exit status, or nullopt when the process has not ended within the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    pid_t pid_ = -1;
    int input_ = -1;
    bool reaped_ = false;
    int exitStatus_ = 0;
};

std::string ReadWholeFile(const std::string& path);
// Polls until the condition holds or the limit has passed.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));
