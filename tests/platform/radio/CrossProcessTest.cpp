/*
 * Starts the radio station program as child processes and checks, from this process, that its
 * device and vibration record can be found and that a connection delivers bytes to it. Each child
 * gets the fixture's air directory, a name and an address through its environment. It answers with
 * status lines that the tests read in order: a channel line, then a received line for the one
 * connection it serves. FindService turns inquiry plus service search into the socket address that
 * SendTo connects to.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/radio/DeviceAddress.h"
#include "platform/testing/RadioPeer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
namespace fs = std::filesystem;

constexpr BTH_ADDR STATION_ADDRESS = 0x00B2B2B2B2B2;

class CrossProcess : public WinsockTest {
protected:
    // The occupied count becomes the station's argument, so it binds that many channels before its
    // listener. With withAddress false an empty address is passed, and the station must fall back
    // to its default one.
    std::unique_ptr<ChildProcess> StartStation(int occupied = 0, bool withAddress = true)
    {
        std::vector<std::string> environment = {"QUORRIN_RADIO_DIR=" + air_.Path(), "QUORRIN_RADIO_NAME=handheld"};
        environment.push_back(withAddress ? "QUORRIN_RADIO_ADDRESS=00B2B2B2B2B2" : "QUORRIN_RADIO_ADDRESS=");
        return std::make_unique<ChildProcess>(std::vector<std::string>{RADIO_STATION, std::to_string(occupied)},
                                              environment);
    }

    // Skipping the 8 characters of "channel " leaves the number. Any other line, such as a failure
    // report, records a non-fatal failure and gives 0, so callers can still assert on the value.
    static ULONG ChannelFrom(ChildProcess& station)
    {
        const auto line = station.ReadLine();
        EXPECT_TRUE(line && line->starts_with("channel ")) << line.value_or("(nothing)");
        return line && line->starts_with("channel ") ? static_cast<ULONG>(std::stoul(line->substr(8))) : 0;
    }

    // The station's vibration service as this process's search finds it.
    std::optional<SOCKADDR_BTH_DESKTOP> FindService()
    {
        int error = -1;
        const auto devices = Inquire(error);
        // Anything other than exactly one device with an address means the station is not, or not
        // only, visible, and the caller gets nullopt.
        if (devices.size() != 1 || !devices[0].address) {
            return std::nullopt;
        }
        EXPECT_EQ(devices[0].name, u"handheld");
        EXPECT_EQ(BTH_ADDR{devices[0].address->btAddr}, STATION_ADDRESS);
        // The search goes by the known station address. A record left behind by a killed station
        // must not add a second service.
        const auto services = SearchServices(STATION_ADDRESS, L2CAP_PROTOCOL_UUID, error);
        EXPECT_EQ(services.size(), 1u) << "only the record of the running station";
        if (services.empty() || services[0].name != u"vibration" || !services[0].address) {
            return std::nullopt;
        }
        EXPECT_EQ(services[0].addressLength, 30);
        return services[0].address;
    }

    static int SendTo(const SOCKADDR_BTH_DESKTOP& address, const std::string& pattern)
    {
        const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
        // A successful connect yields the byte count from send. A failed one yields the negated
        // Winsock error, so tests compare against -WSAEHOSTUNREACH directly. The socket is closed
        // either way.
        const int result = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                               ? send(s, pattern.data(), static_cast<int>(pattern.size()), 0)
                               : -WSAGetLastError();
        closesocket(s);
        return result;
    }
};

TEST_F(CrossProcess, AClientFindsAListenerInAnotherProcessAndDeliversAPattern)
{
    auto station = StartStation();
    ASSERT_TRUE(station->Started());
    const ULONG channel = ChannelFrom(*station);
    ASSERT_EQ(channel, 1u);
    const auto service = FindService();
    ASSERT_TRUE(service);
    EXPECT_EQ(BTH_ADDR{service->btAddr}, STATION_ADDRESS);
    EXPECT_EQ(ULONG{service->port}, channel);
    EXPECT_EQ(SendTo(*service, "LLLPLSL"), 7);
    EXPECT_EQ(station->ReadLine(), "received LLLPLSL");
    // The station exits with 0 after its one connection. After that, inquiry must succeed with no
    // devices, and the old address must be unreachable.
    EXPECT_EQ(station->Wait(), 0);

    int error = -1;
    EXPECT_TRUE(Inquire(error).empty()) << "a device whose process ended is out of range";
    EXPECT_EQ(error, 0);
    EXPECT_EQ(SendTo(*service, "SPLSPLSS"), -WSAEHOSTUNREACH);
}

TEST_F(CrossProcess, AListenerStartedAgainIsFoundAtItsNewChannel)
{
    auto first = StartStation();
    ASSERT_EQ(ChannelFrom(*first), 1u);
    first->Kill();  // leaves its record, socket file and folder behind

    // Its listener is expected on channel 2. That holds only if the killed station's channel 1 is
    // free again for the one occupying bind.
    auto second = StartStation(1);
    ASSERT_EQ(ChannelFrom(*second), 2u);
    const auto service = FindService();
    ASSERT_TRUE(service);
    EXPECT_EQ(ULONG{service->port}, 2u);
    EXPECT_EQ(SendTo(*service, "SPLSPLSS"), 8);
    EXPECT_EQ(second->ReadLine(), "received SPLSPLSS");
}

TEST_F(CrossProcess, AListenerThatIsNotDiscoverableIsNotFoundButAnswers)
{
    auto station = StartStation();
    const ULONG channel = ChannelFrom(*station);
    ASSERT_NE(channel, 0u);
    // Rewriting the device's mode file in the shared air directory changes its mode from outside
    // the station. Inquiry must then miss the device, while a search by its known address still
    // returns the record and a connection still lands.
    std::ofstream(air_.DevicePath(STATION_ADDRESS) + "/mode") << "1";
    int error = -1;
    EXPECT_TRUE(Inquire(error).empty());
    const auto services = SearchServices(STATION_ADDRESS, L2CAP_PROTOCOL_UUID, error);
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(SendTo(*services[0].address, "S"), 1);
    EXPECT_EQ(station->ReadLine(), "received S");
}

TEST_F(CrossProcess, TwoProcessesWithOneAddressNeverShareTheDevice)
{
    // Both stations claim one address and race. Which one wins is not fixed, so channel lines are
    // counted across both, and exactly one is expected.
    auto one = StartStation();
    auto other = StartStation();
    const auto first = one->ReadLine();
    const auto second = other->ReadLine();
    ASSERT_TRUE(first && second);
    const int listening = (first->starts_with("channel ") ? 1 : 0) + (second->starts_with("channel ") ? 1 : 0);
    EXPECT_EQ(listening, 1) << *first << " / " << *second;
    EXPECT_TRUE(first->starts_with("failed ") || second->starts_with("failed ")) << *first << " / " << *second;
}

TEST_F(CrossProcess, TheDefaultAddressFollowsTheProgramNameAndUser)
{
    auto station = StartStation(0, false);
    ASSERT_NE(ChannelFrom(*station), 0u);
    // With an empty address the station derives its own from its program name and user id. The
    // device for that derived address must then be in range in the air directory.
    const BTH_ADDR expected = platform::radio::DefaultAddress("radio_station", ::getuid());
    EXPECT_TRUE(platform::testing::DeviceInRange(air_.Path(), expected));
}

}  // namespace
