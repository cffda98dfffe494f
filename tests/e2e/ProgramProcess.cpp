/*
 * Starts a program under test with fork and execve. Its standard input is the read end of a pipe
 * and its standard output a truncated file, and the parent keeps the pipe's write end for
 * WriteInput. Wait polls waitpid through WaitFor without blocking and stores the status once.
 * After that, Signal and the destructor leave the reaped process alone. The destructor closes the
 * input, and if the process has not been waited out it kills and reaps it.
 */
#include "tests/e2e/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace quorrin::e2e {

namespace {

// Keeps each inherited variable unless an extra entry starts with its name and '=', then appends
// the extras; with PATH=/bin inherited and PATH=/x given, only PATH=/x remains.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // The name keeps its '=', so an inherited HOME= is not dropped by an extra that sets
        // HOMEDIR.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool overridden = false;
        for (const std::string& given : extra) {
            overridden = overridden || given.compare(0, name.size(), name) == 0;
        }
        if (!overridden) {
            merged.push_back(variable);
        }
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers point into the strings' own buffers and end with nullptr, as execve needs; texts
// must outlive them and must not be resized.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                               const std::string& outputPath)
{
    // Local copies keep the strings alive in this frame, so the pointer arrays stay valid through
    // fork and execve.
    std::vector<std::string> argv = arguments;
    std::vector<std::string> envp = MergedEnvironment(environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    int pipeFds[2];
    // Both ends are close-on-exec, so the child does not keep the write end open and can see end
    // of file; dup2 onto descriptor 0 gives a copy without that flag. If pipe2 fails, pid_ stays
    // -1 and Started reports false.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return;
    }
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_ = ::fork();
    // In the child, descriptors 0 and 1 become the pipe and the file, and argv[0] is used as a
    // path with no PATH search; exit code 127 reports an execve that failed.
    if (pid_ == 0) {
        ::dup2(pipeFds[0], 0);
        ::dup2(output, 1);
        ::execve(argvPointers[0], argvPointers.data(), envpPointers.data());
        ::_exit(127);
    }
    ::close(pipeFds[0]);
    ::close(output);
    // The parent keeps only the write end, and its copies of the read end and the file are closed.
    input_ = pipeFds[1];
}

ProgramProcess::~ProgramProcess()
{
    CloseInput();
    // A process that Wait has not reaped is killed and reaped here, so no child outlives the
    // object.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

void ProgramProcess::WriteInput(const std::string& text)
{
    std::size_t written = 0;
    // Loops because write may take only part of the text; it stops at the first write that returns
    // 0 or less.
    while (input_ >= 0 && written < text.size()) {
        const ssize_t n = ::write(input_, text.data() + written, text.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
}

void ProgramProcess::CloseInput()
{
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

void ProgramProcess::Signal(int signal)
{
    if (pid_ > 0 && !status_) {
        ::kill(pid_, signal);
    }
}

std::optional<int> ProgramProcess::Wait(std::chrono::milliseconds limit)
{
    if (pid_ <= 0) {
        return std::nullopt;
    }
    WaitFor(
        [&] {
            int status = 0;
            // WNOHANG makes each poll return at once; status_ is set the first time waitpid reaps
            // the child and is returned from then on. A process ended by SIGKILL (9) gives 137.
            if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return status_.has_value();
        },
        limit);
    return status_;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The condition is checked before the deadline, so a condition that already holds returns true
// even with a zero limit; polls every 10 ms, so the wait can run a little past the limit.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace quorrin::e2e
