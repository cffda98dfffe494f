// The Quorrindesk program as a process of its own on a private air, driven through its script
// input, against a handheld written from the air's conventions in the test.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/PrivateAir.h"
#include "platform/testing/RadioPeer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeHandheld.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace quorrin::test;

namespace fs = std::filesystem;

// The patterns are compared as whole strings with what the handheld received. Every run in this
// file that reaches a handheld starts with OK, and each one that ends on request or at the end of
// its input ends with END; NIL is what the first test expects for 999, the one barcode of its
// input that is not on the list.
constexpr char OK[] = "LLLPLSL";
constexpr char NIL[] = "LSPSSPSLSS";
constexpr char END[] = "SPLSPLSS";
// The "\\n" in the middle is a backslash and an n, not a line break, so the expected output is a
// single line ended by the real "\n".
const std::string NOT_FOUND_LINE =
    "[Error] Device could not be found - program is finished\\nTechnical details:\\n"
    "The device wasn't found among the available Bluetooth devices\n";

class DeskProgram : public testing::Test {
protected:
    // The arguments are taken by value so that the program's path can be put in front as argv[0].
    // The environment puts the desk on the private air with an address and name of its own,
    // selects the script front end and makes Home() its data folder, which is where ListPath()
    // lies; its standard output goes to the file that Output() reads.
    std::unique_ptr<ChildProcess> StartDesk(std::vector<std::string> arguments = {},
                                            const std::string& program = QUORRINDESK_PROGRAM)
    {
        arguments.insert(arguments.begin(), program);
        return std::make_unique<ChildProcess>(
            arguments,
            std::vector<std::string>{"QUORRIN_RADIO_DIR=" + air_.Path(), "QUORRIN_RADIO_ADDRESS=00D1D1D1D1D1",
                                     "QUORRIN_RADIO_NAME=desktop", "QUORRIN_UI=script", "XDG_DATA_HOME=" + Home()},
            dir_ + "/stdout");
    }

    std::string Home() const { return dir_ + "/home"; }
    // Tests that call no WriteList leave this file absent, and the program then reports
    // NotFoundLine() for a barcode it is given.
    std::string ListPath() const { return Home() + "/Quorrin - Bluetooth edition - Settings/barcodes.txt"; }
    void WriteList(const std::string& content) const
    {
        // The folders are made first because the stream does not create them. Binary mode writes
        // the "\r\n" line ends of the first test exactly as given.
        fs::create_directories(fs::path(ListPath()).parent_path());
        std::ofstream(ListPath(), std::ios::binary) << content;
    }
    std::string Output() const { return ReadWholeFile(dir_ + "/stdout"); }
    // The line holds the full list path, so it differs with each temporary folder.
    std::string NotFoundLine() const { return "[Quorrindesk] File " + ListPath() + " was not found\n"; }

    TemporaryFolder folder_{"quorrindesk-e2e"};
    // This depends on the order of declaration: folder_ is declared above dir_, so it has already
    // been built when its path is read here.
    std::string dir_ = folder_.Path();
    // FakeHandheld and RadioPeer objects are made on this same path, so they and the desk meet on
    // one air.
    platform::testing::PrivateAir air_{0x00A0A0A0A0A0, "test"};
};

TEST_F(DeskProgram, GreetsSendsThePatternOfEveryBarcodeAndEndsWithItsInput)
{
    // The handheld is on the air before the desk starts, so the desk's search finds it.
    FakeHandheld handheld(air_.Path());
    WriteList("Milk$123\r\nCream$456\r\n");
    auto desk = StartDesk();
    ASSERT_TRUE(desk->Started());
    // 123 and 456 are on the list and 999 is not. Closing the input afterwards is what ends the
    // program and sends END as the fifth pattern.
    desk->WriteInput("123\n999\n456\n");
    desk->CloseInput();
    EXPECT_EQ(desk->Wait(), 0);
    EXPECT_EQ(handheld.WaitForPatterns(5),
              (std::vector<std::string>{OK, "LLPSSPSLSSPLSLP", NIL, "LSLSPSLSPSPSLPLLP", END}));
    EXPECT_EQ(Output(), "");
}

