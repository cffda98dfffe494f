// Links inside the air lead nowhere: neither this process's own device nor what it reads of others
// follows a link that stands, or is swapped in, where a folder or file of the air belongs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "platform/radio/BthUtil.h"
#include "platform/testing/RadioPeer.h"
#include "platform/text/CodePage.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
using platform::testing::RadioPeer;
namespace fs = std::filesystem;

// Everything under a folder: each entry's kind, mode and, for a file, its content.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string seen = std::to_string(status.st_mode);
        if (entry.is_regular_file()) {
            seen += " " + platform::testing::ReadAirFile(entry.path().string()).value_or("?");
        }
        entries[fs::relative(entry.path(), folder).string()] = seen;
    }
    return entries;
}

// A folder outside the air that holds what a device's folder would, and a little more.
class AirLinks : public WinsockTest {
protected:
    AirLinks()
    {
        for (const std::string folder : {"", "/records", "/rfcomm"}) {
            fs::create_directories(Outside() + folder);
            for (const char* name : {"00010000.sdp", "00010001.sdp", "1", "mode", "name", "lock", ".tmp-1-2"}) {
                std::ofstream(Outside() + folder + "/" + name) << "outside " << name;
            }
        }
        before_ = Snapshot(Outside());
    }

    const std::string& Outside() const { return outside_.Path(); }
    std::string OwnDevice() const { return air_.DevicePath(OWN_ADDRESS); }
    // Moves what stands at path aside (it stays in the air) and puts a link to the outside there.
    void SwapForLinkToOutside(const std::string& path) const
    {
        fs::rename(path, path + ".moved");
        fs::create_directory_symlink(Outside(), path);
    }
    void ExpectOutsideUntouched() const { EXPECT_EQ(Snapshot(Outside()), before_); }

    TemporaryFolder outside_{"quorrin-outside"};
    std::map<std::string, std::string> before_;
};

struct SwapCase {
    const char* what;
    const char* swapped;  // inside the device's folder; empty: the folder itself
};

class SwappedWhileRunning : public AirLinks, public testing::WithParamInterface<SwapCase> {};

// The handheld's Stop and Start as the stack sees them: a record, a channel and the mode.
TEST_P(SwappedWhileRunning, StopAndStartChangeNothingOutside)
{
    const Bytes record = VibrationRecord(1);
    ULONG handle = 0;
    ASSERT_EQ(BthSetMode(BTH_DISCOVERABLE), 0);
    SOCKET listening = BoundSocket(1);
    ASSERT_EQ(listen(listening, 5), 0);
    ASSERT_EQ(SetService(RNRSERVICE_REGISTER, record, handle), 0);
    ASSERT_EQ(handle, 0x10000u);

    SwapForLinkToOutside(OwnDevice() + (*GetParam().swapped != '\0' ? "/" : "") + GetParam().swapped);
    EXPECT_EQ(SetService(RNRSERVICE_DELETE, record, handle), 0);
    EXPECT_EQ(closesocket(listening), 0);
    EXPECT_EQ(BthSetMode(BTH_CONNECTABLE), 0);

    EXPECT_EQ(BthSetMode(BTH_DISCOVERABLE), 0);
    listening = BoundSocket(1);
    EXPECT_EQ(listen(listening, 5), 0);
    EXPECT_EQ(SetService(RNRSERVICE_REGISTER, record, handle), 0);
    EXPECT_EQ(closesocket(listening), 0);
    ExpectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(Table, SwappedWhileRunning,
                         testing::Values(SwapCase{"RecordsFolder", "records"}, SwapCase{"RfcommFolder", "rfcomm"},
                                         SwapCase{"DeviceFolder", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// Whether another descriptor than held refers to the file at path: the starting device has
// opened its lock.
bool OpenedElsewhere(const std::string& path, int held)
{
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fd.path().filename() != std::to_string(held) && fs::read_symlink(fd.path(), error) == path) {
            return true;
        }
    }
    return false;
}

TEST_F(AirLinks, TheDeviceFolderSwappedForALinkDuringStartUpLeadsNowhereOutside)
{
    fs::create_directories(OwnDevice());
    const std::string lock = OwnDevice() + "/lock";
    // A looker's shared lock holds the start up, which waits for it, until the swap is done.
    const int looker = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(looker, LOCK_SH), 0);
    DWORD mode = 9;
    int result = -1;
    std::thread start([&] { result = BthGetMode(&mode); });
    const bool lockOpened = WaitUntil([&] { return OpenedElsewhere(lock, looker); }, std::chrono::seconds(10));
    if (lockOpened) {
        SwapForLinkToOutside(OwnDevice());
    }
    ::close(looker);
    start.join();
    ASSERT_TRUE(lockOpened);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mode, BTH_CONNECTABLE);
    ExpectOutsideUntouched();
}

// What another device shows through links: here to the folders and files of a third device, which
// listens on channel 1 and offers a record.
struct LinkCase {
    const char* what;
    std::function<BTH_ADDR(const std::string& air, RadioPeer& peer, RadioPeer& other)> make;
};

class LinkedPeer : public AirLinks, public testing::WithParamInterface<LinkCase> {
protected:
    static constexpr BTH_ADDR PEER = OWN_ADDRESS + 1;
    static constexpr BTH_ADDR OTHER = OWN_ADDRESS + 2;
};

TEST_P(LinkedPeer, CountsAsAbsent)
{
    RadioPeer other(air_.Path(), OTHER, "other");
    other.AddRecord(0x10000, VibrationRecord(1));
    ASSERT_TRUE(other.Listen(1));
    RadioPeer peer(air_.Path(), PEER, "peer");
    const BTH_ADDR linked = GetParam().make(air_.Path(), peer, other);

    int error = 0;
    for (const Found& found : Inquire(error)) {
        EXPECT_TRUE(found.name != u"other" || found.address->btAddr == OTHER) << "the other device seen twice";
    }
    EXPECT_TRUE(SearchServices(linked, L2CAP_PROTOCOL_UUID, error).empty());
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    EXPECT_EQ(Connect(s, linked, 1), SOCKET_ERROR);
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(other.ReceiveOne(1, 100), std::nullopt) << "no connection reached the other device";
}

void Relink(const std::string& from, const std::string& to)
{
    fs::remove_all(from);
    fs::create_symlink(to, from);
}

INSTANTIATE_TEST_SUITE_P(Table, LinkedPeer,
                         testing::Values(LinkCase{"DeviceFolder",
                                                  [](const std::string& air, RadioPeer&, RadioPeer& other) {
                                                      const BTH_ADDR linked = OWN_ADDRESS + 3;
                                                      fs::create_directory_symlink(
                                                          other.Path(),
                                                          air + "/" + platform::testing::AirAddressText(linked));
                                                      return linked;
                                                  }},
                                         LinkCase{"RecordsFolder",
                                                  [](const std::string&, RadioPeer& peer, RadioPeer& other) {
                                                      Relink(peer.Path() + "/records", other.Path() + "/records");
                                                      return OWN_ADDRESS + 1;
                                                  }},
                                         LinkCase{"RecordFile",
                                                  [](const std::string&, RadioPeer& peer, RadioPeer& other) {
                                                      Relink(peer.Path() + "/records/00010000.sdp",
                                                             other.Path() + "/records/00010000.sdp");
                                                      return OWN_ADDRESS + 1;
                                                  }},
                                         LinkCase{"RfcommFolder",
                                                  [](const std::string&, RadioPeer& peer, RadioPeer& other) {
                                                      Relink(peer.Path() + "/rfcomm", other.Path() + "/rfcomm");
                                                      return OWN_ADDRESS + 1;
                                                  }}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
