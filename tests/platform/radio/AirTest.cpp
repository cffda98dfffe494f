/*
 * Tests the radio air: a folder holding one folder per device, with mode, name and lock files plus
 * records and rfcomm folders. It covers where the air lies for each combination of environment
 * variables, and the refusal of unsafe air folders with a single escaped line on standard error.
 * It also covers creating and re-taking the own device's folder, injected mode errors, and the
 * address and name taken from the environment. Finally it covers how peers are read: names cut at
 * a byte limit, channels that are not socket files, and a cap of 256 records. The fixtures derive
 * from WinsockTest, which supplies air_ and helpers such as Inquire, BoundSocket, Connect and
 * SearchServices.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/radio/AirFolder.h"
#include "platform/radio/BthUtil.h"
#include "platform/radio/RadioFaults.h"
#include "platform/testing/RadioPeer.h"
#include "platform/text/CodePage.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
using platform::testing::RadioPeer;
using platform::testing::ReadAirFile;
namespace fs = std::filesystem;

// Sets (or, with nullptr, removes) an environment variable for the time of one test.
class ScopedVariable {
public:
    // Saves any earlier value so the destructor can restore it. If there was none, the destructor
    // unsets the variable.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        // A nullptr value removes the variable instead of setting it.
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    // Empty when the variable was unset before the test.
    std::optional<std::string> old_;
};

// One row: the two environment values (nullptr means unset) and the air path expected from them.
struct AirCase {
    const char* name;
    const char* radioDir;
    const char* runtimeDir;
    std::string air;
};

class AirLocation : public testing::TestWithParam<AirCase> {};

TEST_P(AirLocation, FollowsTheEnvironment)
{
    ScopedVariable radio("QUORRIN_RADIO_DIR", GetParam().radioDir);
    ScopedVariable runtime("XDG_RUNTIME_DIR", GetParam().runtimeDir);
    EXPECT_EQ(platform::radio::AirPathFromEnvironment(), GetParam().air);
}

// QUORRIN_RADIO_DIR decides when it is set and non-empty. Otherwise the air is "quorrin-radio"
// under XDG_RUNTIME_DIR, and without that it is /tmp/quorrin-radio- followed by the user id.
INSTANTIATE_TEST_SUITE_P(Table, AirLocation,
                         testing::Values(AirCase{"RadioFolderGiven", "/srv/air", "/run/user/7", "/srv/air"},
                                         AirCase{"RuntimeFolder", nullptr, "/run/user/7", "/run/user/7/quorrin-radio"},
                                         AirCase{"EmptyRadioFolder", "", "/run/user/7", "/run/user/7/quorrin-radio"},
                                         AirCase{"NeitherFolder", nullptr, nullptr,
                                                 "/tmp/quorrin-radio-" + std::to_string(::getuid())}),
                         [](const auto& info) { return std::string(info.param.name); });

class Air : public WinsockTest {
protected:
    std::string OwnDevice() const { return air_.DevicePath(OWN_ADDRESS); }

    // With standard error captured: the mode and the inquiry fail as without a radio, and the
    // reason is said once. Gives what was said.
    std::string RadioCallsFailUnavailable()
    {
        DWORD mode = 0;
        EXPECT_EQ(BthGetMode(&mode), static_cast<int>(ERROR_DEVICE_NOT_AVAILABLE));
        int error = 0;
        Inquire(error);
        EXPECT_EQ(error, WSAENETDOWN);
        // Ends the capture the caller started. The only newline being the last character means
        // both failing calls together wrote exactly one line.
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(diagnostics.find('\n'), diagnostics.size() - 1) << "said once: " << diagnostics;
        return diagnostics;
    }
};

// make builds an unsafe air at the given path. reason is text the diagnostic must contain.
struct UnsafeCase {
    const char* what;
    std::function<void(const std::string& air)> make;
    const char* reason;
};

class UnsafeAir : public Air, public testing::WithParamInterface<UnsafeCase> {};

TEST_P(UnsafeAir, IsRefusedAndTheRadioIsUnavailable)
{
    const std::string unsafe = air_.Path() + "/unsafe";
    GetParam().make(unsafe);
    platform::testing::UseRadio(unsafe, OWN_ADDRESS, "own device");
    testing::internal::CaptureStderr();
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    const SOCKADDR_BTH_DESKTOP any = AddressOf(0, 0);
    // Binding any channel fails with WSAENETDOWN because the radio refuses the air.
    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENETDOWN);
    const std::string diagnostics = RadioCallsFailUnavailable();
    EXPECT_NE(diagnostics.find("Bluetooth radio unavailable: the air folder " + unsafe), std::string::npos)
        << diagnostics;
    EXPECT_NE(diagnostics.find(GetParam().reason), std::string::npos) << diagnostics;
    // No device folder was made inside the refused air.
    EXPECT_FALSE(fs::exists(unsafe + "/" + platform::testing::AirAddressText(OWN_ADDRESS)));
}

INSTANTIATE_TEST_SUITE_P(Table, UnsafeAir,
                         testing::Values(UnsafeCase{"SymbolicLink",
                                                    [](const std::string& air) {
                                                        // The target itself is 0700, so only the link makes
                                                        // the air unsafe.
                                                        fs::create_directory(air + "-target");
                                                        ::chmod((air + "-target").c_str(), 0700);
                                                        fs::create_directory_symlink(air + "-target", air);
                                                    },
                                                    "symbolic link"},
                                         UnsafeCase{"GroupWritable",
                                                    [](const std::string& air) {
                                                        fs::create_directory(air);
                                                        ::chmod(air.c_str(), 0770);
                                                    },
                                                    "writable by others"},
                                         UnsafeCase{"OtherWritable",
                                                    [](const std::string& air) {
                                                        // 0703 gives write permission to others but not to
                                                        // the group.
                                                        fs::create_directory(air);
                                                        ::chmod(air.c_str(), 0703);
                                                    },
                                                    "writable by others"},
                                         UnsafeCase{"File", [](const std::string& air) { std::ofstream(air) << "x"; },
                                                    "not a folder"},
                                         // The tests run as root, who may give a folder away.
                                         UnsafeCase{"ForeignOwner",
                                                    [](const std::string& air) {
                                                        fs::create_directory(air);
                                                        ::chmod(air.c_str(), 0700);
                                                        // getuid() + 1 is a different user. chown to them
                                                        // needs root.
                                                        ASSERT_EQ(::chown(air.c_str(), ::getuid() + 1, ::getgid()), 0)
                                                            << "needs root";
                                                    },
                                                    "belongs to another user"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A path cannot break the reason's line or reach the terminal as a control sequence.
TEST_F(Air, TheReasonNamesAPathWithControlBytesEscaped)
{
    // The name holds a newline, an escape sequence and a backslash. The diagnostic must show them
    // as \n, \x1B and \\.
    const std::string unsafe = air_.Path() + "/un\nsafe\x1b[2J\\";
    std::ofstream(unsafe) << "x";
    platform::testing::UseRadio(unsafe, OWN_ADDRESS, "own device");
    testing::internal::CaptureStderr();
    const std::string diagnostics = RadioCallsFailUnavailable();
    EXPECT_NE(diagnostics.find("Bluetooth radio unavailable: the air folder " + air_.Path() + "/un\\nsafe\\x1B[2J\\\\"),
              std::string::npos)
        << diagnostics;
}

TEST_F(Air, AMissingAirIsCreatedForThisUserAlone)
{
    const std::string fresh = air_.Path() + "/fresh";
    platform::testing::UseRadio(fresh, OWN_ADDRESS, "own device");
    DWORD mode = 9;
    ASSERT_EQ(BthGetMode(&mode), 0);
    EXPECT_EQ(mode, BTH_CONNECTABLE);
    struct stat status {};
    ASSERT_EQ(::lstat(fresh.c_str(), &status), 0);
    // Only the permission bits are compared: 0700, owner alone.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(Air, ANewDeviceShowsItselfOnTheAir)
{
    DWORD mode = 9;
    ASSERT_EQ(BthGetMode(&mode), 0);
    EXPECT_EQ(mode, BTH_CONNECTABLE);
    // The mode file holds "1" for connectable, "2" for discoverable and "0" for power off, as the
    // later reads show.
    EXPECT_EQ(ReadAirFile(OwnDevice() + "/mode"), "1");
    EXPECT_EQ(ReadAirFile(OwnDevice() + "/name"), "own device");
    EXPECT_TRUE(platform::testing::DeviceInRange(air_.Path(), OWN_ADDRESS));
    EXPECT_TRUE(fs::is_directory(OwnDevice() + "/records"));
    EXPECT_TRUE(fs::is_directory(OwnDevice() + "/rfcomm"));

    ASSERT_EQ(BthSetMode(BTH_DISCOVERABLE), 0);
    EXPECT_EQ(ReadAirFile(OwnDevice() + "/mode"), "2");
    ASSERT_EQ(BthGetMode(&mode), 0);
    EXPECT_EQ(mode, BTH_DISCOVERABLE);
    // Mode 3 and a null out-pointer are both rejected with ERROR_INVALID_PARAMETER, and the mode
    // file stays "2".
    EXPECT_EQ(BthSetMode(3), static_cast<int>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ReadAirFile(OwnDevice() + "/mode"), "2");
    EXPECT_EQ(BthGetMode(nullptr), static_cast<int>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(BthSetMode(BTH_POWER_OFF), 0);
    EXPECT_EQ(ReadAirFile(OwnDevice() + "/mode"), "0");
}

TEST_F(Air, ADeviceTakenAfreshStartsWithAnEmptyDatabaseAndKeepsItsMode)
{
    // Leftovers as from an earlier run: a record, a power-off mode, a half-written temporary file
    // and a stale channel socket.
    fs::create_directories(OwnDevice() + "/records");
    fs::create_directories(OwnDevice() + "/rfcomm");
    std::ofstream(OwnDevice() + "/records/00010000.sdp") << "left over";
    std::ofstream(OwnDevice() + "/mode") << "0";
    std::ofstream(OwnDevice() + "/.tmp-1-2") << "half written";
    ASSERT_TRUE(platform::testing::LeaveStaleSocket(OwnDevice() + "/rfcomm/3"));
    DWORD mode = 9;
    ASSERT_EQ(BthGetMode(&mode), 0);
    // Taking the device keeps the mode file's value, but empties records and rfcomm and removes
    // the temporary file.
    EXPECT_EQ(mode, BTH_POWER_OFF) << "a radio keeps its mode";
    EXPECT_TRUE(fs::is_empty(OwnDevice() + "/records"));
    EXPECT_TRUE(fs::is_empty(OwnDevice() + "/rfcomm"));
    EXPECT_FALSE(fs::exists(OwnDevice() + "/.tmp-1-2"));
}

TEST_F(Air, TheModeCanBeMadeToFail)
{
    // The injected errors are returned instead of success. The failed get leaves mode at 9, and
    // each call is still counted once.
    platform::radio::SetRadioFaults({.getModeError = 5, .setModeError = 1359});
    DWORD mode = 9;
    EXPECT_EQ(BthGetMode(&mode), 5);
    EXPECT_EQ(mode, 9u);
    EXPECT_EQ(BthSetMode(BTH_DISCOVERABLE), 1359);
    EXPECT_EQ(platform::radio::RadioCallCounts().getMode, 1u);
    EXPECT_EQ(platform::radio::RadioCallCounts().setMode, 1u);
    platform::radio::ResetRadioFaults();
    ASSERT_EQ(BthGetMode(&mode), 0);
    // After ResetRadioFaults the mode still reads connectable, so the failed set wrote nothing.
    EXPECT_EQ(mode, BTH_CONNECTABLE) << "the failed set changed nothing";
}

TEST_F(Air, AddressAndNameComeFromTheEnvironment)
{
    // With address 0 and an empty name given to UseRadio, the variables decide: the device folder
    // is that of 0x00AB00CD00EF, named "Pocket PC".
    ScopedVariable address("QUORRIN_RADIO_ADDRESS", "00ab00cd00ef");
    ScopedVariable name("QUORRIN_RADIO_NAME", "Pocket PC");
    platform::testing::UseRadio(air_.Path(), 0, "");
    ASSERT_EQ(BthSetMode(BTH_CONNECTABLE), 0);
    EXPECT_EQ(ReadAirFile(air_.DevicePath(0x00AB00CD00EF) + "/name"), "Pocket PC");

    // Ten hex digits instead of twelve make the radio unavailable, and the diagnostic quotes the
    // variable with its value.
    ScopedVariable badAddress("QUORRIN_RADIO_ADDRESS", "00ab00cd00");
    platform::testing::UseRadio(air_.Path(), 0, "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(BthSetMode(BTH_CONNECTABLE), static_cast<int>(ERROR_DEVICE_NOT_AVAILABLE));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("QUORRIN_RADIO_ADDRESS \"00ab00cd00\""), std::string::npos);
}

TEST_F(Air, APeerReachesOurListenerThroughThePlainAir)
{
    ASSERT_EQ(BthSetMode(BTH_DISCOVERABLE), 0);
    const SOCKET listening = BoundSocket();
    const ULONG channel = ChannelOf(listening);
    ULONG handle = 0;
    // The record names the listener's channel. Its file is named by the handle in eight upper-case
    // hex digits, for example 00010000.sdp.
    const Bytes record = VibrationRecord(static_cast<std::uint8_t>(channel));
    ASSERT_EQ(SetService(RNRSERVICE_REGISTER, record, handle), 0);
    ASSERT_EQ(listen(listening, 5), 0);

    EXPECT_EQ(ReadAirFile(OwnDevice() + "/mode"), "2");
    char recordName[16];
    std::snprintf(recordName, sizeof recordName, "%08X.sdp", static_cast<unsigned>(handle));
    EXPECT_EQ(ReadAirFile(OwnDevice() + "/records/" + recordName), std::string(record.begin(), record.end()));
    EXPECT_TRUE(fs::is_socket(OwnDevice() + "/rfcomm/" + std::to_string(channel)));
    // SendToChannel reaches the listener through the channel's socket file in the air, so accept
    // and recv see those eight bytes.
    ASSERT_TRUE(platform::testing::SendToChannel(air_.Path(), OWN_ADDRESS, static_cast<int>(channel), "SPLSPLSS"));

    const SOCKET connection = accept(listening, nullptr, nullptr);
    char received[256] = {};
    EXPECT_EQ(recv(connection, received, 255, 0), 8);
    EXPECT_STREQ(received, "SPLSPLSS");

    // Taking the radio up at another address lets the old device go, so it is no longer in range.
    platform::testing::UseRadio(air_.Path(), OWN_ADDRESS + 1, "another");
    EXPECT_FALSE(platform::testing::DeviceInRange(air_.Path(), OWN_ADDRESS)) << "the radio let its device go";
}

// What stands in a device's folder in place of a regular file: nothing there may hold up the
// stack, and nothing but a regular file is taken for one.
struct OddFileCase {
    const char* what;
    std::function<void(const std::string& path)> make;
};

// Things other than a regular file that can stand where one is expected.
const OddFileCase ODD_FILES[] = {
    {"Fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"LinkToACharacterDevice", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
    {"Folder", [](const std::string& path) { fs::create_directory(path); }},
};

class OwnLockNotARegularFile : public Air, public testing::WithParamInterface<OddFileCase> {};

TEST_P(OwnLockNotARegularFile, MakesTheRadioUnavailableWithOneLine)
{
    // The radio lets its device go; the next call takes it up again.
    platform::testing::UseRadio(air_.Path(), OWN_ADDRESS, "own device");
    fs::create_directories(OwnDevice());
    // Any existing lock is removed first, so make can create its odd entry at that path.
    fs::remove(OwnDevice() + "/lock");
    GetParam().make(OwnDevice() + "/lock");
    testing::internal::CaptureStderr();
    const std::string diagnostics = RadioCallsFailUnavailable();
    EXPECT_TRUE(diagnostics.starts_with("Bluetooth radio unavailable: ")) << diagnostics;
    EXPECT_NE(diagnostics.find(OwnDevice()), std::string::npos) << diagnostics;
}

INSTANTIATE_TEST_SUITE_P(Table, OwnLockNotARegularFile, testing::ValuesIn(ODD_FILES),
                         [](const auto& info) { return std::string(info.param.what); });

struct NameCase {
    const char* what;
    std::string written;
    std::string seen;
};

class LongName : public Air, public testing::WithParamInterface<NameCase> {};

TEST_P(LongName, IsCutToTheLimitBetweenCharacters)
{
    RadioPeer peer(air_.Path(), OWN_ADDRESS + 1, GetParam().written);
    int error = 0;
    const std::vector<Found> found = Inquire(error);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, platform::FromUtf8(GetParam().seen));
}

std::string Repeated(std::string_view piece, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// Names are cut to 248 bytes, never inside a UTF-8 sequence. For example, 246 n plus a three-byte
// sign is 249 bytes, so the whole sign is dropped. Likewise, 3000 bytes (n, 1499 two-byte letters,
// n) become n plus 123 letters, 247 bytes, because a 124th letter would end at byte 249.
INSTANTIATE_TEST_SUITE_P(Table, LongName,
                         testing::Values(NameCase{"ExactlyTheLimit", std::string(248, 'n'), std::string(248, 'n')},
                                         NameCase{"OneByteOver", std::string(249, 'n'), std::string(248, 'n')},
                                         NameCase{"OneByteOverInsideACharacter", std::string(246, 'n') + "\xE2\x82\xAC",
                                                  std::string(246, 'n')},
                                         NameCase{"OneByteOverAfterACharacter",
                                                  std::string(245, 'n') + "\xE2\x82\xAC"
                                                                          "x",
                                                  std::string(245, 'n') + "\xE2\x82\xAC"},
                                         NameCase{"OneByteOverInsideAFourByteCharacter",
                                                  std::string(245, 'n') + "\xF0\x9F\x98\x80", std::string(245, 'n')},
                                         NameCase{"ThreeThousandBytes", "n" + Repeated("\xC3\xBC", 1499) + "n",
                                                  "n" + Repeated("\xC3\xBC", 123)}),
                         [](const auto& info) { return std::string(info.param.what); });

// A link could lead the connect to a listener that is no channel of the device: here to the
// channel of another device, which the peer's folder names as rfcomm/other.
class ChannelNotASocketFile : public Air, public testing::WithParamInterface<OddFileCase> {
protected:
    // A third device, whose channel 1 the peer's link points at.
    RadioPeer other_{air_.Path(), OWN_ADDRESS + 2, "other"};
};

TEST_P(ChannelNotASocketFile, IsRefusedAsWithoutAListener)
{
    ASSERT_TRUE(other_.Listen(1));
    RadioPeer peer(air_.Path(), OWN_ADDRESS + 1, "peer");
    // A link to the other device's listening socket sits at rfcomm/other, so the relative link
    // "other" in the last case reaches a real listener.
    fs::create_symlink(other_.Path() + "/rfcomm/1", peer.Path() + "/rfcomm/other");
    GetParam().make(peer.Path() + "/rfcomm/3");
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    // Channel 3 holds the odd entry. The connect is refused as if nothing listened there, and the
    // other device receives no connection.
    EXPECT_EQ(Connect(s, OWN_ADDRESS + 1, 3), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(other_.ReceiveOne(1, 100), std::nullopt) << "no connection reached the other device";
}

const OddFileCase NO_SOCKET_FILES[] = {
    ODD_FILES[0],
    ODD_FILES[1],
    ODD_FILES[2],
    {"RegularFile", [](const std::string& path) { std::ofstream(path) << "not a socket"; }},
    {"LinkToAListeningSocket", [](const std::string& path) { fs::create_symlink("other", path); }},
};

INSTANTIATE_TEST_SUITE_P(Table, ChannelNotASocketFile, testing::ValuesIn(NO_SOCKET_FILES),
                         [](const auto& info) { return std::string(info.param.what); });

// A search reads a device's first 256 records by handle and no more: here a device with 257
// records, of which the one at the given place among them is the only one that parses.
class RecordAmong257 : public Air, public testing::WithParamInterface<std::size_t> {};

TEST_P(RecordAmong257, IsFoundOnlyWithinTheFirst256ByHandle)
{
    RadioPeer peer(air_.Path(), OWN_ADDRESS + 1, "peer");
    // Place p gives handle 0x10000 + p. Places 0 and 255 lie within the first 256 handles, and
    // place 256 is the 257th.
    const ULONG wanted = 0x10000 + static_cast<ULONG>(GetParam());
    // Added last, so that a listing in the order of making would not come to it first.
    for (ULONG handle = 0x10000 + 256; handle >= 0x10000; --handle) {
        if (handle != wanted) {
            // Every other handle gets a two-byte record, which by the test's premise does not
            // parse.
            peer.AddRecord(handle, {0x35, 0x01});
        }
    }
    peer.AddRecord(wanted, VibrationRecord(7));
    int error = 0;
    const auto found = SearchServices(OWN_ADDRESS + 1, L2CAP_PROTOCOL_UUID, error);
    ASSERT_EQ(error, 0);
    // Exactly one service is found when the parsing record is within the first 256 handles, and
    // none otherwise.
    EXPECT_EQ(found.size(), GetParam() < 256 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordAmong257, testing::Values(0, 255, 256),
                         [](const auto& info) { return "Place" + std::to_string(info.param); });

}  // namespace
