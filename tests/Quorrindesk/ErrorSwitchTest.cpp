/*
 * Tests HasErrorSwitch, which the cases show matches "/SHOWERRORS" or "-SHOWERRORS" anywhere in
 * the command line regardless of case, even inside the program's own path.
 */
#include <gtest/gtest.h>

#include <string>

#include "Quorrindesk/ErrorSwitch.h"

namespace {

struct SwitchCase {
    std::u16string commandLine;
    BOOL shows;
};

TEST(ErrorSwitch, IsAPlainSubstringOfTheWholeUpperCasedCommandLine)
{
    // A bare word, a backslash, a space inside the word or a shortened word each give FALSE. Extra
    // text after the switch, or a second dash before it, still gives TRUE.
    const SwitchCase cases[] = {
        {u"/usr/bin/Quorrindesk", FALSE},
        {u"/usr/bin/Quorrindesk /SHOWERRORS", TRUE},
        {u"/usr/bin/Quorrindesk -SHOWERRORS", TRUE},
        {u"/usr/bin/Quorrindesk /showerrors", TRUE},
        {u"/usr/bin/Quorrindesk -ShowErrors", TRUE},
        {u"/usr/bin/Quorrindesk --showerrors", TRUE},
        {u"/usr/bin/Quorrindesk /showerrorsplease", TRUE},
        {u"/usr/bin/Quorrindesk x-showerrors", TRUE},
        {u"/usr/bin/Quorrindesk SHOWERRORS", FALSE},
        {u"/usr/bin/Quorrindesk showerrors", FALSE},
        {u"/usr/bin/Quorrindesk \\SHOWERRORS", FALSE},
        {u"/usr/bin/Quorrindesk /SHOW ERRORS", FALSE},
        {u"/usr/bin/Quorrindesk /SHOWERROR", FALSE},
        {u"\"/home/me/build-showerrors/Quorrindesk\"", TRUE},
        {u"/opt/showerrors/Quorrindesk", TRUE},
        {u"", FALSE},
    };
    for (const SwitchCase& c : cases) {
        // The streamed copy narrows each UTF-16 unit to a char, which reads correctly here only
        // because every case is ASCII.
        EXPECT_EQ(quorrindesk::HasErrorSwitch(c.commandLine.c_str()), c.shows)
            << std::string(c.commandLine.begin(), c.commandLine.end());
    }
    EXPECT_EQ(quorrindesk::HasErrorSwitch(nullptr), FALSE);
}

TEST(ErrorSwitch, ACommandLineOfAnyLengthIsSearchedWhole)
{
    // The 100000 filler characters put the switch far from the start, so a search that stopped at
    // any fixed length would miss it.
    const std::u16string arguments(100000, u'a');
    EXPECT_EQ(quorrindesk::HasErrorSwitch((u"/usr/bin/Quorrindesk " + arguments + u" -showerrors").c_str()), TRUE);
    EXPECT_EQ(quorrindesk::HasErrorSwitch((u"/usr/bin/Quorrindesk " + arguments).c_str()), FALSE);
}

}  // namespace
