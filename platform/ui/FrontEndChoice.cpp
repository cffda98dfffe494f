/*
 * Picks and builds the front end: the environment value is checked before the terminal test, and
 * StartFrontEnd only maps the kind to a class.
 */
#include <string_view>

#include "platform/ui/FrontEnd.h"
#include "platform/ui/ScriptFrontEnd.h"
#include "platform/ui/TerminalFrontEnd.h"

namespace platform {

FrontEndKind ChooseFrontEnd(const char* variable, bool inputIsTerminal, bool outputIsTerminal, std::string& warning)
{
    const bool terminals = inputIsTerminal && outputIsTerminal;
    // An unset variable counts as empty and goes straight to detection.
    const std::string_view asked = variable != nullptr ? variable : "";
    if (asked == "script") {
        return FrontEndKind::Script;
    }
    if (asked == "terminal" && !terminals) {
        warning = "QUORRIN_UI=terminal needs a terminal on standard input and output; using script";
        return FrontEndKind::Script;
    }
    // Any other non-empty value only warns and falls through to detection: QUORRIN_UI=gui with
    // both terminals still gives Terminal.
    if (!asked.empty() && asked != "terminal") {
        warning = "QUORRIN_UI=" + std::string(asked) + " is neither terminal nor script; ignored";
    }
    return terminals ? FrontEndKind::Terminal : FrontEndKind::Script;
}

std::unique_ptr<FrontEnd> StartFrontEnd(FrontEndKind kind, bool handheld)
{
    if (kind == FrontEndKind::Terminal) {
        return std::make_unique<TerminalFrontEnd>(handheld);
    }
    return std::make_unique<ScriptFrontEnd>(0);
}

}  // namespace platform
