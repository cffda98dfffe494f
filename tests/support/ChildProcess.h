// A program run by a test or a benchmark as a process of its own: standard input from a pipe the
// caller writes, standard output into a file or a pipe read line by line, standard error where
// the caller wants it. Every wait is bounded; a child still running at the end is given a moment
// to end on the end of its input, then killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quorrin::test {

// Whether the process holds a Unix socket that listens.
bool ProcessListens(pid_t pid);

class ChildProcess {
public:
    struct Setup {
        // The program first: a path, or a name looked up on the PATH.
        std::vector<std::string> arguments{};
        // NAME=value entries over this process's environment; a bare NAME takes that variable away.
        std::vector<std::string> environment{};
        // Standard output into this file; empty: into a pipe that ReadLine and ReadAll read.
        std::string outputPath{};
        // Standard error into a pipe that ErrorOutput reads; otherwise into errorPath, or where
        // this process's goes when that is empty.
        bool captureErrors = false;
        std::string errorPath{};
        // Standard input from, and standard output and error into, this descriptor (a
        // terminal's, say) instead of a pipe or a path; -1 for neither.
        int input = -1;
        int output = -1;
        int errors = -1;
    };

    explicit ChildProcess(const Setup& setup);
    ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environment = {},
                 std::string outputPath = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    void WriteInput(const std::string& bytes);
    void CloseInput();
    // The next line of standard output without its line end; nullopt at its end or when none
    // came within the limit.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // The rest of standard output, up to its end or what came within the limit.
    std::string ReadAll(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Everything the child wrote to standard error; call after Wait.
    std::string ErrorOutput();
    void Signal(int signal);
    // Kills the child at once, as a crash would end it, and reaps it.
    void Kill();
    // The exit status (128 + the signal for a child a signal ended), or nullopt when the child
    // has not ended within the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Whether the child holds a Unix socket that listens: a server that has published its
    // address may not be listening yet.
    bool Listens() const { return Started() && ProcessListens(pid_); }

private:
    void Spawn(const Setup& setup, int input, int output, int errors);
    // True once the child has ended (it is not reaped yet), false when the limit has passed.
    bool EndsWithin(std::chrono::milliseconds limit) const;
    // Appends what comes on standard output before the deadline; false at its end or the deadline.
    bool ReadMore(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::string buffered_;
    std::optional<int> exitStatus_;
};

}  // namespace quorrin::test
