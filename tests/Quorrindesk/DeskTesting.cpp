/*
 * Backs the desktop tests' shared fixtures. It points XDG_DATA_HOME at a temporary folder and
 * restores it afterwards. It starts Winsock and checks that no lookup or socket is left open. It
 * runs a test's body inside the modal dialog's initialisation and then ends the dialog with
 * BODY_DONE, which DoModal returns.
 */
#include "tests/Quorrindesk/DeskTesting.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/framework/Window.h"
#include "platform/testing/OpenSockets.h"

namespace quorrin::test {

BarcodeListHome::BarcodeListHome()
{
    // Whether the variable existed is remembered, so the destructor can choose between restoring
    // it and unsetting it.
    if (const char* previous = std::getenv("XDG_DATA_HOME")) {
        previous_ = previous;
    }
    ::setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
}

BarcodeListHome::~BarcodeListHome()
{
    if (previous_) {
        ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

std::string BarcodeListHome::ListPath() const
{
    return folder_.Path() + "/Quorrin - Bluetooth edition - Settings/barcodes.txt";
}

void BarcodeListHome::Write(const std::string& content) const
{
    std::filesystem::create_directories(folder_.Path() + "/Quorrin - Bluetooth edition - Settings");
    // Binary mode writes CR LF and every other byte unchanged, which the line-end tests depend on.
    std::ofstream(ListPath(), std::ios::binary | std::ios::trunc) << content;
}

DeskTest::DeskTest()
{
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
}

DeskTest::~DeskTest()
{
    // This runs after the derived fixture's members are destroyed, so only lookups and sockets
    // that outlived them are counted here.
    EXPECT_EQ(platform::testing::OpenLookupCount(), 0u) << "every lookup that began has ended";
    EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
}

std::u16string OpenDialog::FieldText() const
{
    WCHAR text[TEXT_BUFFER_SIZE];
    GetDlgItemTextW(1002, text, TEXT_BUFFER_SIZE);
    return text;
}

int OpenDialog::FocusedControl() const
{
    platform::Window* dialog = platform::FindWindow(m_hWnd);
    const platform::Window* focused = dialog != nullptr ? platform::FindWindow(dialog->focus) : nullptr;
    // The result is also 0 when the dialog is gone, when nothing has the focus, or when the dialog
    // window itself holds it.
    return focused != nullptr && focused != dialog ? focused->id : 0;
}

bool OpenDialog::Ended() const
{
    const platform::Window* dialog = platform::FindWindow(m_hWnd);
    return dialog == nullptr || dialog->ended;
}

BOOL OpenDialog::OnInitDialog()
{
    if (started_) {
        CQuorrindeskDlg::OnInitDialog();
    } else {
        CDialog::OnInitDialog();
    }
    // A start-up that already ended the dialog skips the body, so EndDialog is not called a second
    // time.
    if (!Ended()) {
        body_(*this);
        EndDialog(BODY_DONE);
    }
    // FALSE tells the dialog framework not to move the focus to the first control.
    return FALSE;
}

INT_PTR RunInDialog(const std::function<void(OpenDialog&)>& body)
{
    OpenDialog dialog(body, false);
    return dialog.DoModal();
}

INT_PTR RunInStartedDialog(const std::function<void(OpenDialog&)>& body)
{
    OpenDialog dialog(body, true);
    return dialog.DoModal();
}

SOCKADDR_BTH ServiceAddress(BTH_ADDR device, ULONG channel)
{
    SOCKADDR_BTH address;
    // Zeroing first makes padding and unused bytes predictable, so two addresses can be compared
    // byte for byte.
    std::memset(&address, 0, sizeof address);
    address.addressFamily = AF_BTH;
    address.btAddr = device;
    address.serviceClassId = GUID_NULL;
    address.port = channel;
    return address;
}

}  // namespace quorrin::test
