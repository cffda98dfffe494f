// A plain Unix-socket connection, kept apart from the platform's socket declarations.
#pragma once

#include <string>

// The connected descriptor, or -1.
int ConnectUnixSocket(const std::string& path);
