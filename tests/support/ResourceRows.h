// A program's resources written out as the user meets them, one readable line per item, so a
// golden table of lines shows any change (a text, an id, the order, a position, a state).
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/Resources.h"
#include "platform/framework/WinUser.h"

namespace quorrin::test {

// Encodes each UTF-16 unit on its own: below 0x80 as one byte, below 0x800 as two, otherwise as
// three. Example: 'Ü' (0xDC) gives 0xC0|(0xDC>>6)=0xC3, then 0x80|(0xDC&0x3F)=0x9C.
inline std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (const char16_t ch : text) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

using StyleWords = std::vector<std::pair<DWORD, const char*>>;

// Each word whose bits are all set, in the list's order; bits no word names stay visible in hex.
inline std::string Words(DWORD style, const StyleWords& words)
{
    std::string out;
    for (const auto& [bits, word] : words) {
        // A word with no bits is skipped, because it would match every style. Clearing the matched
        // bits makes the list order count: an earlier word that contains a later word's bits takes
        // them, so the later word does not show them again.
        if ((style & bits) == bits && bits != 0) {
            out += std::string(" ") + word;
            style &= ~bits;
        }
    }
    if (style != 0) {
        char rest[16];
        // Leftover bits print as " +0x..." with %#lx. The 16-byte buffer fits " +0x", eight hex
        // digits and the terminator.
        std::snprintf(rest, sizeof rest, " +%#lx", static_cast<unsigned long>(style));
        out += rest;
    }
    return out;
}

// The window and dialog style words in the order Words checks them; the static builds the list
// once.
inline const StyleWords& WindowWords()
{
    static const StyleWords words = {
        {WS_POPUP, "popup"},     {WS_CHILD, "child"},      {WS_VISIBLE, "visible"}, {WS_DISABLED, "disabled"},
        {WS_CAPTION, "caption"}, {WS_BORDER, "border"},    {WS_SYSMENU, "sysmenu"}, {WS_GROUP, "group"},
        {WS_TABSTOP, "tabstop"}, {DS_MODALFRAME, "modal"}, {DS_SETFONT, "setfont"}, {DS_FIXEDSYS, "fixedsys"},
    };
    return words;
}

// Only the low 16 bits carry class-specific styles, and each class has its own words for them.
// Example: a Static with SS_CENTER and SS_CENTERIMAGE gives " centre middle".
inline std::string ControlKind(const std::u16string& className, DWORD style)
{
    const DWORD low = style & 0xFFFF;
    if (className == u"Button") {
        return Words(low, {{BS_DEFPUSHBUTTON, "default"}});
    }
    if (className == u"Static") {
        static const StyleWords words = {{SS_ICON, "icon"},
                                         {SS_RIGHT, "right"},
                                         {SS_CENTER, "centre"},
                                         {SS_CENTERIMAGE, "middle"},
                                         {SS_NOPREFIX, "noprefix"}};
        return Words(low, words);
    }
    if (className == u"Edit") {
        return Words(low, {{ES_AUTOHSCROLL, "autohscroll"}});
    }
    // A class with no words, such as ComboBox, shows any of its low style bits in hex.
    return Words(low, {});
}

// Example: Position(10, 70, 60, 14) gives " at 10,70 size 60x14".
inline std::string Position(short x, short y, short cx, short cy)
{
    return " at " + std::to_string(x) + "," + std::to_string(y) + " size " + std::to_string(cx) + "x" +
           std::to_string(cy);
}

// A control's row holds the class, the id, the quoted text, an icon id only when one is set, and
// the position. Next come the words for the high 16 bits and then the class words. For IDD_MAIN's
// Send button it ends "at 10,70 size 60x14 child visible tabstop default".
inline std::string ControlRow(const platform::DialogControl& control)
{
    std::string row = Utf8(control.className) + " " + std::to_string(control.id) + " \"" + Utf8(control.text) + "\"";
    if (control.imageId != 0) {
        row += " icon " + std::to_string(control.imageId);
    }
    row += Position(control.x, control.y, control.cx, control.cy);
    row += Words(control.style & 0xFFFF0000, WindowWords()) + ControlKind(control.className, control.style);
    if (control.exStyle != 0) {
        // Controls have no extended-style words, so a non-zero extended style shows only as " ex
        // +0x...".
        row += " ex" + Words(control.exStyle, {});
    }
    return row;
}

// The dialog's frame first, then each control in tab order.
inline std::vector<std::string> DialogRows(const platform::DialogTemplate& dialog)
{
    const StyleWords exWords = {{WS_EX_CAPTIONOKBTN, "captionok"}, {WS_EX_APPWINDOW, "appwindow"}};
    // Two rows come before the controls. The frame row runs Words over the full 32-bit style,
    // because the DS_ bits sit in the low half. The font row gives typeface, size, weight, italic
    // and charset as numbers.
    std::vector<std::string> rows = {
        "dialog " + std::to_string(dialog.id) + " \"" + Utf8(dialog.caption) + "\"" +
            Position(dialog.x, dialog.y, dialog.cx, dialog.cy) + (dialog.extended ? " extended" : "") +
            Words(dialog.style, WindowWords()) + (dialog.exStyle != 0 ? " ex" + Words(dialog.exStyle, exWords) : ""),
        "font " + Utf8(dialog.typeface) + " " + std::to_string(dialog.pointSize) + " weight " +
            std::to_string(dialog.weight) + " italic " + std::to_string(dialog.italic) + " charset " +
            std::to_string(dialog.charset),
    };
    for (const auto& control : dialog.controls) {
        rows.push_back(ControlRow(control));
    }
    return rows;
}

// Always eight uppercase hex digits, so rows line up. Example: 255 gives "0x000000FF".
inline std::string Number(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// The dialog's frame and then each control by its numbers alone (id, style, extended style,
// position and size), so that a golden table of them does not lean on the style constants
// that the resources are built from.
inline std::vector<std::string> DialogNumbers(const platform::DialogTemplate& dialog)
{
    std::vector<std::string> rows = {"dialog " + std::to_string(dialog.id) + " style " + Number(dialog.style) + " ex " +
                                     Number(dialog.exStyle) + Position(dialog.x, dialog.y, dialog.cx, dialog.cy)};
    for (const auto& control : dialog.controls) {
        rows.push_back(std::to_string(control.id) + " style " + Number(control.style) + " ex " +
                       Number(control.exStyle) + Position(control.x, control.y, control.cx, control.cy));
    }
    return rows;
}

inline std::string StringRow(const platform::StringResource& string)
{
    return "string " + std::to_string(string.id) + " \"" + Utf8(string.text) + "\"";
}

// Each image adds width x height x bits. IDI_MAIN in TestResources gives "icon 128 \"Q\" 32x32x8
// 16x16x8".
inline std::string IconRow(const platform::IconGroup& icon)
{
    std::string row = "icon " + std::to_string(icon.id) + " \"" + Utf8(icon.picture) + "\"";
    for (const auto& image : icon.images) {
        row += " " + std::to_string(image.width) + "x" + std::to_string(image.height) + "x" +
               std::to_string(image.bitsPerPixel);
    }
    return row;
}

// The data bytes print in decimal. The table's custom resource gives "custom CEUX/HI_RES_AWARE 1
// 0".
inline std::string CustomRow(const platform::CustomResource& custom)
{
    std::string row = "custom " + Utf8(custom.type) + "/" + Utf8(custom.name);
    for (const BYTE byte : custom.data) {
        row += " " + std::to_string(byte);
    }
    return row;
}

// Every resource of a table, in the table's order.
inline std::vector<std::string> TableRows(const platform::ResourceTable& table)
{
    // The language comes first, then the resources grouped by kind: all dialogs, then strings,
    // icons and custom resources. Within each kind they keep the table's order.
    std::vector<std::string> rows = {"language " + std::to_string(table.language)};
    for (const auto& dialog : table.dialogs) {
        const auto dialogRows = DialogRows(dialog);
        rows.insert(rows.end(), dialogRows.begin(), dialogRows.end());
    }
    for (const auto& string : table.strings) {
        rows.push_back(StringRow(string));
    }
    for (const auto& icon : table.icons) {
        rows.push_back(IconRow(icon));
    }
    for (const auto& custom : table.custom) {
        rows.push_back(CustomRow(custom));
    }
    return rows;
}

}  // namespace quorrin::test
