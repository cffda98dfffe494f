/*
 * Tests the module calls LoadLibraryW, GetProcAddress and FreeLibrary, and
 * platform::SetModuleFaults, which makes listed libraries or exports not found.
 */
#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"
#include "platform/modules/ModuleFaults.h"
#include "platform/modules/Modules.h"

namespace {

TEST(Modules, CoreLibraryExportsTheLedFunctionsByName)
{
    // The library is loaded here in upper case and later in lower case, and both loads succeed.
    HMODULE core = LoadLibraryW(u"COREDLL.DLL");
    ASSERT_NE(core, nullptr);
    EXPECT_NE(GetProcAddress(core, "NLedGetDeviceInfo"), nullptr);
    EXPECT_NE(GetProcAddress(core, "NLedSetDevice"), nullptr);
    // An unknown export gives nullptr and sets ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetProcAddress(core, "NLedMissing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(core));
}

TEST(Modules, UnknownOrRemovedLibrariesAndExportsAreNotFound)
{
    EXPECT_EQ(LoadLibraryW(u"nosuch.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    // missingExports pairs a library with one export to hide. The other export of the same library
    // still resolves.
    platform::SetModuleFaults({.missingExports = {{u"coredll.dll", "NLedSetDevice"}}});
    HMODULE core = LoadLibraryW(u"coredll.dll");
    EXPECT_EQ(GetProcAddress(core, "NLedSetDevice"), nullptr);
    EXPECT_NE(GetProcAddress(core, "NLedGetDeviceInfo"), nullptr);

    // With the library listed in missingModules, loading it returns nullptr. FreeLibrary on
    // nullptr returns FALSE.
    platform::SetModuleFaults({.missingModules = {u"coredll.dll"}});
    EXPECT_EQ(LoadLibraryW(u"coredll.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
