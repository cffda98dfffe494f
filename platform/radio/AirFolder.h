// The air: the folder that all programs of one user share as their radio medium.
#pragma once

#include <string>

#include "platform/radio/UniqueFd.h"

namespace platform::radio {

// $QUORRIN_RADIO_DIR, else $XDG_RUNTIME_DIR/quorrin-radio, else /tmp/quorrin-radio-<uid>.
std::string AirPathFromEnvironment();

// Creates the air with mode 0700 when it is missing and checks that it is safe to use: a real
// folder, owned by this user, writable by nobody else; one that lacks any of its owner's rights
// gets 0700 back. Returns 0 with the air opened in folder, or an errno value with the reason in
// problem.
int PrepareAir(const std::string& path, UniqueFd& folder, std::string& problem);

}  // namespace platform::radio
