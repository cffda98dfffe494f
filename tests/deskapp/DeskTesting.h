// What the desktop program's tests share: a private air with Winsock started as the program
// starts it, a barcode list in a folder of the test's own, a fake handheld that takes the
// patterns, service records and a main dialog that runs a test's body while it is open.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Quorrindesk/QuorrindeskDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/RadioPeer.h"
#include "platform/testing/RadioWorld.h"
#include "platform/testing/WinsockWorld.h"

namespace quorrindesk::test {

inline constexpr BTH_ADDR DESKTOP_ADDRESS = 0x00D1D1D1D1D1;
inline constexpr BTH_ADDR HANDHELD_ADDRESS = 0x00E2E2E2E2E2;
inline constexpr int HANDHELD_CHANNEL = 4;

// An SDP record with L2CAP in its protocol descriptor list, the RFCOMM channel when given and
// the service name when given; names of any length.
std::vector<BYTE> ServiceRecord(const std::optional<std::string>& name, std::optional<std::uint8_t> channel);

// $XDG_DATA_HOME pointed at a fresh folder for the test's life; the barcode list is written
// into it on demand.
class BarcodeListHome {
public:
    BarcodeListHome();
    ~BarcodeListHome();
    BarcodeListHome(const BarcodeListHome&) = delete;
    BarcodeListHome& operator=(const BarcodeListHome&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string ListPath() const;
    // Creates the settings folder as needed and writes the list with exactly these bytes.
    void Write(const std::string& content) const;

private:
    std::string folder_;
    std::optional<std::string> previous_;
};

// A handheld on the air that offers the vibration service and collects every pattern sent
// to it, one a connection, on a thread of its own.
class FakeHandheld {
public:
    explicit FakeHandheld(const std::string& air, BTH_ADDR address = HANDHELD_ADDRESS, int channel = HANDHELD_CHANNEL);
    ~FakeHandheld();
    FakeHandheld(const FakeHandheld&) = delete;
    FakeHandheld& operator=(const FakeHandheld&) = delete;

    // Waits in real time, at most a few seconds, until count patterns have come.
    std::vector<std::string> WaitForPatterns(std::size_t count);
    // What has come so far, after a short wait in which nothing more came.
    std::vector<std::string> Patterns();
    platform::testing::RadioPeer& Peer() { return peer_; }

private:
    void Receive();

    platform::testing::RadioPeer peer_;
    int channel_;
    std::mutex mutex_;
    std::vector<std::string> patterns_;
    std::atomic<bool> stop_{false};
    std::thread receiver_;
};

// A private air with this process as the desktop, Winsock started at 1.1 as the program's
// start-up does, every message box recorded and a barcode list folder of the test's own.
class DeskTest : public testing::Test {
protected:
    DeskTest();
    ~DeskTest() override;

    platform::testing::PrivateAir air_{DESKTOP_ADDRESS, "desktop"};
    platform::testing::MessageBoxRecorder boxes_;
    BarcodeListHome home_;
};

// The main dialog with its window and controls, but without its start-up: its initialisation
// runs the base's data exchange and then the test's body, and ends the dialog after it.
class OpenDialog : public CQuorrindeskDlg {
public:
    explicit OpenDialog(std::function<void(OpenDialog&)> body) : body_(std::move(body)) {}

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
};

// Runs body inside an open dialog; returns DoModal's result, BODY_DONE unless the body ended it.
inline constexpr int BODY_DONE = 42;
INT_PTR RunInDialog(const std::function<void(OpenDialog&)>& body);

// The desktop layout of the address that a search returns for a service on a channel.
SOCKADDR_BTH ServiceAddress(BTH_ADDR device, ULONG channel);

}  // namespace quorrindesk::test
