/*
 * Drives a tmux server on a private socket inside a fresh temporary folder. The constructor starts
 * a detached session named "test" that runs sh at the given size. Each method then runs one tmux
 * client command against that socket through Run. Keys and Type send keystrokes, Screen and Format
 * read the pane back, and the waits re-read the screen every 20 ms for up to 20 seconds. The
 * destructor kills the server and removes the socket and folder.
 */
#include "tests/ui/TmuxSession.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Runs a program found on the PATH, without $TMUX so that tmux does not refuse to nest, and
// returns its standard output; ok tells whether it ran and succeeded. A program that leaves a
// server behind gets no pipe: the server would hold it open.
std::string Run(std::vector<std::string> arguments, bool& ok, bool startsServer = false)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        ok = false;
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (startsServer) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    // The child must not hold the read end, or nothing would change on this side.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // rfind at position 0 matches only a prefix, so only TMUX= itself is dropped.
        if (std::string(*entry).rfind("TMUX=", 0) != 0) {
            envp.push_back(*entry);
        }
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char bytes[4096];
    ssize_t count;
    // read returns 0 only when every holder of the write end has closed it, which is why a server
    // gets /dev/null instead. Output is drained before waitpid, so a child that fills the pipe is
    // not left blocked.
    while (spawned == 0 && (count = read(out[0], bytes, sizeof(bytes))) > 0) {
        output.append(bytes, static_cast<std::size_t>(count));
    }
    close(out[0]);
    int status = 0;
    // A failed spawn, a failed wait, an ending by signal or a nonzero exit all give false.
    ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return output;
}

}  // namespace

bool TmuxSession::Available()
{
    bool ok = false;
    Run({"tmux", "-V"}, ok);
    return ok;
}

TmuxSession::TmuxSession(int width, int height)
{
    // mkdtemp replaces the XXXXXX in place, so the name must be a writable array.
    char folder[] = "/tmp/quorrin-tmux-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = folder;
    socket_ = folder_ + "/socket";
    bool ok = false;
    // -f /dev/null keeps any user configuration out of the session.
    Run({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "test", "-x", std::to_string(width),
         "-y", std::to_string(height), "sh"},
        ok, true);
}

TmuxSession::~TmuxSession()
{
    // The server goes first, and then its socket, and then the folder, which rmdir removes only
    // once it is empty.
    Tmux({"kill-server"});
    unlink(socket_.c_str());
    rmdir(folder_.c_str());
}

void TmuxSession::Keys(const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments = {"send-keys", "-t", "test"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Tmux(arguments);
}

void TmuxSession::Type(const std::string& text)
{
    // -l sends the text as literal characters, while Keys lets tmux read key names.
    Tmux({"send-keys", "-t", "test", "-l", text});
}

std::string TmuxSession::Screen(bool styles)
{
    // -e keeps the escape sequences for colours and attributes in the capture.
    return styles ? Tmux({"capture-pane", "-p", "-e", "-t", "test"}) : Tmux({"capture-pane", "-p", "-t", "test"});
}

std::string TmuxSession::Format(const std::string& format)
{
    std::string value = Tmux({"display-message", "-p", "-t", "test", format});
    // display-message -p ends its output with a newline, which is stripped here.
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

bool TmuxSession::WaitForText(const std::string& text, bool styles)
{
    return WaitFor([&] { return Screen(styles).find(text) != std::string::npos; });
}

bool TmuxSession::WaitForNoText(const std::string& text)
{
    return WaitFor([&] { return Screen().find(text) == std::string::npos; });
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments)
{
    // Every command goes to this session's socket, never to a default server.
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
    bool ok = false;
    return Run(arguments, ok);
}

bool TmuxSession::WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is checked before any sleep, so a true condition returns at once. After the
    // deadline, one more failed check returns false.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
