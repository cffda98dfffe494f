/*
 * Runs a program with posix_spawnp, connecting standard input, output and error to pipes, to
 * caller descriptors or to files, as Setup asks. ReadMore fills buffered_ from the output pipe.
 * ReadLine and ReadAll drain that buffer, so a partial line survives from one call to the next.
 * EndsWithin checks that the child has ended without reaping it. Wait then reaps the child and
 * caches the status in exitStatus_, after which Signal sends nothing. ProcessListens compares the
 * socket inodes behind a process's descriptors with the listening entries in /proc/net/unix.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include "tests/support/WaitUntil.h"

extern char** environ;

namespace quorrin::test {

namespace {

// The pointers point into texts, so texts must outlive them and must not be resized.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// "A=1" gives "A". A bare "A" has no '=', so the whole entry is the name.
std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// This process's environment with the changes: NAME=value set, a bare NAME taken away.
std::vector<std::string> Environment(const std::vector<std::string>& changes)
{
    // An inherited entry is dropped when any change names it, whether that change sets the
    // variable or removes it. Only changes that contain '=' are appended. For example, changes
    // {X=1, Y} over X=0 Y=2 Z=3 give Z=3 X=1.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string name = NameOf(*entry);
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const std::string& change) { return NameOf(change) == name; })) {
            entries.emplace_back(*entry);
        }
    }
    std::copy_if(changes.begin(), changes.end(), std::back_inserter(entries),
                 [](const std::string& change) { return change.find('=') != std::string::npos; });
    return entries;
}

void Close(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        // Resetting fd to -1 makes a second Close do nothing.
        fd = -1;
    }
}

// Both ends close at an exec; the end handed to the child is a dup2 of one, which stays open.
bool OpenPipe(int (&fds)[2])
{
    return ::pipe2(fds, O_CLOEXEC) == 0;
}

// A child that has ended leaves its input without a reader: the write then fails with EPIPE
// instead of ending the test, and its other children with it, by SIGPIPE.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t size)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EPIPE) {
        // A zero timeout collects the SIGPIPE that the failed write left pending, so it does not
        // fire when the old mask comes back.
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
}

void SendInto(posix_spawn_file_actions_t& actions, int target, int pipeEnd, const std::string& path)
{
    // A pipe end takes precedence over a path. With neither, the child inherits this process's
    // descriptor. A created file gets mode 0600 and any existing content is truncated.
    if (pipeEnd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnd, target);
    } else if (!path.empty()) {
        posix_spawn_file_actions_addopen(&actions, target, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> arguments, std::vector<std::string> environment,
                           std::string outputPath)
    : ChildProcess(Setup{std::move(arguments), std::move(environment), std::move(outputPath)})
{
}

ChildProcess::ChildProcess(const Setup& setup)
{
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // With no stdout pipe, output_ stays -1, and ReadLine and ReadAll return at once.
    const bool outputGiven = setup.output >= 0 || !setup.outputPath.empty();
    // Pipes are opened left to right and only as needed. If any pipe fails, there is no spawn and
    // pid_ stays -1.
    if ((setup.input >= 0 || OpenPipe(in)) && (outputGiven || OpenPipe(out)) &&
        (!setup.captureErrors || OpenPipe(err))) {
        Spawn(setup, setup.input >= 0 ? setup.input : in[0], setup.output >= 0 ? setup.output : out[1],
              setup.errors >= 0 ? setup.errors : err[1]);
    }
    // The parent closes the child's pipe ends so that the child sees the end of its input after
    // CloseInput, and reads here see the end of output after the child ends. A descriptor the
    // caller supplied is never closed, because its slot here holds -1.
    Close(in[0]);
    Close(out[1]);
    Close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
}

void ChildProcess::Spawn(const Setup& setup, int input, int output, int errors)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    SendInto(actions, STDOUT_FILENO, output, setup.outputPath);
    SendInto(actions, STDERR_FILENO, errors, setup.errorPath);
    std::vector<std::string> arguments = setup.arguments;
    std::vector<std::string> environment = Environment(setup.environment);
    const auto argv = Pointers(arguments);
    const auto envp = Pointers(environment);
    // posix_spawnp searches PATH for a bare name. Empty arguments start nothing.
    if (arguments.empty() || ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    // Input is closed first so that a child reading standard input can finish by itself within 100
    // ms before it is killed.
    CloseInput();
    if (Started() && !Wait(std::chrono::milliseconds(100))) {
        Kill();
    }
    Close(output_);
    Close(errors_);
}

void ChildProcess::WriteInput(const std::string& bytes)
{
    std::size_t done = 0;
    // The first failed write stops the loop and the remaining bytes are dropped. Once input is
    // closed, nothing is written.
    while (input_ >= 0 && done < bytes.size()) {
        const ssize_t written = WriteWithoutSigpipe(input_, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

void ChildProcess::CloseInput()
{
    Close(input_);
}

bool ChildProcess::ReadMore(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{output_, POLLIN, 0};
    // poll also returns 1 when the pipe has hung up. read then returns 0, and that is reported as
    // the end of output.
    if (output_ < 0 || left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) != 1) {
        return false;
    }
    char bytes[4096];
    const ssize_t count = ::read(output_, bytes, sizeof bytes);
    if (count <= 0) {
        return false;
    }
    buffered_.append(bytes, static_cast<std::size_t>(count));
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::size_t end;
    // For example, reads "ab" and then "c\nd" give "abc" and leave "d" buffered.
    while ((end = buffered_.find('\n')) == std::string::npos) {
        if (!ReadMore(deadline)) {
            return std::nullopt;
        }
    }
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
}

std::string ChildProcess::ReadAll(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ReadMore(deadline)) {
    }
    // Returns everything buffered, including a final partial line, and leaves the buffer empty.
    return std::exchange(buffered_, {});
}

std::string ChildProcess::ErrorOutput()
{
    std::string text;
    char bytes[4096];
    ssize_t count;
    // These reads block until every writer has closed the pipe, which normally happens only once
    // the child has ended.
    while (errors_ >= 0 && (count = ::read(errors_, bytes, sizeof bytes)) > 0) {
        text.append(bytes, static_cast<std::size_t>(count));
    }
    return text;
}

void ChildProcess::Signal(int signal)
{
    // After the child is reaped its pid may belong to another process, so no signal is sent.
    if (Started() && !exitStatus_) {
        ::kill(pid_, signal);
    }
}

void ChildProcess::Kill()
{
    Signal(SIGKILL);
    // Uses the default 20-second limit, which reaps the child that was just killed.
    Wait();
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit)
{
    int status = 0;
    // EndsWithin waits without reaping, so the blocking waitpid returns at once. For example, exit
    // 3 gives 3, and SIGKILL (9) gives 137. Later calls return the cached status.
    if (Started() && !exitStatus_ && EndsWithin(limit) && ::waitpid(pid_, &status, 0) == pid_) {
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return exitStatus_;
}

bool ChildProcess::EndsWithin(std::chrono::milliseconds limit) const
{
    // A process descriptor becomes readable once the process ends, which lets poll wait for that
    // with the limit.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (process < 0) {  // a kernel without process descriptors: look now and then
        return WaitUntil(
            [&] {
                siginfo_t info{};
                // WNOWAIT leaves the child unreaped, so Wait can still collect its status.
                const int options = WEXITED | WNOHANG | WNOWAIT;
                return ::waitid(P_PID, static_cast<id_t>(pid_), &info, options) == 0 && info.si_pid == pid_;
            },
            limit);
    }
    pollfd waiting{process, POLLIN, 0};
    const bool ended = ::poll(&waiting, 1, static_cast<int>(limit.count())) == 1;
    ::close(process);
    return ended;
}

bool ProcessListens(pid_t pid)
{
    std::set<std::string> sockets;
    std::error_code error;
    // With an error code the iterator ends at once on failure, for example when the process is
    // gone, and the result is false.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:[") && target.ends_with("]")) {
            // "socket:[4711]" gives "4711": the 8-character prefix and the closing bracket are
            // dropped.
            sockets.insert(target.substr(8, target.size() - 9));
        }
    }
    // Num RefCount Protocol Flags Type St Inode Path; a listening socket has __SO_ACCEPTCON.
    constexpr unsigned long ACCEPTS_CONNECTIONS = 0x10000;
    std::ifstream table("/proc/net/unix");
    std::string line;
    // The first line is the column header.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, references, protocol, flags, type, state, inode;
        // The socket counts only when its flags show that it accepts connections and its inode is
        // one of this process's descriptors.
        if (fields >> slot >> references >> protocol >> flags >> type >> state >> inode &&
            (std::stoul(flags, nullptr, 16) & ACCEPTS_CONNECTIONS) != 0 && sockets.contains(inode)) {
            return true;
        }
    }
    return false;
}

}  // namespace quorrin::test