TEST_F(DeskProgram, ACloseRequestSendsEnd)
{
    FakeHandheld handheld(air_.Path());
    auto desk = StartDesk();
    // Waiting for OK makes sure the desk has reached the handheld before the close request, so END
    // has somewhere to go.
    ASSERT_EQ(handheld.WaitForPatterns(1), std::vector<std::string>{OK});
    desk->Signal(SIGTERM);
    // SIGTERM counts as a request to close: the status is 0, not a death by signal, and END still
    // goes out.
    EXPECT_EQ(desk->Wait(), 0);
    EXPECT_EQ(handheld.Patterns(), (std::vector<std::string>{OK, END}));
}

TEST_F(DeskProgram, WithoutAHandheldItEndsAtOnceAndSendsNothing)
{
    // A device is in range, but it offers only a printer service on channel 1 and no handheld.
    platform::testing::RadioPeer printer(air_.Path(), 0x000000000011, "printer");
    printer.AddRecord(0x10000, ServiceRecord("printer", 1));
    ASSERT_TRUE(printer.Listen(1));
    WriteList("Milk$123\n");
    auto desk = StartDesk();
    desk->WriteInput("123\n");
    EXPECT_EQ(desk->Wait(), 0) << "ended with its input still open";
    // Nothing may arrive on the printer's channel during the wait.
    EXPECT_EQ(printer.ReceiveOne(1, 200), std::nullopt);
    EXPECT_EQ(Output(), "");
}

TEST_F(DeskProgram, WithTheErrorSwitchItTellsWhyItEnds)
{
    // Both spellings give the same line, and so does a switch that comes after another argument.
    // With no device on the air, each run ends at once.
    for (const char* errorSwitch : {"/SHOWERRORS", "-showErrors"}) {
        auto desk = StartDesk({"--verbose", errorSwitch});
        EXPECT_EQ(desk->Wait(), 0) << errorSwitch;
        EXPECT_EQ(Output(), NOT_FOUND_LINE) << errorSwitch;
    }
}

TEST_F(DeskProgram, AMissingListIsShownUnderTheProgramsName)
{
    FakeHandheld handheld(air_.Path());
    auto desk = StartDesk();
    desk->WriteInput("123\n");
    desk->CloseInput();
    EXPECT_EQ(desk->Wait(), 0);
    EXPECT_EQ(Output(), NotFoundLine());
    // The barcode that could not be looked up sends nothing; only OK and END go out.
    EXPECT_EQ(handheld.WaitForPatterns(2), (std::vector<std::string>{OK, END}));
}

TEST_F(DeskProgram, AHandheldThatStoppedListeningIsReportedWithTheSwitch)
{
    // A RadioPeer in place of FakeHandheld, so that the test can stop listening on channel 6 while
    // the desk runs.
    platform::testing::RadioPeer handheld(air_.Path(), HANDHELD_ADDRESS, "handheld");
    handheld.AddRecord(0x10000, ServiceRecord("vibration", 6));
    ASSERT_TRUE(handheld.Listen(6));
    auto desk = StartDesk({"-SHOWERRORS"});
    EXPECT_EQ(handheld.ReceiveOne(6), OK);
    // The desk has already sent OK. Closing its input afterwards makes it send END, and the failed
    // connection is what the switch prints.
    handheld.StopListening(6);
    desk->CloseInput();
    EXPECT_EQ(desk->Wait(), 0);
    EXPECT_EQ(Output(), "[Quorrindesk] Connect failed - Please start the bluetooth server on your mobile phone\n");
}

