/*
 * Support code for the desk program's tests. It provides SDP record bytes for fake peers and a
 * temporary data home for the barcode list. It also has a fake handheld that collects received
 * patterns on its own thread. The DeskTest fixture resets the simulated Winsock and radio around
 * each test, and a dialog runs test code while it is open.
 */
#include "tests/deskapp/DeskTesting.h"

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/framework/Window.h"

namespace quorrindesk::test {

namespace {

using Bytes = std::vector<BYTE>;

// A data element of a type whose size comes in a length field (sequences, texts): the one-byte
// form while it fits, the two-byte form beyond.
void AppendSized(Bytes& out, BYTE type, const Bytes& content)
{
    // TEXT gives header 4<<3|5, which is 0x25, and SEQUENCE gives 0x35, so a nine-byte name
    // becomes 25 09 followed by its bytes. From 0x100 bytes on, the header ends in 6 and a
    // big-endian two-byte length follows, which holds up to 0xFFFF.
    if (content.size() < 0x100) {
        out.push_back(static_cast<BYTE>(type << 3 | 5));
        out.push_back(static_cast<BYTE>(content.size()));
    } else {
        out.push_back(static_cast<BYTE>(type << 3 | 6));
        out.push_back(static_cast<BYTE>(content.size() >> 8));
        out.push_back(static_cast<BYTE>(content.size()));
    }
    out.insert(out.end(), content.begin(), content.end());
}

constexpr BYTE TEXT = 4;
constexpr BYTE SEQUENCE = 6;

// Concatenates the items in order and wraps them as one sequence.
Bytes Sequence(std::initializer_list<Bytes> items)
{
    Bytes content;
    for (const Bytes& item : items) {
        content.insert(content.end(), item.begin(), item.end());
    }
    Bytes out;
    AppendSized(out, SEQUENCE, content);
    return out;
}

std::string UniqueFolder(const char* prefix)
{
    // mkdtemp replaces the six X characters in place, so pattern ends up holding the created
    // folder's path; on failure the result is an empty string.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace

// Without a channel the protocol list holds only its first sequence, and without a name no name
// attribute follows. Traced with neither: the first sequence is 5 bytes, the protocol list 7, the
// attributes 10 and the record 12.
std::vector<BYTE> ServiceRecord(const std::optional<std::string>& name, std::optional<std::uint8_t> channel)
{
    const Bytes l2cap = Sequence({{0x19, 0x01, 0x00}});
    const Bytes protocols = channel ? Sequence({l2cap, Sequence({{0x19, 0x00, 0x03}, {0x08, *channel}})})
                                    : Sequence({l2cap});
    Bytes attributes = {0x09, 0x00, 0x04};
    attributes.insert(attributes.end(), protocols.begin(), protocols.end());
    if (name) {
        attributes.insert(attributes.end(), {0x09, 0x01, 0x00});
        AppendSized(attributes, TEXT, Bytes(name->begin(), name->end()));
    }
    Bytes record;
    AppendSized(record, SEQUENCE, attributes);
    return record;
}

// Any earlier XDG_DATA_HOME is saved before the variable is pointed at the fresh folder, so the
// destructor can put it back.
BarcodeListHome::BarcodeListHome() : folder_(UniqueFolder("quorrindesk-home"))
{
    if (const char* previous = std::getenv("XDG_DATA_HOME")) {
        previous_ = previous;
    }
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
}

BarcodeListHome::~BarcodeListHome()
{
    // An earlier value is restored, otherwise the variable is removed; the folder is then deleted
    // with errors ignored.
    if (previous_) {
        ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

std::string BarcodeListHome::ListPath() const
{
    return folder_ + "/Quorrin - Bluetooth edition - Settings/barcodes.txt";
}

void BarcodeListHome::Write(const std::string& content) const
{
    // Creates the settings folder first, then writes the list, truncating any earlier one.
    std::filesystem::create_directories(folder_ + "/Quorrin - Bluetooth edition - Settings");
    std::ofstream(ListPath(), std::ios::binary | std::ios::trunc) << content;
}

FakeHandheld::FakeHandheld(const std::string& air, BTH_ADDR address, int channel)
    : peer_(air, address, "handheld"), channel_(channel)
{
    // The record is added and the channel listened on before the receiver thread starts, so the
    // thread only ever works with a ready peer.
    peer_.AddRecord(0x00010000, ServiceRecord("vibration", static_cast<std::uint8_t>(channel)));
    EXPECT_TRUE(peer_.Listen(channel));
    receiver_ = std::thread([this] { Receive(); });
}

FakeHandheld::~FakeHandheld()
{
    // Setting stop_ ends the receive loop after its current ReceiveOne, which is bounded by its 20
    // argument, and join waits for that.
    stop_ = true;
    receiver_.join();
}

void FakeHandheld::Receive()
{
    while (!stop_) {
        if (auto pattern = peer_.ReceiveOne(channel_, 20)) {
            // patterns_ is shared with the test thread, so each append happens under mutex_.
            std::lock_guard lock(mutex_);
            patterns_.push_back(std::move(*pattern));
        }
    }
}

// Polls every 5 ms for up to ten seconds, dropping the lock before each sleep so the receiver can
// append. On timeout it returns whatever arrived, possibly fewer than count.
std::vector<std::string> FakeHandheld::WaitForPatterns(std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (patterns_.size() >= count) {
                return patterns_;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(mutex_);
    return patterns_;
}

std::vector<std::string> FakeHandheld::Patterns()
{
    // Waits 100 ms first so that a pattern still on its way is included, which lets tests check
    // that none arrived.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(mutex_);
    return patterns_;
}

DeskTest::DeskTest()
{
    // The simulated worlds are reset before Winsock starts, so the start is counted in the fresh
    // state.
    platform::testing::ResetWinsock();
    platform::testing::ResetRadioWorld();
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
}

DeskTest::~DeskTest()
{
    // Checked before the reset, which would otherwise clear what the test left open.
    EXPECT_EQ(platform::testing::OpenLookupCount(), 0u) << "every lookup that began has ended";
    EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
    platform::testing::ResetWinsock();
    platform::testing::ResetRadioWorld();
}

std::u16string OpenDialog::FieldText() const
{
    WCHAR text[TEXT_BUFFER_SIZE];
    GetDlgItemTextW(1002, text, TEXT_BUFFER_SIZE);
    return text;
}

int OpenDialog::FocusedControl() const
{
    // Zero when the dialog is gone, nothing has focus, or the dialog itself has it.
    platform::Window* dialog = platform::FindWindow(m_hWnd);
    const platform::Window* focused = dialog != nullptr ? platform::FindWindow(dialog->focus) : nullptr;
    return focused != nullptr && focused != dialog ? focused->id : 0;
}

bool OpenDialog::Ended() const
{
    const platform::Window* dialog = platform::FindWindow(m_hWnd);
    return dialog == nullptr || dialog->ended;
}

BOOL OpenDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // body runs while the dialog is live, then EndDialog makes DoModal return BODY_DONE; returning
    // FALSE tells the framework not to set the default focus.
    body_(*this);
    EndDialog(BODY_DONE);
    return FALSE;
}

INT_PTR RunInDialog(const std::function<void(OpenDialog&)>& body)
{
    OpenDialog dialog(body);
    return dialog.DoModal();
}

SOCKADDR_BTH ServiceAddress(BTH_ADDR device, ULONG channel)
{
    SOCKADDR_BTH address;
    // The whole structure is zeroed first, then the family, device, null class id and channel are
    // set.
    std::memset(&address, 0, sizeof address);
    address.addressFamily = AF_BTH;
    address.btAddr = device;
    address.serviceClassId = GUID_NULL;
    address.port = channel;
    return address;
}

}  // namespace quorrindesk::test
