/*
 * Checks WsaErrorFromErrno, which maps POSIX errno values to Winsock codes, row by row, and fixes
 * the numbers of several WSA constants. Some rows give plain numbers, which the second test ties
 * to names: 10014 to WSAEFAULT, 10022 to WSAEINVAL and 10108 to WSASERVICE_NOT_FOUND.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/winsock/Winsock.h"
#include "platform/winsock/WinsockErrors.h"

namespace {

struct Mapping {
    int errnoValue;
    int wsaError;
};

class ErrnoMapping : public testing::TestWithParam<Mapping> {};

TEST_P(ErrnoMapping, GivesThePlatformsCode)
{
    EXPECT_EQ(platform::winsock::WsaErrorFromErrno(GetParam().errnoValue), GetParam().wsaError);
}

// EPIPE and ECONNRESET both map to WSAECONNRESET. EDOM and 0 stand for values without a row of
// their own, and both fall to WSASYSCALLFAILURE.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrnoMapping,
    testing::Values(Mapping{EFAULT, 10014}, Mapping{EINVAL, 10022}, Mapping{EWOULDBLOCK, WSAEWOULDBLOCK},
                    Mapping{ENOTSOCK, WSAENOTSOCK}, Mapping{EAFNOSUPPORT, WSAEAFNOSUPPORT},
                    Mapping{EADDRINUSE, WSAEADDRINUSE}, Mapping{EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
                    Mapping{ENETDOWN, WSAENETDOWN}, Mapping{ECONNRESET, WSAECONNRESET}, Mapping{EPIPE, WSAECONNRESET},
                    Mapping{EISCONN, WSAEISCONN}, Mapping{ENOTCONN, WSAENOTCONN}, Mapping{ETIMEDOUT, WSAETIMEDOUT},
                    Mapping{ECONNREFUSED, WSAECONNREFUSED}, Mapping{EHOSTDOWN, WSAEHOSTDOWN},
                    Mapping{EHOSTUNREACH, WSAEHOSTUNREACH}, Mapping{ENOMEM, WSA_NOT_ENOUGH_MEMORY},
                    Mapping{ENOENT, 10108}, Mapping{EINTR, WSAEINTR}, Mapping{ENOBUFS, WSAENOBUFS},
                    Mapping{ENAMETOOLONG, WSAENAMETOOLONG}, Mapping{EDOM, WSASYSCALLFAILURE},
                    Mapping{0, WSASYSCALLFAILURE}),
    [](const auto& info) {
        // strerrorname_np, a glibc call, gives the symbolic name for the test name. Since
        // EWOULDBLOCK equals EAGAIN on Linux, that row is named EAGAIN. Zero, and any value
        // without a name, becomes "Errno" plus its number.
        const char* name = info.param.errnoValue != 0 ? strerrorname_np(info.param.errnoValue) : nullptr;
        return name != nullptr ? std::string(name) : "Errno" + std::to_string(info.param.errnoValue);
    });

TEST(WinsockErrors, CodesHaveThePlatformsNumbers)
{
    EXPECT_EQ(WSAEFAULT, 10014);
    EXPECT_EQ(WSAEINVAL, 10022);
    EXPECT_EQ(WSASERVICE_NOT_FOUND, 10108);
    EXPECT_EQ(WSA_E_NO_MORE, 10110);
    EXPECT_EQ(WSANOTINITIALISED, 10093);
    EXPECT_EQ(WSAVERNOTSUPPORTED, 10092);
    EXPECT_EQ(WSA_NOT_ENOUGH_MEMORY, 8);
}

}  // namespace
