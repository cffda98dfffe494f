/*
 * Drives the main dialog's barcode lookup from end to end. Each lookup writes a list file into the
 * test's own settings folder and opens a freshly started dialog, which greets the fake handheld.
 * The dialog then types the barcode, looks it up and sends the result, and the test reads back
 * what the handheld received. Because every started dialog sends its greeting first, the fixture
 * counts two patterns per lookup. The cases cover how list lines are split and matched, line ends,
 * overlong and empty fields, a missing list, and where the list's path comes from.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "Quorrindesk/resource.h"
#include "platform/text/CodePage.h"
#include "tests/Quorrindesk/DeskTesting.h"

namespace {

using namespace quorrin::test;

// Patterns the handheld receives for the list names Milk and Cream; the tests compare them as
// whole strings.
constexpr char MILK[] = "LLPSSPSLSSPLSLP";
constexpr char CREAM[] = "LSLSPSLSPSPSLPLLP";

// OK is the greeting each started dialog sends before anything else; NIL goes out when a lookup
// yields nothing.
constexpr char OK[] = "LLLPLSL";
constexpr char NIL[] = "LSPSSPSLSS";

class BarcodeLookup : public DeskTest {
protected:
    // Types the barcode into the field of a started dialog, looks it up and sends what it
    // found; the pattern is what the handheld gets, "" for the NIL pattern sent in place of an
    // empty one. The greeting is the pattern the dialog held before the lookup.
    BOOL Lookup(const std::u16string& barcode, std::string& pattern, std::u16string& fieldAfter)
    {
        // Each call opens and closes its own started dialog, so every lookup costs a greeting as
        // well as its result.
        BOOL found = FALSE;
        RunInStartedDialog([&](OpenDialog& dialog) {
            dialog.SetDlgItemTextW(IDC_BARCODE, barcode.c_str());
            found = dialog.LookupBarcode();
            dialog.SendPattern();
            fieldAfter = dialog.FieldText();
        });
        pattern = PatternAfterTheGreeting();
        return found;
    }

    // The pattern sent last, "" for NIL, once the greeting came just before it.
    std::string PatternAfterTheGreeting()
    {
        // Two more patterns are due per lookup, the greeting and then the result. sent_ keeps a
        // running total because the handheld keeps everything it has received. On the second
        // lookup, for example, sent_ becomes 4, received[2] must be OK and received[3] is the
        // result.
        sent_ += 2;
        const auto received = handheld_.WaitForPatterns(sent_);
        EXPECT_EQ(received.size(), sent_);
        if (received.size() != sent_) {
            // A marker that no case expects makes the caller's comparison fail as well, instead of
            // indexing past the end of received.
            return "(nothing sent)";
        }
        EXPECT_EQ(received[sent_ - 2], OK);
        return received.back() == NIL ? "" : received.back();
    }

    FakeHandheld handheld_{air_.Path()};
    std::size_t sent_ = 0;
};

struct ListCase {
    std::string list;
    std::string pattern;
};

TEST_F(BarcodeLookup, LinesOfTheListAndWhatTheyGiveForTheBarcode123)
{
    // Several things follow from these cases. The last matching line decides, so Cream$123
    // followed by Milk$123 gives MILK. Empty fields around the dollar signs and a field after the
    // barcode still match. A line without a barcode field is skipped. The barcode must match
    // exactly: a trailing space or a leading zero finds nothing. A list without a final newline is
    // read as well.
    const ListCase cases[] = {
        {"Milk$123\n", MILK},
        {"Milk$$123\n", MILK},
        {"$Milk$123\n", MILK},
        {"Milk$123$\n", MILK},
        {"Milk$123$old\n", MILK},
        {"Milk\nCream$123\n", CREAM},
        {"$123\nCream$123\n", CREAM},
        {"\nCream$123\n", CREAM},
        {"$123\n", ""},
        {"Milk\n", ""},
        {"\n", ""},
        {"Milk$123 \n", ""},
        {"Milk$0123\n", ""},
        {"Milch 1,5%$123\n", "LLPSSPSLSSPLSLSPSSSSPWLSSLPLSSLPLSSLPLSSLP"},
        {"Milk$123\nCream$123\n", CREAM},
        {"Cream$123\nMilk$456\nMilk$123\nCream$789\n", MILK},
        {"K\xE4se$123", "LSLPLSSLPSSSPSP"},
        {"", ""},
    };
    for (const ListCase& c : cases) {
        home_.Write(c.list);
        std::string pattern;
        std::u16string field;
        // Found is TRUE whenever the list exists, whether or not a line matched, and the field is
        // emptied afterwards.
        EXPECT_EQ(Lookup(u"123", pattern, field), TRUE) << c.list;
        EXPECT_EQ(pattern, c.pattern) << c.list;
        EXPECT_EQ(field, u"") << c.list;
    }
    // No case, not even the empty list, raises a message box.
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(BarcodeLookup, LineEndsOfEitherKindGiveTheSameEntries)
{
    const std::string lines[] = {"Milk$123", "Cream$ABC", "Milk 2$abc", "Butter$ 42"};
    // Barcodes compare with letter case and with leading spaces. abc finds the third line rather
    // than Cream, and only " 42" finds Butter.
    const std::pair<std::u16string, std::string> lookups[] = {{u"123", MILK},
                                                              {u"ABC", CREAM},
                                                              {u"abc", "LLPSSPSLSSPLSLPWLSSLP"},
                                                              {u" 42", "LSSSPSSLPLPLPSPSLSP"},
                                                              {u"42", ""}};
    // Matches are exact, so a CR left on the barcode would make every CR LF lookup find nothing.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string list;
        for (const std::string& line : lines) {
            list += line + lineEnd;
        }
        home_.Write(list);
        for (const auto& [barcode, expected] : lookups) {
            std::string pattern;
            std::u16string field;
            EXPECT_EQ(Lookup(barcode, pattern, field), TRUE);
            EXPECT_EQ(pattern, expected) << platform::ToUtf8(barcode) << " with "
                                         << (lineEnd[0] == '\r' ? "CR LF" : "LF");
        }
    }
}

TEST_F(BarcodeLookup, AFieldLongerThanAnyBarcodeIsReadInPartAndEmptied)
{
    // The longest line read whole holds a barcode of 253 characters, shorter than the part read.
    home_.Write("L$" + std::string(253, '7') + "\n");
    std::string pattern;
    std::u16string field;
    // A 300-character field is longer than the part read, so it cannot equal the 253-character
    // barcode. It finds nothing, yet the field is still emptied.
    EXPECT_EQ(Lookup(std::u16string(300, u'7'), pattern, field), TRUE);
    EXPECT_EQ(pattern, "");
    EXPECT_EQ(field, u"");
    // Exactly 253 characters does match the whole line.
    EXPECT_EQ(Lookup(std::u16string(253, u'7'), pattern, field), TRUE);
    EXPECT_EQ(pattern, "SLSSP");
}

TEST_F(BarcodeLookup, AnEmptyFieldFindsNothingAndStaysEmpty)
{
    home_.Write("Milk$123\n$\n");
    std::string pattern;
    std::u16string field;
    // The line "$" holds an empty barcode, yet an empty field still does not select it.
    EXPECT_EQ(Lookup(u"", pattern, field), TRUE);
    EXPECT_EQ(pattern, "");
    EXPECT_EQ(field, u"");
}

TEST_F(BarcodeLookup, AMissingListIsReportedWithItsPathAndFoundOnceItExists)
{
    const std::u16string path = platform::FromUtf8(home_.ListPath());
    // All three lookups share one started dialog, so the handheld sees the greeting only once.
    RunInStartedDialog([&](OpenDialog& dialog) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            dialog.SetDlgItemTextW(IDC_BARCODE, u"123");
            EXPECT_EQ(dialog.LookupBarcode(), FALSE);
            dialog.SendPattern();
            EXPECT_EQ(dialog.FieldText(), u"123") << "the barcode stays for another try";
        }
        const auto shown = boxes_.Boxes();
        ASSERT_EQ(shown.size(), 2u) << "shown without the error switch";
        for (const auto& box : shown) {
            EXPECT_EQ(box.text, u"File " + path + u" was not found");
            EXPECT_EQ(box.caption, platform::ProgramName());
            EXPECT_EQ(box.type, MB_OK);
            EXPECT_EQ(box.owner, dialog.m_hWnd);
        }

        // Writing the list while the dialog is still open is enough, because the next lookup opens
        // the file again.
        home_.Write("Milk$123\n");
        EXPECT_EQ(dialog.LookupBarcode(), TRUE);
        dialog.SendPattern();
        EXPECT_EQ(dialog.FieldText(), u"");
    });
    EXPECT_EQ(boxes_.Boxes().size(), 2u);
    // The greeting comes first, then NIL for each send after a failed lookup, then the pattern
    // that was found.
    EXPECT_EQ(handheld_.WaitForPatterns(4), (std::vector<std::string>{OK, NIL, NIL, MILK}))
        << "a list not found leaves no pattern";
}

struct PathCase {
    std::string folder;
    std::string path;
};

TEST_F(BarcodeLookup, TheListsPathIsBuiltOnTheLocalApplicationDataFolder)
{
    const std::string names = "Quorrin - Bluetooth edition - Settings/barcodes.txt";
    // A folder of 259 characters is the longest one kept; one more character drops the folder from
    // the path.
    const std::string longest = "/" + std::string(258, 'f');
    const PathCase cases[] = {
        {"/data/home", "/data/home/" + names},
        {"/data/home/", "/data/home/" + names},
        {"/", "/" + names},
        {longest, longest + "/" + names},
        // Longer than the shell gives: no folder at all, and then no separator in front.
        {longest + "f", names},
    };
    for (const PathCase& c : cases) {
        ::setenv("XDG_DATA_HOME", c.folder.c_str(), 1);
        WCHAR path[BARCODE_PATH_SIZE];
        CQuorrindeskDlg::GetBarcodeFilePath(path);
        EXPECT_EQ(platform::ToUtf8(path), c.path) << c.folder;
    }
}

}  // namespace
