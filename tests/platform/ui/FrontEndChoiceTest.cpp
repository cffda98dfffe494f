/*
 * Checks ChooseFrontEnd. With no variable, or an empty one, it follows the two terminal flags, and
 * "script" gives Script. An unknown value, or "terminal" without terminals, is warned about and
 * falls back to the flags.
 */
#include <gtest/gtest.h>

#include "platform/ui/FrontEnd.h"

namespace {

using platform::FrontEndKind;

struct ChoiceCase {
    const char* variable;
    bool terminals;
    FrontEndKind kind;
    bool warns;
};

TEST(FrontEndChoice, FollowsTheVariableElseTheTerminals)
{
    const ChoiceCase cases[] = {
        {nullptr, true, FrontEndKind::Terminal, false},  {nullptr, false, FrontEndKind::Script, false},
        {"script", true, FrontEndKind::Script, false},   {"terminal", true, FrontEndKind::Terminal, false},
        {"terminal", false, FrontEndKind::Script, true}, {"curses", true, FrontEndKind::Terminal, true},
        {"", false, FrontEndKind::Script, false},
    };
    for (const ChoiceCase& choice : cases) {
        std::string warning;
        EXPECT_EQ(platform::ChooseFrontEnd(choice.variable, choice.terminals, choice.terminals, warning), choice.kind);
        EXPECT_EQ(!warning.empty(), choice.warns) << warning;
    }
    std::string warning;
    // One terminal flag alone is not enough for Terminal.
    EXPECT_EQ(platform::ChooseFrontEnd(nullptr, true, false, warning), FrontEndKind::Script);
}

}  // namespace
