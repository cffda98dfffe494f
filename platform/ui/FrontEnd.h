// A front end shows the dialogs to a person and turns what the person does into input. It
// runs from its construction to its destruction.
#pragma once

#include <memory>
#include <string>

namespace platform {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
};

enum class FrontEndKind { Terminal, Script };

// $QUORRIN_UI names the front end (terminal or script); without it, the terminal when both
// standard input and output are terminals. A value that cannot be followed gives a warning.
FrontEndKind ChooseFrontEnd(const char* variable, bool inputIsTerminal, bool outputIsTerminal, std::string& warning);

// handheld: the end of script input closes nothing, and the terminal shows the vibrator.
std::unique_ptr<FrontEnd> StartFrontEnd(FrontEndKind kind, bool handheld);

}  // namespace platform
