// A small wide string, enough for texts loaded from the string table.
#pragma once

#include <string>

#include "platform/kernel/WinDef.h"

// Converts to and from LPCWSTR implicitly, as the platform's string does.
class CString {
public:
    CString() = default;
    CString(LPCWSTR text) : text_(text != nullptr ? text : u"") {}

    // FALSE, and an empty text, when the program has no such string.
    BOOL LoadString(UINT id);
    BOOL IsEmpty() const { return text_.empty(); }
    int GetLength() const { return static_cast<int>(text_.size()); }
    operator LPCWSTR() const { return text_.c_str(); }

private:
    std::u16string text_;
};
