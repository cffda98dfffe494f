// The Bluetooth extensions of Winsock: RFCOMM sockets of address family 32, the Bluetooth socket
// address in its desktop and handheld layouts, the NS_BTH name space and its record blob.
#pragma once

#include <cstddef>

#include "platform/kernel/WinDef.h"

inline constexpr int AF_BTH = 32;
inline constexpr int BTHPROTO_RFCOMM = 3;
inline constexpr DWORD NS_BTH = 16;

// A 48-bit device address in the low bits.
using BTH_ADDR = ULONGLONG;
using PBTH_ADDR = BTH_ADDR*;

// RFCOMM channels run from 1 to 30; port 0 in bind lets the stack pick the lowest free one.
inline constexpr ULONG BT_PORT_MIN = 1;
inline constexpr ULONG BT_PORT_MAX = 30;

// The desktop's layout: 30 bytes, packed.
#pragma pack(push, 1)
struct SOCKADDR_BTH_DESKTOP {
    USHORT addressFamily;
    BTH_ADDR btAddr;
    GUID serviceClassId;
    ULONG port;
};
#pragma pack(pop)
static_assert(sizeof(SOCKADDR_BTH_DESKTOP) == 30);

// The handheld's layout: 40 bytes with aligned fields, on any machine.
struct SOCKADDR_BTH_HANDHELD {
    USHORT addressFamily;
    alignas(8) BTH_ADDR btAddr;
    GUID serviceClassId;
    ULONG port;
};
static_assert(sizeof(SOCKADDR_BTH_HANDHELD) == 40);
static_assert(offsetof(SOCKADDR_BTH_HANDHELD, btAddr) == 8 && offsetof(SOCKADDR_BTH_HANDHELD, port) == 32);

// Each program is built with its own layout; the stack takes either, told apart by length.
#ifdef QUORRIN_HANDHELD
using SOCKADDR_BTH = SOCKADDR_BTH_HANDHELD;
#else
using SOCKADDR_BTH = SOCKADDR_BTH_DESKTOP;
#endif
using PSOCKADDR_BTH = SOCKADDR_BTH*;

// Service record registration through WSASetServiceW: the query set's lpBlob points at a BLOB
// whose data is this block, the record's SDP stream in its last field.
inline constexpr ULONG BTH_SDP_VERSION = 1;
struct BTHNS_SETBLOB {
    ULONG* pSdpVersion;
    ULONG* pRecordHandle;
    ULONG Reserved[4];
    ULONG fSecurity;
    ULONG fOptions;
    ULONG ulRecordLength;
    BYTE pRecord[1];
};
using PBTHNS_SETBLOB = BTHNS_SETBLOB*;

// Protocol UUIDs in the Bluetooth base UUID 0000xxxx-0000-1000-8000-00805F9B34FB.
inline constexpr GUID L2CAP_PROTOCOL_UUID = {
    0x00000100, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};
inline constexpr GUID RFCOMM_PROTOCOL_UUID = {
    0x00000003, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};
