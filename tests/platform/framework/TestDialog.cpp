/*
 * Implements a CDialog subclass whose handlers each append a named entry to events before or
 * instead of the base behaviour, so tests can assert on the exact order in which the framework
 * called them. The onInit, onStart and onPaint hooks let a test add work inside a handler, and
 * initResult and createResult let it choose what initialisation and creation return.
 */
#include "tests/platform/framework/TestDialog.h"

#include "platform/text/CodePage.h"

namespace quorrin::test {

std::u16string TestDialog::Text(int id) const
{
    // Texts longer than the 256-character buffer come back cut short.
    WCHAR text[256];
    GetDlgItemTextW(id, text, 256);
    return text;
}

BOOL TestDialog::OnInitDialog()
{
    // The base runs first, so its work precedes both the entry and the test's hook.
    CDialog::OnInitDialog();
    events.push_back("OnInitDialog");
    if (onInit) {
        onInit(*this);
    }
    return initResult;
}

void TestDialog::OnOK()
{
    events.push_back("OnOK");
    CDialog::OnOK();
}

void TestDialog::OnCancel()
{
    events.push_back("OnCancel");
    CDialog::OnCancel();
}

void TestDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    events.push_back(pDX->m_bSaveAndValidate ? "DDX save" : "DDX load");
    // Not every template has these controls, so each is bound only when it is present.
    if (GetDlgItem(IDC_TEXT) != nullptr) {
        DDX_Control(pDX, IDC_TEXT, m_edit);
    }
    if (GetDlgItem(IDC_START) != nullptr) {
        DDX_Control(pDX, IDC_START, m_start);
    }
}

int TestDialog::OnCreate(LPCREATESTRUCT createStruct)
{
    // Records whether the template's controls exist yet when creation starts.
    events.push_back(GetDlgItem(IDC_START) == nullptr ? "OnCreate without controls" : "OnCreate with controls");
    // A base failure wins; otherwise a test can make creation fail by setting createResult to -1.
    if (CDialog::OnCreate(createStruct) == -1) {
        return -1;
    }
    return createResult;
}

void TestDialog::OnBnClickedStart()
{
    events.push_back("Start");
    if (onStart) {
        onStart(*this);
    }
}

void TestDialog::OnEnChangeText()
{
    events.push_back("EN_CHANGE " + platform::ToUtf8(Text(IDC_TEXT)));
}

void TestDialog::OnSysCommand(UINT id, LPARAM lParam)
{
    events.push_back("WM_SYSCOMMAND " + std::to_string(id));
    CDialog::OnSysCommand(id, lParam);
}

void TestDialog::OnClose()
{
    events.push_back("WM_CLOSE");
    CDialog::OnClose();
}

void TestDialog::OnSetFocus(CWnd* oldWnd)
{
    events.push_back("WM_SETFOCUS");
    CDialog::OnSetFocus(oldWnd);
}

void TestDialog::OnSize(UINT type, int cx, int cy)
{
    // Only records the size; the base is not called.
    events.push_back("WM_SIZE " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
}

void TestDialog::OnPaint()
{
    // A hook replaces the base painting instead of adding to it.
    if (onPaint) {
        onPaint(*this);
        return;
    }
    CDialog::OnPaint();
}

// Only the messages routed here reach the recording handlers.
BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_WM_CREATE()
    ON_BN_CLICKED(IDC_START, &TestDialog::OnBnClickedStart)
    ON_EN_CHANGE(IDC_TEXT, &TestDialog::OnEnChangeText)
    ON_WM_SYSCOMMAND()
    ON_WM_CLOSE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace quorrin::test
