// The terminal front end's state and its thread's loop: dialog views and message boxes come
// in from any thread; the loop draws them and turns the keys into input.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/DialogDisplay.h"
#include "platform/ui/KeyDecoder.h"
#include "platform/ui/MessageBoxStack.h"
#include "platform/ui/ScenePainter.h"
#include "platform/ui/SelfPipe.h"

namespace platform {

class TerminalScreen : public DialogDisplay {
public:
    explicit TerminalScreen(bool handheld);

    void ShowDialog(const DialogView& view) override;
    void HideDialog(HWND dialog) override;
    // Blocks the calling thread until its box is dismissed.
    int ShowMessageBox(const MessageBoxRequest& request);
    void SetVibrator(bool on);
    // Wakes the loop to draw again, also from a signal handler.
    const SelfPipe& Wake() const { return wake_; }

    // The loop of the front end's thread; returns after Stop.
    void Run();
    // Dismisses the open boxes, and every later one at once.
    void Stop();

private:
    Scene Snapshot() const;
    void Draw();
    void ReadKeys();
    void HandleKey(const TerminalKey& key);
    void HandleMenuKey(const Scene& scene, const TerminalKey& key);

    const bool handheld_;
    SelfPipe wake_;
    MessageBoxStack boxes_;
    mutable std::mutex mutex_;
    std::vector<DialogView> dialogs_;
    bool vibratorOn_ = false;
    bool stopping_ = false;

    // The loop's own.
    KeyDecoder decoder_;
    std::optional<OpenSystemMenu> menu_;
    bool inputOpen_ = true;
    std::string drawn_;
    std::string unwritten_;
};

}  // namespace platform
