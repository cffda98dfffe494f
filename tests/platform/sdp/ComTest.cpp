/*
 * Checks the COM rules that the SDP objects depend on. Starts are counted per thread:
 * CoInitializeEx gives S_OK for the first and S_FALSE for later ones. CoCreateInstance fails with
 * CO_E_NOTINITIALIZED on a thread that has not started COM itself. A parameterised suite tries
 * each class with each interface and checks the HRESULT, whether the out pointer is set, and
 * LiveObjectCount.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <thread>

#include "platform/sdp/Sdp.h"
#include "platform/sdp/SdpState.h"

namespace {

using platform::sdp::ComInitCount;

TEST(Com, EveryStartNeedsItsStopOnItsOwnThread)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    EXPECT_EQ(ComInitCount(), 2);

    int countOnOtherThread = -1;
    // A new thread sees 0 while this one holds two starts.
    std::thread([&] { countOnOtherThread = ComInitCount(); }).join();
    EXPECT_EQ(countOnOtherThread, 0);

    // There are three stops for two starts. The extra stop must leave the count at 0, and the next
    // start returning S_OK shows that none remained.
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(ComInitCount(), 0);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

TEST(Com, CreationNeedsComStartedOnTheCallingThread)
{
    // Preset to non-null so the check below shows that a failed creation writes nullptr.
    LPVOID object = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_SdpRecord, nullptr, CLSCTX_ALL, IID_ISdpRecord, &object), CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::thread([] {
        LPVOID other = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_SdpNodeContainer, nullptr, CLSCTX_ALL, IID_ISdpNodeContainer, &other),
                  CO_E_NOTINITIALIZED);
    }).join();
    CoUninitialize();
}

struct CreationCase {
    const char* name;
    CLSID clsid;
    IID iid;
    bool aggregated;
    HRESULT expected;
};

void PrintTo(const CreationCase& c, std::ostream* os)
{
    *os << c.name;
}

class Creation : public ::testing::TestWithParam<CreationCase> {};

TEST_P(Creation, GivesTheObjectOnlyForItsOwnInterface)
{
    const CreationCase& c = GetParam();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A non-null outer pointer asks for aggregation, which the Aggregated case expects to be
    // refused.
    IUnknown* outer = reinterpret_cast<IUnknown*>(c.aggregated ? 8 : 0);
    LPVOID object = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(CoCreateInstance(c.clsid, outer, CLSCTX_ALL, c.iid, &object), c.expected);
    EXPECT_EQ(object != nullptr, SUCCEEDED(c.expected));
    if (object != nullptr) {
        // A successful creation leaves one live object, and its one Release must bring the count
        // back to 0.
        EXPECT_EQ(platform::sdp::LiveObjectCount(), 1u);
        if (c.clsid == CLSID_SdpRecord) {
            static_cast<ISdpRecord*>(object)->Release();
        } else {
            static_cast<ISdpNodeContainer*>(object)->Release();
        }
    }
    EXPECT_EQ(platform::sdp::LiveObjectCount(), 0u);
    CoUninitialize();
}

// UnknownClass passes an interface id as the class id, so no class matches.
INSTANTIATE_TEST_SUITE_P(
    Com, Creation,
    ::testing::Values(CreationCase{"Record", CLSID_SdpRecord, IID_ISdpRecord, false, S_OK},
                      CreationCase{"Container", CLSID_SdpNodeContainer, IID_ISdpNodeContainer, false, S_OK},
                      CreationCase{"RecordAsContainer", CLSID_SdpRecord, IID_ISdpNodeContainer, false, E_NOINTERFACE},
                      CreationCase{"ContainerAsRecord", CLSID_SdpNodeContainer, IID_ISdpRecord, false, E_NOINTERFACE},
                      CreationCase{"UnknownClass", IID_ISdpRecord, IID_ISdpRecord, false, REGDB_E_CLASSNOTREG},
                      CreationCase{"Aggregated", CLSID_SdpRecord, IID_ISdpRecord, true, CLASS_E_NOAGGREGATION}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
