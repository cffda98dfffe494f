/*
 * Checks that resource lookups see a table only while a ResourceRegistration for it is alive.
 * Dialog templates, custom resources and strings come from the registered tables, a later
 * registration is searched first, and ids it lacks fall through to the earlier one.
 */
#include <gtest/gtest.h>

#include "platform/framework/Resources.h"
#include "tests/support/TestResources.h"

namespace {

using namespace quorrin::test;

TEST(Resources, AreFoundWhileTheirTableIsRegisteredTheLatestFirst)
{
    // Nothing is registered yet, so the lookup is empty.
    EXPECT_EQ(platform::FindDialogTemplate(IDD_MAIN), nullptr);
    platform::ResourceRegistration resources(TestResources());
    const platform::DialogTemplate* main = platform::FindDialogTemplate(IDD_MAIN);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->caption, u"Probe");
    EXPECT_EQ(main->controls[2].id, IDC_TEXT);
    EXPECT_EQ(platform::FindDialogTemplate(IDD_ABOUT)->controls[0].imageId, IDI_MAIN);
    EXPECT_EQ(TestResources().language, LANG_GERMAN_GERMANY);

    const platform::CustomResource* aware = platform::FindCustomResource(u"ceux", u"hi_res_aware");
    ASSERT_NE(aware, nullptr);
    EXPECT_EQ(aware->data, (std::vector<BYTE>{1, 0}));
    EXPECT_EQ(platform::FindCustomResource(u"CEUX", u"OTHER"), nullptr);
    {
        // This table holds only IDS_ABOUT, so it shadows that string and nothing else.
        const platform::ResourceTable other{LANG_GERMAN_GERMANY, {}, {{IDS_ABOUT, u"other"}}, {}, {}};
        platform::ResourceRegistration later(other);
        EXPECT_EQ(platform::FindString(IDS_ABOUT)->text, u"other");
        EXPECT_EQ(platform::FindString(IDS_SOCKETS_FAILED)->text, u"Fehler beim Initialisieren der Windows-Sockets.");
    }
    // With the later registration gone, the earlier table answers again.
    EXPECT_EQ(platform::FindString(IDS_ABOUT)->text, u"&Info über Probe...");
}

}  // namespace
