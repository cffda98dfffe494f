/*
 * Runs the terminal's drawing and keyboard loop on one thread while other threads report dialogs,
 * message boxes and the vibrator. ShowDialog, HideDialog, SetVibrator and Stop change state under
 * mutex_ and then wake the loop through wake_. Run redraws from a Snapshot, polls for keys,
 * wake-ups and room to write, and passes each decoded key to HandleKey. Keys go first to an open
 * message box, then to an open system menu, then to the top dialog. menu_, decoder_, drawn_ and
 * unwritten_ are used only on the paths that start in Run.
 */
#include "platform/ui/TerminalScreen.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/framework/Input.h"
#include "platform/framework/WinUser.h"
#include "platform/ui/TerminalSession.h"

namespace {

using Kind = platform::TerminalKey::Kind;

// How long an escape waits for the rest of a key's sequence.
constexpr int kEscapeWaitMs = 30;

// Tab and BackTab both map to VK_TAB; HandleKey tells them apart with the shift flag. Kinds
// without a mapping, such as F2, F10, AltSpace, Up and Character, are left for HandleKey to handle
// itself.
std::optional<UINT> VirtualKeyOf(Kind kind)
{
    switch (kind) {
    case Kind::Tab:
    case Kind::BackTab:
        return VK_TAB;
    case Kind::Enter:
        return VK_RETURN;
    case Kind::Escape:
        return VK_ESCAPE;
    case Kind::F1:
        return VK_F1;
    case Kind::Backspace:
        return VK_BACK;
    case Kind::Delete:
        return VK_DELETE;
    case Kind::Left:
        return VK_LEFT;
    case Kind::Right:
        return VK_RIGHT;
    case Kind::Home:
        return VK_HOME;
    case Kind::End:
        return VK_END;
    default:
        return std::nullopt;
    }
}

// The next item after (or before) the selected one that is no separator.
std::size_t NextItem(const std::vector<platform::MenuItemView>& items, std::size_t selected, bool forward)
{
    // Visits each other item at most once and wraps around; a backward step adds items.size() -
    // step. With 4 items and item 0 selected, a backward step gives (0 + 3) % 4 = 3. If every item
    // is a separator, the selection stays as it is.
    for (std::size_t step = 1; step <= items.size(); ++step) {
        const std::size_t index = (selected + (forward ? step : items.size() - step)) % items.size();
        if (!items[index].separator) {
            return index;
        }
    }
    return selected;
}

}  // namespace

namespace platform {

// The box list wakes the loop whenever boxes change, so a box that opens or closes gets drawn.
TerminalScreen::TerminalScreen(bool handheld) : handheld_(handheld), boxes_([this] { wake_.Notify(); }) {}

void TerminalScreen::ShowDialog(const DialogView& view)
{
    {
        std::lock_guard lock(mutex_);
        // A dialog that is shown already is replaced in place and keeps its stacking position; a
        // new one goes on top and becomes the active one.
        const auto found = std::find_if(dialogs_.begin(), dialogs_.end(),
                                        [&](const DialogView& shown) { return shown.handle == view.handle; });
        if (found != dialogs_.end()) {
            *found = view;
        } else {
            dialogs_.push_back(view);
        }
    }
    // The wake comes after the lock is released, so the woken loop does not block on mutex_ at
    // once.
    wake_.Notify();
}

void TerminalScreen::HideDialog(HWND dialog)
{
    {
        std::lock_guard lock(mutex_);
        std::erase_if(dialogs_, [&](const DialogView& shown) { return shown.handle == dialog; });
    }
    wake_.Notify();
}

int TerminalScreen::ShowMessageBox(const MessageBoxRequest& request)
{
    return boxes_.Show(request);
}

void TerminalScreen::SetVibrator(bool on)
{
    {
        std::lock_guard lock(mutex_);
        vibratorOn_ = on;
    }
    wake_.Notify();
}

void TerminalScreen::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    boxes_.Close();
    wake_.Notify();
}

void TerminalScreen::Run()
{
    while (true) {
        {
            std::lock_guard lock(mutex_);
            // Checked once per turn before drawing, so after Stop the loop ends the next time it
            // wakes.
            if (stopping_) {
                return;
            }
        }
        Draw();
        // poll ignores an entry whose descriptor is negative. Standard input drops out after end
        // of input, and standard output is watched only while part of a frame is still unwritten.
        pollfd fds[3] = {{inputOpen_ ? STDIN_FILENO : -1, POLLIN, 0},
                         {wake_.ReadEnd(), POLLIN, 0},
                         {unwritten_.empty() ? -1 : STDOUT_FILENO, POLLOUT, 0}};
        // While the decoder holds a possible escape sequence, poll times out after kEscapeWaitMs.
        // On that timeout Flush releases the held bytes as keys, for example a lone Esc.
        const int ready = poll(fds, 3, decoder_.WaitsAfterEscape() ? kEscapeWaitMs : -1);
        if (ready == 0) {
            for (const TerminalKey& key : decoder_.Flush()) {
                HandleKey(key);
            }
        }
        if (ready > 0 && fds[1].revents != 0) {
            // Emptying the pipe lets the next poll block again; the redraw itself happens at the
            // top of the loop.
            wake_.Drain();
        }
        if (ready > 0 && fds[0].revents != 0) {
            ReadKeys();
        }
    }
}

