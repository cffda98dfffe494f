#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"
#include "platform/modules/Modules.h"
#include "platform/testing/MissingModules.h"

namespace {

class Modules : public ::testing::Test {
protected:
    void TearDown() override { platform::testing::RestoreModules(); }
};

TEST_F(Modules, CoreLibraryExportsTheLedFunctionsByName)
{
    HMODULE core = LoadLibraryW(u"COREDLL.DLL");
    ASSERT_NE(core, nullptr);
    EXPECT_NE(GetProcAddress(core, "NLedGetDeviceInfo"), nullptr);
    EXPECT_NE(GetProcAddress(core, "NLedSetDevice"), nullptr);
    EXPECT_EQ(GetProcAddress(core, "NLedMissing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(core));
}

TEST_F(Modules, UnknownOrRemovedLibrariesAndExportsAreNotFound)
{
    EXPECT_EQ(LoadLibraryW(u"nosuch.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    platform::testing::RemoveExport(u"coredll.dll", "NLedSetDevice");
    HMODULE core = LoadLibraryW(u"coredll.dll");
    EXPECT_EQ(GetProcAddress(core, "NLedSetDevice"), nullptr);
    EXPECT_NE(GetProcAddress(core, "NLedGetDeviceInfo"), nullptr);

    platform::testing::RemoveModule(u"coredll.dll");
    EXPECT_EQ(LoadLibraryW(u"coredll.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