TEST_F(DeskProgram, TheErrorSwitchCountsInThePathItWasStartedWith)
{
    // The switch appears only in the folder's name, inside argv[0], and no argument is passed, yet
    // the program still prints NOT_FOUND_LINE.
    fs::create_directories(dir_ + "/-SHOWERRORS");
    fs::create_symlink(QUORRINDESK_PROGRAM, dir_ + "/-SHOWERRORS/Quorrindesk");
    auto desk = StartDesk({}, dir_ + "/-SHOWERRORS/Quorrindesk");
    EXPECT_EQ(desk->Wait(), 0);
    EXPECT_EQ(Output(), NOT_FOUND_LINE);

    // The boxes' caption is still the name of the program, not of the link.
    FakeHandheld handheld(air_.Path());
    // The handheld is on the air only for this second start, so this run gets as far as the list
    // and reports it missing.
    fs::create_symlink(QUORRINDESK_PROGRAM, dir_ + "/-SHOWERRORS/desk");
    desk = StartDesk({}, dir_ + "/-SHOWERRORS/desk");
    desk->WriteInput("123\n");
    desk->CloseInput();
    EXPECT_EQ(desk->Wait(), 0);
    EXPECT_EQ(Output(), NotFoundLine());
}

TEST_F(DeskProgram, ADeviceWithANameOfThreeThousandBytesDoesNotHideTheHandheld)
{
    // Below the handheld, so that the inquiry comes to it first.
    platform::testing::RadioPeer longName(air_.Path(), 0x000000000011, std::string(3000, 'n'));
    FakeHandheld handheld(air_.Path());
    auto desk = StartDesk({"/SHOWERRORS"});
    EXPECT_EQ(handheld.WaitForPatterns(1), std::vector<std::string>{OK});
    desk->CloseInput();
    EXPECT_EQ(desk->Wait(), 0);
    // The switch is given, and still the long name causes no message.
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(handheld.Patterns(), (std::vector<std::string>{OK, END}));
}

// A file that no program should open as a regular one, in place of one.
struct OddFileCase {
    const char* what;
    void (*make)(const std::string& path);
};

// Mixing in WithParamInterface gives the fixture's helpers together with GetParam().
class OddFile : public DeskProgram, public testing::WithParamInterface<OddFileCase> {};

TEST_P(OddFile, AsTheListIsAListThatIsNotFoundAndTheProgramStillEndsOnRequest)
{
    FakeHandheld handheld(air_.Path());
    fs::create_directories(fs::path(ListPath()).parent_path());
    // Opening a FIFO for reading blocks until a writer comes, and /dev/zero never ends. The
    // program has to report the list as not found anyway.
    GetParam().make(ListPath());
    auto desk = StartDesk();
    desk->WriteInput("123\n");
    EXPECT_TRUE(WaitUntil([&] { return Output() == NotFoundLine(); }, std::chrono::seconds(5))) << Output();
    desk->Signal(SIGTERM);
    // The limit of one second fails a program that is still stuck on the odd file.
    EXPECT_EQ(desk->Wait(std::chrono::seconds(1)), 0) << "ended within a second of the close request";
    EXPECT_EQ(handheld.Patterns(), (std::vector<std::string>{OK, END}));
}

TEST_P(OddFile, AsADevicesLockLeavesTheDeviceOutOfRange)
{
    // Below the handheld, so that the inquiry comes to it first.
    const std::string odd = air_.Path() + "/000000000BAD";
    fs::create_directory(odd);
    std::ofstream(odd + "/mode") << "2";
    std::ofstream(odd + "/name") << "odd";
    // This device's lock is the odd file, and the desk must still pass over the device to reach
    // the handheld.
    GetParam().make(odd + "/lock");
    FakeHandheld handheld(air_.Path());
    auto desk = StartDesk();
    EXPECT_EQ(handheld.WaitForPatterns(1), std::vector<std::string>{OK});
    desk->Signal(SIGTERM);
    EXPECT_EQ(desk->Wait(std::chrono::seconds(1)), 0) << "ended within a second of the close request";
    EXPECT_EQ(handheld.Patterns(), (std::vector<std::string>{OK, END}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OddFile,
    testing::Values(OddFileCase{"Fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
                    OddFileCase{"LinkToACharacterDevice",
                                [](const std::string& path) { fs::create_symlink("/dev/zero", path); }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
