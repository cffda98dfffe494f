// The air: the folder that all programs of one user share as their radio medium.
#pragma once

#include <string>

namespace platform::radio {

// $QUORRIN_RADIO_DIR, else $XDG_RUNTIME_DIR/quorrin-radio, else /tmp/quorrin-radio-<uid>.
std::string AirPathFromEnvironment();

// Creates the air with mode 0700 when it is missing and checks that it is safe to use: a real
// folder, owned by this user, writable by nobody else. Returns 0, or an errno value with the
// reason in problem.
int PrepareAir(const std::string& path, std::string& problem);

}  // namespace platform::radio
