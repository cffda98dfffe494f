// Resource ids of the handheld program.
#pragma once

#define IDD_QUORRINHAND_DIALOG 102
#define IDP_SOCKETS_INIT_FAILED 103
#define IDR_MAINFRAME 128
#define IDC_START 1000
#define IDC_STOP 1001
#define IDC_DEVICE_ADDRESS 1005
#define IDC_TEST_VIBRATOR 1006
