// The framework's start of the socket layer: Winsock 1.1, kept started for the program's run.
#pragma once

#include "platform/winsock/Winsock.h"

// Any version other than 1.1 counts as failure: Winsock is cleaned up again and the last error
// is WSAVERNOTSUPPORTED.
BOOL AfxSocketInit(WSADATA* data = nullptr);
