#include "Quorrindesk/ErrorSwitch.h"

#include <string>

#include "platform/text/WideText.h"

namespace quorrindesk {

BOOL HasErrorSwitch(LPCWSTR commandLine)
{
    // A copy of the whole line, however long it is.
    std::u16string szCmdLine = commandLine != nullptr ? commandLine : u"";
    CharUpperW(szCmdLine.data());
    const bool found = szCmdLine.find(u"/SHOWERRORS") != std::u16string::npos ||
                       szCmdLine.find(u"-SHOWERRORS") != std::u16string::npos;
    return found ? TRUE : FALSE;
}

}  // namespace quorrindesk
