/*
 * Process-wide state behind the SDP objects: the faults a test sets, plus the counters their
 * Nth-call faults run on, all under one mutex, and an atomic count of live objects. Each fault
 * query returns S_OK or the result its operation should fail with. SetSdpFaults replaces the
 * faults and zeroes both counters.
 */
#include "platform/sdp/SdpState.h"

#include <atomic>
#include <mutex>

#include "platform/kernel/NthCall.h"
#include "platform/sdp/SdpFaults.h"

namespace {

struct FaultState {
    std::mutex mutex;
    platform::sdp::SdpFaults faults;
    int containersCreated = 0;
    int nodesAppended = 0;
};

FaultState& TheFaults()
{
    // Created once, thread-safely, and never deleted, so calls made during static destruction
    // still find it.
    static auto* state = new FaultState;
    return *state;
}

std::atomic<std::size_t> liveObjects{0};

HRESULT CountedFault(int& calls, const platform::sdp::NthCallFails& failure)
{
    // Fails with failure.hr only when IsTheNthCall judges this call, tracked in calls, to be
    // number failure.n.
    return platform::IsTheNthCall(calls, failure.n) ? failure.hr : S_OK;
}

}  // namespace

namespace platform::sdp {

void SetSdpFaults(const SdpFaults& faults)
{
    std::lock_guard lock(TheFaults().mutex);
    TheFaults().faults = faults;
    // Zeroing here makes "the Nth" count from this set rather than from earlier calls.
    TheFaults().containersCreated = 0;
    TheFaults().nodesAppended = 0;
}

HRESULT RecordCreationFault()
{
    std::lock_guard lock(TheFaults().mutex);
    return TheFaults().faults.recordCreationFails;
}

HRESULT ContainerCreationFault()
{
    std::lock_guard lock(TheFaults().mutex);
    return CountedFault(TheFaults().containersCreated, TheFaults().faults.containerCreationFails);
}

HRESULT AppendNodeFault()
{
    std::lock_guard lock(TheFaults().mutex);
    return CountedFault(TheFaults().nodesAppended, TheFaults().faults.appendNodeFails);
}

HRESULT SetAttributeFault(USHORT attributeId)
{
    std::lock_guard lock(TheFaults().mutex);
    const auto& failure = TheFaults().faults.setAttributeFails;
    return failure.attributeId == attributeId ? failure.hr : S_OK;
}

HRESULT WriteToStreamFault()
{
    std::lock_guard lock(TheFaults().mutex);
    return TheFaults().faults.writeToStreamFails;
}

void ObjectCreated()
{
    ++liveObjects;
}

void ObjectDestroyed()
{
    --liveObjects;
}

std::size_t LiveObjectCount()
{
    return liveObjects.load();
}

}  // namespace platform::sdp