Scene TerminalScreen::Snapshot() const
{
    Scene scene;
    {
        std::lock_guard lock(mutex_);
        scene.dialogs = dialogs_;
        scene.vibratorOn = vibratorOn_;
    }
    // Combines the dialogs and vibrator state copied under mutex_ with the open boxes and the
    // loop's own menu state.
    scene.boxes = boxes_.Open();
    scene.menu = menu_;
    scene.handheld = handheld_;
    return scene;
}

// The rest of a frame under way goes first; keys are read meanwhile, also from a terminal that
// takes nothing.
void TerminalScreen::Draw()
{
    // A partly written frame is finished first, and no new frame is painted while any of it
    // remains, so frames never interleave on the terminal.
    if (!unwritten_.empty()) {
        unwritten_.erase(0, TerminalSession::WriteFrame(unwritten_));
    }
    if (!unwritten_.empty()) {
        return;
    }
    int width = 0;
    int height = 0;
    TerminalSession::Size(width, height);
    Screen screen(width, height);
    PaintScene(screen, Snapshot());
    std::string frame = screen.Render();
    // An unchanged scene writes nothing. Whatever the terminal did not take now is kept in
    // unwritten_, and Run then polls for POLLOUT.
    if (frame != drawn_) {
        unwritten_ = frame.substr(TerminalSession::WriteFrame(frame));
        drawn_ = std::move(frame);
    }
}

// A terminal that has gone away sends no more keys: nobody can dismiss a box any more.
void TerminalScreen::ReadKeys()
{
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof(bytes));
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    // End of file or a read error closes the input for good: standard input leaves the poll set,
    // the boxes are closed, and the end of input is posted.
    if (count <= 0) {
        inputOpen_ = false;
        boxes_.Close();
        PostInput(Input::EndOfInput());
        return;
    }
    for (const TerminalKey& key : decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)))) {
        HandleKey(key);
    }
}

void TerminalScreen::HandleKey(const TerminalKey& key)
{
    const Scene scene = Snapshot();
    // While any message box is open, every key is consumed, and only Enter acts by dismissing the
    // top box with IDOK.
    if (!scene.boxes.empty()) {
        if (key.kind == Kind::Enter) {
            boxes_.DismissTop(IDOK);
        }
        return;
    }
    if (menu_) {
        HandleMenuKey(scene, key);
        return;
    }
    const DialogView* top = scene.dialogs.empty() ? nullptr : &scene.dialogs.back();
    if (const auto virtualKey = VirtualKeyOf(key.kind)) {
        PostInput(Input::Key(*virtualKey, key.kind == Kind::BackTab));
    } else if (key.kind == Kind::Character) {
        PostInput(Input::Typed(FromCodePoints(std::u32string(1, key.character))));
    } else if ((key.kind == Kind::F10 || key.kind == Kind::AltSpace) && top != nullptr && !top->systemMenu.empty()) {
        // Starting at the last item and stepping forward wraps around to the first item that is no
        // separator.
        menu_ = OpenSystemMenu{top->handle, NextItem(top->systemMenu, top->systemMenu.size() - 1, true)};
    } else if (key.kind == Kind::F2 && top != nullptr && (top->exStyle & WS_EX_CAPTIONOKBTN) != 0) {
        PostInput(Input::CaptionOk());
    }
}

void TerminalScreen::HandleMenuKey(const Scene& scene, const TerminalKey& key)
{
    const auto view = std::find_if(scene.dialogs.begin(), scene.dialogs.end(),
                                   [&](const DialogView& shown) { return shown.handle == menu_->dialog; });
    // The dialog may have been hidden, or its menu emptied, since the menu opened; the menu then
    // closes and swallows this key.
    if (view == scene.dialogs.end() || view->systemMenu.empty()) {
        menu_.reset();
        return;
    }
    const auto& items = view->systemMenu;
    switch (key.kind) {
    case Kind::Up:
    case Kind::Down:
        // The selection is clamped first, because the menu may have shrunk since it was opened.
        menu_->selected = NextItem(items, std::min(menu_->selected, items.size() - 1), key.kind == Kind::Down);
        break;
    case Kind::Enter:
        // Posts the selected item's id as a system command and closes the menu.
        PostInput(Input::SysCommand(static_cast<UINT>(items[std::min(menu_->selected, items.size() - 1)].id)));
        menu_.reset();
        break;
    case Kind::Escape:
    case Kind::F10:
    case Kind::AltSpace:
        menu_.reset();
        break;
    // Any other key is swallowed while the menu is open.
    default:
        break;
    }
}

}  // namespace platform
