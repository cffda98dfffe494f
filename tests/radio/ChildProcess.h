// A program run as a child process for a test: its standard output read line by line with a
// time-out, killed and reaped at the end if it still runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorrin::test {

class ChildProcess {
public:
    // Runs path with the arguments and, on top of this process's environment, the variables
    // given as NAME=value.
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The next line without its line end; nullopt at the end of the output or after timeoutMs.
    std::optional<std::string> ReadLine(int timeoutMs = 10000);
    // Kills the child at once, as a crash would end it.
    void Kill();
    // The exit code once the child has ended (waits at most timeoutMs); -1 otherwise.
    int Wait(int timeoutMs = 10000);

private:
    int pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

}  // namespace quorrin::test
