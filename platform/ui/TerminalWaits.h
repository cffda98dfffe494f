// How long giving the terminal back waits for it: for a frame under way while the terminal takes
// it, but no longer than idleNs without its taking anything and allNs in all, so that a terminal
// that nobody reads holds no way out for long. Its own sequences get idleNs. A test on a loaded
// machine, where a reader may not run for a while, gives them longer.
#pragma once

namespace platform {

struct TerminalWaits {
    long long idleNs = 100'000'000;
    long long allNs = 500'000'000;
};

// Holds from the next giving back on; the crash handlers read it.
void SetTerminalWaits(const TerminalWaits& waits);
TerminalWaits CurrentTerminalWaits();

}  // namespace platform
