#include "tests/support/TmuxSession.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

namespace quorrin::test {

namespace {

// Runs a program found on the PATH, without $TMUX so that tmux does not refuse to nest, and
// returns its standard output; ok tells whether it ran and succeeded. A program that leaves a
// server behind gets no pipe: the server would hold it open.
std::string Run(std::vector<std::string> arguments, bool& ok, bool startsServer = false)
{
    ChildProcess program({.arguments = std::move(arguments),
                          .environment = {"TMUX"},
                          .outputPath = startsServer ? "/dev/null" : "",
                          .errorPath = "/dev/null"});
    std::string output = program.ReadAll();
    ok = program.Wait() == 0;
    return output;
}

}  // namespace

bool TmuxSession::Available()
{
    bool ok = false;
    Run({"tmux", "-V"}, ok);
    return ok;
}

TmuxSession::TmuxSession(int width, int height) : socket_(folder_.Path() + "/socket")
{
    bool ok = false;
    Run({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "test", "-x", std::to_string(width), "-y",
         std::to_string(height), "sh"},
        ok, true);
}

TmuxSession::~TmuxSession()
{
    Tmux({"kill-server"});
}

void TmuxSession::Keys(const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments = {"send-keys", "-t", "test"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Tmux(arguments);
}

void TmuxSession::Type(const std::string& text)
{
    Tmux({"send-keys", "-t", "test", "-l", text});
}

std::string TmuxSession::Screen(bool styles)
{
    return styles ? Tmux({"capture-pane", "-p", "-e", "-t", "test"}) : Tmux({"capture-pane", "-p", "-t", "test"});
}

std::string TmuxSession::Format(const std::string& format)
{
    std::string value = Tmux({"display-message", "-p", "-t", "test", format});
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

bool TmuxSession::WaitForText(const std::string& text, bool styles)
{
    return WaitUntil([&] { return Screen(styles).find(text) != std::string::npos; });
}

bool TmuxSession::WaitForNoText(const std::string& text)
{
    return WaitUntil([&] { return Screen().find(text) == std::string::npos; });
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
    bool ok = false;
    return Run(arguments, ok);
}

}  // namespace quorrin::test
