// The handheld's main dialog with a window onto it: a system command of its own makes it write
// down what its buttons and its status line show.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Quorrinhand/QuorrinhandDlg.h"

namespace quorrin::test {

inline constexpr UINT SC_SNAPSHOT = 0x0E00;

struct DialogState {
    bool startEnabled;
    bool stopEnabled;
    std::u16string status;
    friend bool operator==(const DialogState&, const DialogState&) = default;
    friend void PrintTo(const DialogState& state, std::ostream* out)
    {
        *out << "{start " << state.startEnabled << ", stop " << state.stopEnabled << ", status " << state.status.size()
             << " chars}";
    }
};

class ObservedDialog : public CQuorrinhandDlg {
public:
    std::vector<DialogState> states;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Snapshot();
};

}  // namespace quorrin::test
