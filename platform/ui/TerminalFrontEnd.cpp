#include "platform/ui/TerminalFrontEnd.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/framework/MessageBoxPresenter.h"
#include "platform/nled/NLed.h"
#include "platform/ui/TerminalScreen.h"

namespace {

std::atomic<const platform::SelfPipe*> resizeWake{nullptr};

void OnResize(int)
{
    if (const platform::SelfPipe* wake = resizeWake.load()) {
        wake->Notify();
    }
}

}  // namespace

namespace platform {

TerminalFrontEnd::TerminalFrontEnd(bool handheld)
    : standardError_(isatty(STDERR_FILENO) != 0), screen_(std::make_shared<TerminalScreen>(handheld))
{
    resizeWake = &screen_->Wake();
    std::signal(SIGWINCH, OnResize);
    SetDialogDisplay(screen_);
    SetMessageBoxPresenter(
        [screen = screen_](const MessageBoxRequest& request) { return screen->ShowMessageBox(request); });
    if (handheld) {
        screen_->SetVibrator(VibratorIsOn());
        SetVibratorObserver([screen = screen_](bool on) { screen->SetVibrator(on); });
    }
    thread_ = std::thread([screen = screen_] { screen->Run(); });
}

// The terminal goes back while the screen's thread still runs: it finishes a frame under way, as
// far as the terminal takes it in time.
TerminalFrontEnd::~TerminalFrontEnd()
{
    session_.GiveBack();
    SetVibratorObserver(nullptr);
    SetMessageBoxPresenter(nullptr);
    SetDialogDisplay(nullptr);
    screen_->Stop();
    thread_.join();
    std::signal(SIGWINCH, SIG_DFL);
    resizeWake = nullptr;
}

}  // namespace platform
