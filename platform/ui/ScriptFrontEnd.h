// The headless front end: nothing is drawn, message boxes are written to standard output as
// one line each and dismissed at once, and each line of the input is an input event. The
// end of the input is reported as such.
#pragma once

#include <string>
#include <thread>

#include "platform/ui/FrontEnd.h"
#include "platform/ui/SelfPipe.h"

namespace platform {

class ScriptFrontEnd : public FrontEnd {
public:
    explicit ScriptFrontEnd(int input);
    ~ScriptFrontEnd() override;

private:
    void Read();
    // Waits while the queue holds enough read-ahead input; false when the front end is to stop.
    bool WaitForRoom() const;
    void HandleLine(const std::string& line);

    int input_;
    SelfPipe stop_;
    std::size_t lineNumber_ = 0;
    std::thread reader_;
};

}  // namespace platform
