// The handheld program's main dialog: starts the vibration server as it opens and stops it
// before it closes by its OK button or a close request.
#pragma once

#include "Quorrinhand/VibrationServer.h"
#include "platform/framework/AfxWin.h"

inline constexpr DWORD TEST_VIBRATION_MS = 1000;

class CQuorrinhandDlg : public CDialog {
public:
    explicit CQuorrinhandDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnBnClickedStart();
    afx_msg void OnBnClickedStop();
    afx_msg void OnClose();
    afx_msg void OnBnClickedTestVibrator();

    HICON m_hIcon;
    CVibrationServer m_server;
    CButton m_btnStart;
    CButton m_btnStop;

    DECLARE_MESSAGE_MAP()
};
