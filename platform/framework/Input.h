// What a person does to the program, as the front ends report it. Input waits in the queue of
// the thread that runs the dialogs and goes to whichever dialog is active when it is taken.
#pragma once

#include <string>

#include "platform/kernel/WinDef.h"

namespace platform {

struct Input {
    enum class Kind {
        Key,              // code: a virtual key (Enter, Esc, Tab, F1, editing keys)
        Text,             // text typed into the focused control
        Click,            // code: the id of the control clicked
        CaptionOk,        // the handheld's OK button in the caption
        SysCommand,       // code: a system command, as from the system menu
        Close,            // a close request to the active dialog
        Resize,           // the display gives the active dialog a client area of cx x cy
        CloseMainWindow,  // a close request to the application's main window
        EndOfInput,       // no more input will come
    };

    Kind kind;
    UINT code = 0;
    bool shift = false;
    std::u16string text{};
    int cx = 0;
    int cy = 0;

    static Input Key(UINT virtualKey, bool shift = false) { return {Kind::Key, virtualKey, shift, {}, 0, 0}; }
    static Input Typed(std::u16string text) { return {Kind::Text, 0, false, std::move(text), 0, 0}; }
    static Input Click(UINT id) { return {Kind::Click, id, false, {}, 0, 0}; }
    static Input CaptionOk() { return {Kind::CaptionOk}; }
    static Input SysCommand(UINT command) { return {Kind::SysCommand, command, false, {}, 0, 0}; }
    static Input Close() { return {Kind::Close}; }
    static Input Resize(int cx, int cy) { return {Kind::Resize, 0, false, {}, cx, cy}; }
    static Input CloseMainWindow() { return {Kind::CloseMainWindow}; }
    static Input EndOfInput() { return {Kind::EndOfInput}; }
};

// Queues input for the thread that the application runs its dialogs on; dropped when no
// such thread has been named.
void PostInput(Input input);

}  // namespace platform
