// The script front end's input language: one line of standard input, one input event.
//   \enter \esc \f1 \close \ok \minimize \restore   keys and requests
//   \click <control id>   \syscommand <id>   \size <cx> <cy>   (decimal or 0x hex)
//   \\text   types "\text";   any other line is typed into the focused control, then Enter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/Input.h"

namespace platform {

struct ScriptLine {
    std::vector<Input> inputs;
    std::string error;  // for a line that is no command: what is wrong with it
};

ScriptLine ParseScriptLine(std::u16string_view line);

}  // namespace platform
