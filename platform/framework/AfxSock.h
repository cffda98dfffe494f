// The framework's socket layer.
#pragma once

#include "platform/winsock/Winsock.h"

// Starts Winsock at version 1.1 for the rest of the run. Any other version granted counts as
// failure: Winsock is cleaned up again and the error is WSAVERNOTSUPPORTED.
BOOL AfxSocketInit(WSADATA* data = nullptr);
