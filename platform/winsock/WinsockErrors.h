// How failures of the stand-in's POSIX side become Winsock error codes.
#pragma once

namespace platform::winsock {

// The Winsock code for an errno value; WSASYSCALLFAILURE for one that has no counterpart.
int WsaErrorFromErrno(int error);
// Sets the last error and returns SOCKET_ERROR.
int Fail(int wsaError);
int FailFromErrno(int error);

}  // namespace platform::winsock
