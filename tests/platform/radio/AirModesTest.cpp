// The air's modes do not depend on the umask: its folders are 0700, its socket files 0600.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/radio/BthUtil.h"
#include "platform/testing/RadioPeer.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
namespace fs = std::filesystem;

// The process's umask for the time of one test.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

class AirModes : public WinsockTest {
protected:
    std::string Air() const { return air_.Path() + "/air"; }
    std::string Device() const { return Air() + "/" + platform::testing::AirAddressText(OWN_ADDRESS); }

    // Takes the radio on the air, binds a channel and checks every mode there.
    void ExpectModesOfAUsedAir()
    {
        platform::testing::UseRadio(Air(), OWN_ADDRESS, "own device");
        ASSERT_EQ(BthSetMode(BTH_DISCOVERABLE), 0);
        const SOCKET listening = BoundSocket();
        const std::string channel = Device() + "/rfcomm/" + std::to_string(ChannelOf(listening));
        for (const std::string& folder : {Air(), Device(), Device() + "/records", Device() + "/rfcomm"}) {
            EXPECT_EQ(ModeOf(folder), S_IFDIR | 0700) << folder;
        }
        EXPECT_EQ(ModeOf(channel), S_IFSOCK | 0600) << channel;
        for (const char* file : {"lock", "mode", "name"}) {
            EXPECT_EQ(ModeOf(Device() + "/" + file), S_IFREG | 0600) << file;
        }
        EXPECT_EQ(closesocket(listening), 0);
    }
};

class UnderUmask : public AirModes, public testing::WithParamInterface<mode_t> {};

TEST_P(UnderUmask, ANewAirHasItsOwnModes)
{
    ScopedUmask mask(GetParam());
    ExpectModesOfAUsedAir();
}

INSTANTIATE_TEST_SUITE_P(Table, UnderUmask, testing::Values(0222, 0277, 0777, 0077, 0), [](const auto& info) {
    return "Umask0" + std::to_string(info.param / 64) + std::to_string(info.param / 8 % 8) +
           std::to_string(info.param % 8);
});

// As an earlier run under such a umask left it: folders without the owner's rights.
TEST_F(AirModes, FoldersOfOurOwnThatLackTheOwnersRightsGetThemBack)
{
    for (const mode_t lacking : {0500, 0000, 0300}) {
        SCOPED_TRACE(lacking);
        platform::testing::UseDefaultRadio();
        fs::remove_all(Air());
        fs::create_directories(Device() + "/records");
        fs::create_directories(Device() + "/rfcomm");
        for (const std::string& folder : {Device() + "/records", Device() + "/rfcomm", Device(), Air()}) {
            ASSERT_EQ(::chmod(folder.c_str(), lacking), 0);
        }
        ExpectModesOfAUsedAir();
    }
}

}  // namespace
