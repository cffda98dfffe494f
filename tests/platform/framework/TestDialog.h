// A dialog for the framework's tests: it writes down every handler that runs, and lets a
// test add what a handler does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/AfxWin.h"
#include "tests/support/TestResources.h"

namespace quorrin::test {

class TestDialog : public CDialog {
public:
    explicit TestDialog(UINT templateId = IDD_MAIN, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    std::u16string Text(int id) const;

    std::vector<std::string> events;
    BOOL initResult = TRUE;
    int createResult = 0;
    std::function<void(TestDialog&)> onInit;
    std::function<void(TestDialog&)> onStart;
    std::function<void(TestDialog&)> onPaint;
    CEdit m_edit;
    CButton m_start;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnBnClickedStart();
    afx_msg void OnEnChangeText();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};

}  // namespace quorrin::test
