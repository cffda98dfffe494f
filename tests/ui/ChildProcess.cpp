/*
 * Starts a program with posix_spawn, with its standard input, output and error each on a pipe. Its
 * environment is this process's, with the given entries replacing same-named ones or added. Write
 * feeds standard input. ReadLine splits standard output into lines through a buffer kept between
 * calls. Wait polls for the exit and records it, so the destructor kills and reaps only a child
 * not yet waited for. ErrorOutput reads standard error until every writer has closed it, so it
 * belongs after Wait.
 */
#include "tests/ui/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Setting -1 lets CloseInput and then the destructor both call this without closing a descriptor
// twice.
void ClosePipe(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// A name is the text before the first '='. Example: an inherited HOME=/a with HOME=/b added leaves
// only HOME=/b, at the end.
std::vector<std::string> Environment(const std::vector<std::string>& added)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& add : added) {
            replaced = replaced || add.substr(0, add.find('=')) == name;
        }
        if (!replaced) {
            entries.push_back(text);
        }
    }
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& environment)
{
    signal(SIGPIPE, SIG_IGN);  // a child that has ended must not end the test with it
    int in[2];
    int out[2];
    int err[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child; the dup2 copies onto 0, 1 and 2 do
    // not carry the flag, so the child keeps those.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> entries = Environment(environment);
    std::vector<char*> envp;
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // A copy, because argv needs char* rather than const char*.
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, so reads of output and error reach end of file once the
    // child has ended.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    output_ = out[0];
    error_ = err[0];
    if (spawned != 0) {
        throw std::runtime_error(std::string("posix_spawn failed: ") + std::strerror(spawned));
    }
}

ChildProcess::~ChildProcess()
{
    if (!ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ClosePipe(input_);
    ClosePipe(output_);
    ClosePipe(error_);
}

void ChildProcess::Write(const std::string& bytes)
{
    std::size_t done = 0;
    // Gives up on the first failed write, such as a broken pipe after the child closed its input.
    // With SIGPIPE ignored, that comes back as an error instead of a signal.
    while (input_ >= 0 && done < bytes.size()) {
        const ssize_t written = write(input_, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

void ChildProcess::CloseInput()
{
    ClosePipe(input_);
}

// Bytes after a newline stay in buffered_ for the next call. At end of file, a last line with no
// newline stays there unreturned.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        // Recomputed on each pass, so several reads together still take no longer than timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{output_, POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char bytes[4096];
        const ssize_t count = read(output_, bytes, sizeof(bytes));
        if (count <= 0) {
            return std::nullopt;
        }
        buffered_.append(bytes, static_cast<std::size_t>(count));
    }
}

void ChildProcess::Signal(int signal)
{
    kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // WNOHANG returns 0 while the child runs, so this polls every 10 ms.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once reaped, the pid must not be signalled again, since it may by then belong to another
    // process.
    ended_ = true;
    // A child ended by a signal reports 128 plus its number, so SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ChildProcess::ErrorOutput()
{
    std::string text;
    char bytes[4096];
    ssize_t count;
    while ((count = read(error_, bytes, sizeof(bytes))) > 0) {
        text.append(bytes, static_cast<std::size_t>(count));
    }
    return text;
}
