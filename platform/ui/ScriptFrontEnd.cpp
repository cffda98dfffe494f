#include "platform/ui/ScriptFrontEnd.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/framework/MessageBoxPresenter.h"
#include "platform/framework/MessageQueue.h"
#include "platform/framework/WinApp.h"
#include "platform/text/CodePage.h"
#include "platform/ui/ScriptInput.h"

namespace platform {

namespace {

// Lines read ahead wait as input in the queue; beyond this many items the reader holds back, so
// that a fast pipe fills the pipe, not the program's memory.
constexpr std::size_t READ_AHEAD = 256;
// How often a reader that holds back looks whether it is to stop.
constexpr auto STOP_CHECK = std::chrono::milliseconds(20);

}  // namespace

ScriptFrontEnd::ScriptFrontEnd(int input) : input_(input)
{
    SetMessageBoxPresenter(nullptr);  // each box is written as its line and dismissed
    reader_ = std::thread(&ScriptFrontEnd::Read, this);
}

ScriptFrontEnd::~ScriptFrontEnd()
{
    stop_.Notify();
    reader_.join();
}

void ScriptFrontEnd::Read()
{
    pollfd fds[2] = {{input_, POLLIN, 0}, {stop_.ReadEnd(), POLLIN, 0}};
    std::string pending;
    while (true) {
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        if (fds[1].revents != 0) {
            return;
        }
        char bytes[4096];
        const ssize_t count = (fds[0].revents & POLLNVAL) != 0 ? 0 : read(input_, bytes, sizeof(bytes));
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        pending.append(bytes, static_cast<std::size_t>(count));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            if (!WaitForRoom()) {
                return;
            }
            HandleLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    if (!pending.empty()) {
        HandleLine(pending);
    }
    PostInput(Input::EndOfInput());
}

bool ScriptFrontEnd::WaitForRoom() const
{
    while (!WaitForInputRoom(READ_AHEAD, STOP_CHECK)) {
        pollfd stop = {stop_.ReadEnd(), POLLIN, 0};
        if (poll(&stop, 1, 0) > 0) {
            return false;
        }
    }
    return true;
}

void ScriptFrontEnd::HandleLine(const std::string& line)
{
    ++lineNumber_;
    ScriptLine parsed = ParseScriptLine(FromUtf8(line));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: input line %zu: %s\n", ToUtf8(ProgramName()).c_str(), lineNumber_,
                     parsed.error.c_str());
        return;
    }
    for (Input& input : parsed.inputs) {
        PostInput(std::move(input));
    }
}

}  // namespace platform
