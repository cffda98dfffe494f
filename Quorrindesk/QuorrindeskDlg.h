// The desktop program's main dialog: it finds the handheld's vibration service when it opens,
// greets it with OK, sends the Morse pattern of every barcode entered and END when it closes.
#pragma once

#include <iterator>

#include "platform/framework/AfxWin.h"
#include "platform/shell/ShlObj.h"
#include "platform/winsock/Winsock.h"
#include "shared/VibrationPattern.h"

inline constexpr WCHAR BARCODE_FOLDER_NAME[] = u"Quorrin - Bluetooth edition - Settings";
inline constexpr WCHAR BARCODE_FILE_NAME[] = u"barcodes.txt";
// The longest folder path the shell gives, a separator, the folder, a separator and the file.
inline constexpr std::size_t BARCODE_PATH_SIZE =
    MAX_PATH + 1 + std::size(BARCODE_FOLDER_NAME) - 1 + 1 + std::size(BARCODE_FILE_NAME) - 1;
inline constexpr std::size_t TEXT_BUFFER_SIZE = 256;
// The desktop's packed layout, which the search returns and the connect takes whole.
static_assert(sizeof(SOCKADDR_BTH) == 30);

class CQuorrindeskDlg : public CDialog {
public:
    explicit CQuorrindeskDlg(CWnd* pParent = nullptr);
    ~CQuorrindeskDlg() override;

    // Device and service discovery.
    BOOL FindServerDevice(WCHAR (&szErrorMessage)[TEXT_BUFFER_SIZE]);
    BOOL FindVibrationService(const SOCKET_ADDRESS& device, SOCKADDR_BTH& serverAddr);
    static void FormatWsaError(int error, WCHAR (&text)[TEXT_BUFFER_SIZE]);
    int ShowGuid(const GUID& guid);

    // The barcode list.
    static void GetBarcodeFilePath(WCHAR (&szFileName)[BARCODE_PATH_SIZE]);
    BOOL LookupBarcode();
    static void EncodeMorse(LPCWSTR text, WCHAR (&morseString)[PATTERN_BUFFER_SIZE]);

    // The pattern sender.
    void SendPattern();
    BOOL ConnectToServer(SOCKET s);
    BOOL ConnectSocket(SOCKET s);

    void ReportError(LPCWSTR text);
    void ReportWarning(LPCWSTR text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnBnClickedSend();
    afx_msg void OnEnChangeBarcode();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnBnClickedOk();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
    VibrationPattern m_szPattern{};
    CEdit m_editBarcode;
    SOCKADDR_BTH m_serverAddr{};
    BOOL m_bShowErrors = FALSE;
};
