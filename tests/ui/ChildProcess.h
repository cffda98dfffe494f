// A program run for a test, with pipes on its standard input, output and error. Waits are
// bounded; a child that is still running at the end is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
public:
    // environment: NAME=value entries added to this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Write(const std::string& bytes);
    void CloseInput();
    // The next line of standard output, without its line end; nullopt at its end or when
    // none came in time.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Signal(int signal);
    // The exit status, or nullopt when the child did not end in time (it is then killed).
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Everything the child wrote to standard error; call after Wait.
    std::string ErrorOutput();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    std::string buffered_;
    bool ended_ = false;
};
