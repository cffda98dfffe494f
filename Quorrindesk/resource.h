// Resource ids of the desktop program.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_QUORRINDESK_DIALOG 102
#define IDP_SOCKETS_INIT_FAILED 103
#define IDR_MAINFRAME 128
// A send command that no control, menu item or accelerator raises.
#define IDC_SEND 1000
#define IDC_BARCODE 1002
