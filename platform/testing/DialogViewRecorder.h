// Records what the dialogs show while it lives: every view handed to the display, in order,
// as a front end would get it.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/framework/DialogDisplay.h"

namespace platform::testing {

class DialogViewRecorder {
public:
    DialogViewRecorder() : display_(std::make_shared<Display>()) { SetDialogDisplay(display_); }
    ~DialogViewRecorder() { SetDialogDisplay(nullptr); }
    DialogViewRecorder(const DialogViewRecorder&) = delete;
    DialogViewRecorder& operator=(const DialogViewRecorder&) = delete;

    std::vector<DialogView> Views() const
    {
        std::lock_guard lock(display_->mutex);
        return display_->views;
    }

    // The last view of the dialog with this caption.
    std::optional<DialogView> Last(const std::u16string& caption) const
    {
        std::lock_guard lock(display_->mutex);
        const auto& views = display_->views;
        const auto found =
            std::find_if(views.rbegin(), views.rend(), [&](const DialogView& view) { return view.caption == caption; });
        return found != views.rend() ? std::optional<DialogView>(*found) : std::nullopt;
    }

    std::vector<HWND> Hidden() const
    {
        std::lock_guard lock(display_->mutex);
        return display_->hidden;
    }

private:
    struct Display : DialogDisplay {
        void ShowDialog(const DialogView& view) override
        {
            std::lock_guard lock(mutex);
            views.push_back(view);
        }
        void HideDialog(HWND dialog) override
        {
            std::lock_guard lock(mutex);
            hidden.push_back(dialog);
        }
        mutable std::mutex mutex;
        std::vector<DialogView> views;
        std::vector<HWND> hidden;
    };

    std::shared_ptr<Display> display_;
};

// The control with this id in a view, or nullptr.
inline const ControlView* ControlIn(const DialogView& view, int id)
{
    const auto found = std::find_if(view.controls.begin(), view.controls.end(),
                                    [id](const ControlView& control) { return control.id == id; });
    return found != view.controls.end() ? &*found : nullptr;
}

}  // namespace platform::testing
