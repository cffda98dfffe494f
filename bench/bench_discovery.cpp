// The desktop's start-up search (CQuorrindeskDlg::FindServerDevice) with 1, 10 and 100 devices in
// range, the vibration service on the last one that the inquiry returns, against two references
// on the same air: the device inquiry alone, and a plain scan of the air's files that reads what
// the search needs (every device's lock, mode and name, every record) without the stack.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Quorrindesk/QuorrindeskDlg.h"
#include "bench/CollectingReporter.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/RadioPeer.h"

namespace {

using Bytes = std::vector<BYTE>;
using platform::testing::RadioPeer;

constexpr ULONGLONG kDesktop = 0x00D0D0D0D0D0;
constexpr ULONGLONG kFirstDevice = 0x000000000100;

// A data element whose size fits the one-byte length field.
Bytes Sized(BYTE type, const Bytes& content)
{
    Bytes out = {static_cast<BYTE>(type << 3 | 5), static_cast<BYTE>(content.size())};
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// An L2CAP and RFCOMM service record with a name, as a handheld or another device publishes one.
Bytes ServiceRecord(const std::string& name, BYTE channel)
{
    constexpr BYTE SEQUENCE = 6;
    constexpr BYTE TEXT = 4;
    const Bytes protocols = Sized(
        SEQUENCE, Joined({Sized(SEQUENCE, {0x19, 0x01, 0x00}), Sized(SEQUENCE, {0x19, 0x00, 0x03, 0x08, channel})}));
    return Sized(
        SEQUENCE,
        Joined({{0x09, 0x00, 0x04}, protocols, {0x09, 0x01, 0x00}, Sized(TEXT, Bytes(name.begin(), name.end()))}));
}

// A private air with this process as the desktop and, for every count asked for, that many
// devices in range: each but the last offers another service, the last the vibration service.
class Air {
public:
    Air()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);  // as the program's framework does
    }
    ~Air()
    {
        devices_.clear();
        WSACleanup();
    }

    void HaveDevices(std::size_t count)
    {
        while (devices_.size() < count) {
            devices_.push_back(std::make_unique<RadioPeer>(air_.Path(), kFirstDevice + devices_.size(), "phone"));
        }
        // A device that leaves is gone from the air altogether, so that the inquiry sees only
        // the devices of this count.
        while (devices_.size() > count) {
            const std::string folder = devices_.back()->Path();
            devices_.pop_back();
            std::filesystem::remove_all(folder);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const bool last = i + 1 == count;
            devices_[i]->RemoveRecord(0x00010000);
            devices_[i]->AddRecord(0x00010000, ServiceRecord(last ? "vibration" : "printer", last ? 1 : 2));
        }
    }

    const std::string& Path() const { return air_.Path(); }

private:
    platform::testing::PrivateAir air_{kDesktop, "desktop"};
    std::vector<std::unique_ptr<RadioPeer>> devices_;
};

Air* g_air = nullptr;

void BM_FindServerDevice(benchmark::State& state)
{
    g_air->HaveDevices(static_cast<std::size_t>(state.range(0)));
    CQuorrindeskDlg dialog;
    WCHAR failure[TEXT_BUFFER_SIZE];
    for (auto _ : state) {
        if (!dialog.FindServerDevice(failure)) {
            state.SkipWithError("the service was not found");
            break;
        }
    }
}

void BM_InquiryAlone(benchmark::State& state)
{
    g_air->HaveDevices(static_cast<std::size_t>(state.range(0)));
    std::vector<char> buffer(2048);
    for (auto _ : state) {
        WSAQUERYSETW query{};
        query.dwSize = sizeof query;
        query.dwNameSpace = NS_BTH;
        HANDLE lookup = nullptr;
        if (WSALookupServiceBeginW(&query, LUP_CONTAINERS | LUP_FLUSHCACHE, &lookup) != 0) {
            state.SkipWithError("the inquiry did not begin");
            break;
        }
        std::size_t found = 0;
        for (;;) {
            DWORD length = static_cast<DWORD>(buffer.size());
            auto* result = reinterpret_cast<LPWSAQUERYSETW>(buffer.data());
            if (WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_TYPE | LUP_RETURN_ADDR, &length, result) !=
                0) {
                break;
            }
            ++found;
        }
        WSALookupServiceEnd(lookup);
        if (found != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the inquiry missed devices");
            break;
        }
    }
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.') {
                names.emplace_back(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

std::size_t ReadFile(const std::string& path)
{
    char bytes[4096];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t count = fd >= 0 ? ::read(fd, bytes, sizeof bytes) : 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool LockHeld(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool held = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return held;
}

void BM_PlainScan(benchmark::State& state)
{
    g_air->HaveDevices(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const std::string& device : Names(g_air->Path())) {
            const std::string folder = g_air->Path() + "/" + device;
            if (!LockHeld(folder + "/lock")) {
                continue;
            }
            bytes += ReadFile(folder + "/mode") + ReadFile(folder + "/name");
            for (const std::string& record : Names(folder + "/records")) {
                bytes += ReadFile(folder + "/records/" + record);
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(BM_FindServerDevice)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_InquiryAlone)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainScan)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps the time of every run to print the search against its references.
class RatioReporter : public CollectingReporter {
public:
    void PrintRatios() const
    {
        for (const char* devices : {"1", "10", "100"}) {
            const auto find = Time("BM_FindServerDevice", devices);
            const auto inquiry = Time("BM_InquiryAlone", devices);
            const auto scan = Time("BM_PlainScan", devices);
            if (find > 0 && inquiry > 0 && scan > 0) {
                std::printf(
                    "%4s devices: search %.1f us, inquiry alone %.1f us, plain scan %.1f us; "
                    "search/inquiry %.2f, search/scan %.2f\n",
                    devices, find, inquiry, scan, find / inquiry, find / scan);
            }
        }
    }

private:
    double Time(const std::string& benchmark, const std::string& devices) const
    {
        const Run* run = Find(benchmark + "/" + devices + "/real_time");
        return run != nullptr ? run->GetAdjustedRealTime() : 0;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Air air;
    g_air = &air;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
