// A small program on the framework for the front-end tests. Its handlers tell what they did in
// message boxes; typing "crash" aborts it, "throw" throws out of a handler and "warn" writes a
// line to standard error.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/framework/AfxWin.h"
#include "platform/nled/NLed.h"
#include "platform/text/CodePage.h"
#include "tests/support/TestResources.h"

namespace {

using namespace quorrin::test;

// Any value of PROBE_HANDHELD, even an empty one, selects the handheld and its own dialog
// template.
bool OnHandheld()
{
    return std::getenv("PROBE_HANDHELD") != nullptr;
}

std::u16string Number(long long value)
{
    return platform::FromUtf8(std::to_string(value));
}

class CProbeDlg : public CDialog {
public:
    CProbeDlg() : CDialog(OnHandheld() ? IDD_HANDHELD : IDD_MAIN) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Adds a separator and the About item to the system menu. Returning FALSE after SetFocus
        // keeps the framework from moving the focus off the text field.
        if (CMenu* menu = GetSystemMenu(FALSE)) {
            CString about;
            about.LoadString(IDS_ABOUT);
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, IDM_ABOUT, about);
        }
        if (CWnd* text = GetDlgItem(IDC_TEXT)) {
            text->SetFocus();
            return FALSE;
        }
        return TRUE;
    }

    void OnOK() override
    {
        MessageBox(u"ok");
        CDialog::OnOK();
    }

    void OnCancel() override
    {
        MessageBox(u"cancel\nbye");
        CDialog::OnCancel();
    }

    // The handheld's dialog has no text field; its IDOK comes from the caption's button.
    afx_msg void OnBnClickedOk()
    {
        // The click then ends the dialog through OnOK, which shows "ok".
        if (GetDlgItem(IDC_TEXT) == nullptr) {
            OnOK();
            return;
        }
        // Reads at most 255 characters plus the terminator, reports them and empties the field for
        // the next barcode.
        WCHAR text[256];
        GetDlgItemTextW(IDC_TEXT, text, 256);
        MessageBox((u"sent " + std::u16string(text)).c_str());
        SetDlgItemTextW(IDC_TEXT, u"");
    }

    afx_msg void OnBnClickedStart() { MessageBox(u"start"); }

    afx_msg void OnBnClickedTest()
    {
        // Only the second field depends on VibratorIsOn: it is 0 while the vibrator is on and 1
        // otherwise.
        NLED_SETTINGS_INFO settings{0, platform::VibratorIsOn() ? 0 : 1, 0, 0, 0, 0, 0};
        NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings);
    }

    afx_msg void OnEnChangeText()
    {
        WCHAR text[256];
        GetDlgItemTextW(IDC_TEXT, text, 256);
        const std::u16string typed(text);
        // The checks run in order, so text ending in warn only writes to standard error. Text
        // ending in crash aborts, and text ending in throw leaves the handler by an exception.
        if (typed.ends_with(u"warn")) {
            std::fprintf(stderr, "ui_probe: warned while the screen was taken\n");
        }
        if (typed.ends_with(u"crash")) {
            std::abort();
        }
        if (typed.ends_with(u"throw")) {
            throw std::runtime_error("a handler failed");
        }
    }

    afx_msg void OnSysCommand(UINT id, LPARAM lParam)
    {
        // The low four bits of a system command's id are masked off, as Windows reserves them,
        // before the id is compared with IDM_ABOUT.
        if ((id & 0xFFF0) == IDM_ABOUT) {
            CDialog about(IDD_ABOUT);
            // Shows the about dialog's own DoModal result, for example "about 1" when it closes
            // with OK.
            MessageBox((u"about " + Number(about.DoModal())).c_str());
            return;
        }
        CDialog::OnSysCommand(id, lParam);
    }

    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        // Reports the size type and the client size, for example "size 1 0x0" when minimised.
        MessageBox((u"size " + Number(type) + u" " + Number(cx) + u"x" + Number(cy)).c_str());
    }

    afx_msg void OnClose()
    {
        MessageBox(u"close");
        CDialog::OnClose();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
    ON_BN_CLICKED(IDOK, &CProbeDlg::OnBnClickedOk)
    ON_BN_CLICKED(IDC_START, &CProbeDlg::OnBnClickedStart)
    ON_BN_CLICKED(IDC_TEST, &CProbeDlg::OnBnClickedTest)
    ON_EN_CHANGE(IDC_TEXT, &CProbeDlg::OnEnChangeText)
    ON_WM_SYSCOMMAND()
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class CProbeApp : public CWinApp {
public:
    // m_bHandheld is set in the constructor, before InitInstance runs.
    CProbeApp() { m_bHandheld = OnHandheld() ? TRUE : FALSE; }

    BOOL InitInstance() override
    {
        CProbeDlg dialog;
        m_pMainWnd = &dialog;
        // The dialog runs modally as the main window, and m_pMainWnd is cleared once it is done,
        // before the stack object goes away.
        const INT_PTR result = dialog.DoModal();
        m_pMainWnd = nullptr;
        MessageBoxW(nullptr, (u"DoModal " + Number(result)).c_str(), m_pszAppName, MB_OK);
        // Returning FALSE ends the application after the dialog instead of running a message loop.
        return FALSE;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

const platform::ResourceRegistration resources(TestResources());

}  // namespace

// The framework runs the application through this single global instance.
CProbeApp theApp;
