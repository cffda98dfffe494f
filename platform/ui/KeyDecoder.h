// Turns the bytes that a terminal sends into keys: UTF-8 characters, control keys and the
// escape sequences of function and cursor keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TerminalKey {
    enum class Kind {
        Character,
        Enter,
        Tab,
        BackTab,
        Escape,
        Backspace,
        Delete,
        Left,
        Right,
        Up,
        Down,
        Home,
        End,
        F1,
        F2,
        F10,
        AltSpace,
    };
    Kind kind;
    char32_t character = 0;
    friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

class KeyDecoder {
public:
    std::vector<TerminalKey> Feed(std::string_view bytes);
    // An escape that no more bytes followed in time is the Esc key.
    bool WaitsAfterEscape() const { return pending_ == "\x1b"; }
    std::vector<TerminalKey> Flush();

private:
    void Decode(std::vector<TerminalKey>& keys);
    bool DecodeEscape(std::vector<TerminalKey>& keys);
    bool DecodeCharacter(std::vector<TerminalKey>& keys);

    std::string pending_;
};

}  // namespace platform
