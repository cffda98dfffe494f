// What the desktop program's tests share: a private air with Winsock started as the program
// starts it, a barcode list in a folder of the test's own and a main dialog that runs a test's
// body while it is open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Quorrindesk/QuorrindeskDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/WinsockRecording.h"
#include "tests/support/FakeHandheld.h"
#include "tests/support/TemporaryFolder.h"

namespace quorrin::test {

inline constexpr BTH_ADDR DESKTOP_ADDRESS = 0x00D1D1D1D1D1;

// $XDG_DATA_HOME pointed at a fresh folder for the test's life; the barcode list is written
// into it on demand.
class BarcodeListHome {
public:
    BarcodeListHome();
    ~BarcodeListHome();
    BarcodeListHome(const BarcodeListHome&) = delete;
    BarcodeListHome& operator=(const BarcodeListHome&) = delete;

    const std::string& Folder() const { return folder_.Path(); }
    std::string ListPath() const;
    // Creates the settings folder as needed and writes the list with exactly these bytes.
    void Write(const std::string& content) const;

private:
    TemporaryFolder folder_{"quorrindesk-home"};
    std::optional<std::string> previous_;
};

// A private air with this process as the desktop, Winsock started at 1.1 as the program's
// start-up does, every message box recorded and a barcode list folder of the test's own.
class DeskTest : public testing::Test {
protected:
    DeskTest();
    ~DeskTest() override;

    platform::testing::PrivateAir air_{DESKTOP_ADDRESS, "desktop"};
    platform::testing::MessageBoxRecorder boxes_;
    platform::testing::WinsockRecording calls_;
    BarcodeListHome home_;
};

// The main dialog with its window and controls, with or without its start-up (the error switch,
// the search and the greeting): its initialisation runs the base's data exchange or the whole
// start-up, then the test's body unless the start-up ended the dialog, and ends the dialog after it.
class OpenDialog : public CQuorrindeskDlg {
public:
    OpenDialog(std::function<void(OpenDialog&)> body, bool started) : body_(std::move(body)), started_(started) {}

    using CQuorrindeskDlg::OnCancel;
    using CQuorrindeskDlg::OnOK;
    std::u16string FieldText() const;
    // The control that has the focus, or 0 for none.
    int FocusedControl() const;
    bool Ended() const;

protected:
    BOOL OnInitDialog() override;

private:
    std::function<void(OpenDialog&)> body_;
    bool started_;
};

// Runs body inside an open dialog; returns DoModal's result, BODY_DONE unless the body ended it.
inline constexpr int BODY_DONE = 42;
INT_PTR RunInDialog(const std::function<void(OpenDialog&)>& body);
// The same in a dialog that has started as the program starts it: the error switch read from
// this process's command line, the handheld's service found and greeted.
INT_PTR RunInStartedDialog(const std::function<void(OpenDialog&)>& body);

// The desktop layout of the address that a search returns for a service on a channel.
SOCKADDR_BTH ServiceAddress(BTH_ADDR device, ULONG channel);

}  // namespace quorrin::test
