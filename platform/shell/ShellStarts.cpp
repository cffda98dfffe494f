/*
 * Keeps the test record of shell start-up calls in a mutex-guarded vector that is allocated once
 * and never freed. ShellStarts returns a copy, so callers can read it while more starts are being
 * recorded.
 */
#include <mutex>

#include "platform/testing/FrameworkShell.h"

namespace {

struct Record {
    std::mutex mutex;
    std::vector<platform::testing::ShellStart> starts;
};

Record& TheRecord()
{
    static auto* record = new Record;
    return *record;
}

}  // namespace

namespace platform::testing {

std::vector<ShellStart> ShellStarts()
{
    std::lock_guard lock(TheRecord().mutex);
    return TheRecord().starts;
}

void ResetShellStarts()
{
    std::lock_guard lock(TheRecord().mutex);
    TheRecord().starts.clear();
}

void RecordShellStart(std::u16string call, DWORD classes)
{
    std::lock_guard lock(TheRecord().mutex);
    TheRecord().starts.push_back({std::move(call), classes});
}

}  // namespace platform::testing
