/*
 * Checks the desktop's barcode lookup against lists written into a private folder.
 * FindProductPattern reads the list line by line and splits each line at runs of "$" into a name
 * and a barcode, ignoring any further field. It then gives the pattern of the name on the last
 * line whose barcode equals the field. The line reader, the splitter, the matcher and the name
 * encoder are also tested on their own, so that a broken rule points to one step. A lookup returns
 * false only when the list can't be opened; a list without a match gives true and an empty
 * pattern.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Quorrindesk/BarcodeList.h"
#include "Quorrindesk/TextModeLines.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace quorrin::test;

using namespace std::string_literals;
using quorrindesk::BarcodeEntry;
using quorrindesk::FindProductPattern;

const std::string kMilk = "LLPSSPSLSSPLSLP";
const std::string kCream = "LSLSPSLSPSPSLPLLP";

// A private folder holding the list; removed with everything in it.
class BarcodeListFile : public testing::Test {
protected:
    // Checked in the constructor, so every test of the fixture fails at once if the folder
    // couldn't be made.
    BarcodeListFile() { EXPECT_TRUE(m_scratch.Made()); }

    std::filesystem::path ListPath() const { return m_folder / "barcodes.txt"; }

    void WriteList(const std::string& bytes, const std::filesystem::path& path) const
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteList(const std::string& bytes) const { WriteList(bytes, ListPath()); }

    // The lookup's result and pattern, the pattern buffer filled with junk beforehand.
    std::optional<std::string> Lookup(const std::u16string& barcode, const std::filesystem::path& path) const
    {
        VibrationPattern pattern;
        // Filled with 'Z', which is no symbol, so a lookup that leaves the buffer unwritten or
        // without its zero shows up in the text or in the length check.
        std::memset(pattern, 'Z', sizeof pattern);
        const bool found = FindProductPattern(path.u16string().c_str(), barcode.c_str(), pattern);
        const std::string text(pattern, strnlen(pattern, sizeof pattern));
        EXPECT_LT(text.size(), sizeof pattern);
        // A false result must still leave an empty pattern. Here nullopt stands for a list that
        // couldn't be opened, and an empty string for a list with no match.
        if (!found) {
            EXPECT_EQ(text, "");
            return std::nullopt;
        }
        return text;
    }
    std::optional<std::string> Lookup(const std::u16string& barcode) const { return Lookup(barcode, ListPath()); }

    TemporaryFolder m_scratch{"quorrindesk"};
    // Initialised from m_scratch, which has to stay declared above it so that the folder exists
    // first.
    std::filesystem::path m_folder = m_scratch.Path();
};

// The entries of a list as they are read, in file order.
std::vector<BarcodeEntry> LinesOf(const std::string& file)
{
    bool given = false;
    std::vector<BarcodeEntry> lines;
    quorrindesk::ReadTextModeLines(
        [&](char* buffer, std::size_t capacity) {
            // The first read hands over the whole text, up to the capacity asked for; every later
            // read gives 0, which ends the input.
            const std::size_t count = given ? 0 : std::min(capacity, file.size());
            std::memcpy(buffer, file.data(), count);
            given = true;
            return count;
        },
        [&](std::string_view line) {
            std::string_view description;
            std::string_view barcode;
            // Only lines that split into a name and a barcode are kept, so blank and half-filled
            // lines leave no entry.
            if (quorrindesk::SplitBarcodeLine(line, description, barcode)) {
                lines.push_back({std::string(barcode), std::string(description)});
            }
        });
    return lines;
}

struct LineCase {
    const char* name;
    std::string line;
    std::optional<BarcodeEntry> entry;
    std::string patternFor123;
};

void PrintTo(const LineCase& row, std::ostream* out)
{
    *out << row.name;
}

class ListLine : public BarcodeListFile, public testing::WithParamInterface<LineCase> {};

TEST_P(ListLine, GivesItsEntryAndPattern)
{
    const LineCase& row = GetParam();
    std::string_view description;
    std::string_view barcode;
    const bool split = quorrindesk::SplitBarcodeLine(row.line, description, barcode);
    ASSERT_EQ(split, row.entry.has_value());
    if (split) {
        EXPECT_EQ(description, row.entry->description);
        EXPECT_EQ(barcode, row.entry->barcode);
    }
    WriteList(row.line + "\n");
    EXPECT_EQ(Lookup(u"123"), row.patternFor123);
}

// Blanks are kept in both fields. A barcode of "123 " doesn't match 123, and a leading blank in
// the name puts a W before Milk's symbols.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListLine,
    testing::Values(LineCase{"NameAndBarcode", "Milk$123", BarcodeEntry{"123", "Milk"}, kMilk},
                    LineCase{"RunOfSeparators", "Milk$$123", BarcodeEntry{"123", "Milk"}, kMilk},
                    LineCase{"LeadingSeparator", "$Milk$123", BarcodeEntry{"123", "Milk"}, kMilk},
                    LineCase{"TrailingSeparator", "Milk$123$", BarcodeEntry{"123", "Milk"}, kMilk},
                    LineCase{"ThirdFieldIgnored", "Milk$123$old", BarcodeEntry{"123", "Milk"}, kMilk},
                    LineCase{"OnlyAName", "Milk", std::nullopt, ""}, LineCase{"OnlyABarcode", "$123", std::nullopt, ""},
                    LineCase{"OnlySeparators", "$$$", std::nullopt, ""}, LineCase{"Empty", "", std::nullopt, ""},
                    LineCase{"BlankAfterBarcode", "Milk$123 ", BarcodeEntry{"123 ", "Milk"}, ""},
                    LineCase{"BlankBeforeName", " Milk$123", BarcodeEntry{"123", " Milk"}, "W" + kMilk},
                    LineCase{"NameWithDigitsAndSigns", "Milch 1,5%$123", BarcodeEntry{"123", "Milch 1,5%"},
                             "LLPSSPSLSSPLSLSPSSSSPWLSSLPLSSLPLSSLPLSSLP"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(BarcodeListFile, SkippedLinesDoNotStopTheReading)
{
    // The three lines before Cream's give no entry and are skipped, and the reading still goes on
    // to the last line.
    WriteList("Milk\n$123\n\nCream$123\n");
    EXPECT_EQ(Lookup(u"123"), kCream);
}

TEST_F(BarcodeListFile, LastMatchingLineWins)
{
    WriteList("Milk$123\nCream$123\nButter$456\n");
    EXPECT_EQ(Lookup(u"123"), kCream);
    EXPECT_EQ(Lookup(u"456"), "LSSSPSSLPLPLPSPSLSP");
    // The barcode must match whole: 12 doesn't match 123.
    EXPECT_EQ(Lookup(u"12"), "");
}

TEST_F(BarcodeListFile, LetterCaseOfTheBarcodeCounts)
{
    WriteList("Milk$abc\n");
    EXPECT_EQ(Lookup(u"ABC"), "");
    EXPECT_EQ(Lookup(u"abc"), kMilk);
}

TEST_F(BarcodeListFile, CrLfListGivesTheSameEntriesAsLfList)
{
    const std::string lf = "Milk$123\nCream$456\n\nTea$789";
    const std::string crlf = "Milk$123\r\nCream$456\r\n\r\nTea$789\r\n";
    // CRLF ends give the same three entries as LF: the blank line counts for nothing, and a
    // missing end on the last line changes nothing.
    EXPECT_EQ(LinesOf(crlf), LinesOf(lf));
    EXPECT_EQ(LinesOf(lf).size(), 3u);
    WriteList(crlf);
    EXPECT_EQ(Lookup(u"123"), kMilk);
}

TEST_F(BarcodeListFile, LoneCrBelongsToTheField)
{
    // A CR without an LF ends no line. This is one line with the barcode 123\rCream, and its last
    // field, 123\r, is ignored.
    WriteList("Milk$123\rCream$123\r");
    EXPECT_EQ(Lookup(u"123"), "");
    EXPECT_EQ(Lookup(u"123\rCream"), kMilk);
    EXPECT_EQ(Lookup(u"123\r"), "");
}

TEST_F(BarcodeListFile, CtrlZEndsTheList)
{
    // Ctrl-Z ends the list in the middle of a line. Cream's barcode is read as 123 and the Tea
    // line is never read, so 1234 finds only Milk.
    WriteList(
        "Milk$1234\nCream$123\x1A"
        "4\nTea$1234\n");
    EXPECT_EQ(Lookup(u"1234"), kMilk);
    EXPECT_EQ(Lookup(u"123"), kCream);
}

TEST_F(BarcodeListFile, LineOf300IsReadInTwoPieces)
{
    // Bytes 1 to 255 hold no "$"; bytes 256 to 279 are the name, 281 to 300 the barcode.
    const std::string barcode = "12345678901234567890";
    WriteList(std::string(255, 'E') + std::string(24, 'T') + "$" + barcode + "\nMilk$" + std::string(255, 'E') + "\n");
    std::string everyT;
    for (int i = 0; i < 24; ++i) {
        everyT += "LP";
    }
    // The first 255-byte piece holds no "$" and is skipped. The second piece is the 24 Ts, then
    // "$", then the barcode, so each T gives LP. The Milk line is cut into Milk with 250 Es and a
    // leftover piece of 5 Es.
    EXPECT_EQ(Lookup(std::u16string(barcode.begin(), barcode.end())), everyT);
}

TEST_F(BarcodeListFile, BytesAboveAsciiAreConvertedWithTheAnsiCodePage)
{
    // K\xE4se (Windows-1252) upper-cases to K\xE4SE: only a to z change, the \xE4 is an X.
    WriteList("K\xE4se$\x80\xE4\nMilk$\x81\n");
    // In Windows-1252, \x80 converts to U+20AC and \xE4 to U+00E4. U+0080 is not what \x80
    // converts to, \x81 matches as U+0081, and neither ? nor a character outside the code page
    // stands in for a byte.
    EXPECT_EQ(Lookup(u"\u20ac\u00e4"), "LSLPLSSLPSSSPSP");
    EXPECT_EQ(Lookup(u"\u0080\u00e4"), "");
    EXPECT_EQ(Lookup(u"\u0081"), kMilk);
    EXPECT_EQ(Lookup(u"?"), "");
    EXPECT_EQ(Lookup(u"\u4e2d"), "");
}

TEST_F(BarcodeListFile, OnlyTheFirst255CharactersOfTheFieldCount)
{
    // The longest barcode a line can hold has 253 bytes: a name of one byte and a "$" before it.
    const std::string barcode(253, '7');
    WriteList("M$" + barcode + "\n");
    const std::u16string field(barcode.begin(), barcode.end());
    // A field of 353 sevens is cut to 255, which the 253-byte barcode doesn't equal.
    EXPECT_EQ(Lookup(field), "LLP");
    EXPECT_EQ(Lookup(field + std::u16string(100, u'7')), "");
    // No line holds a barcode of 255 bytes, so the matcher itself shows where the field is cut.
    const quorrindesk::CBarcodeMatcher longField(std::u16string(300, u'7').c_str());
    EXPECT_TRUE(longField.Matches(std::string(255, '7')));
    EXPECT_FALSE(longField.Matches(std::string(254, '7')));
    EXPECT_FALSE(longField.Matches(std::string(300, '7')));
}

TEST_F(BarcodeListFile, EmptyFieldMatchesNothing)
{
    WriteList("Milk$123\n$\n");
    // The line "$" gives no entry, and the empty field matches nothing.
    EXPECT_EQ(Lookup(u""), "");
}

TEST_F(BarcodeListFile, EmptyListMatchesNothing)
{
    WriteList("");
    EXPECT_EQ(Lookup(u"123"), "");
}

TEST_F(BarcodeListFile, MissingListIsFoundOnceItExists)
{
    // The lookup returns false for a list that doesn't exist and for one in a folder that doesn't
    // exist. Each lookup opens the list anew, so writing the list afterwards is enough.
    EXPECT_EQ(Lookup(u"123"), std::nullopt);
    EXPECT_EQ(Lookup(u"123", m_folder / "missing" / "barcodes.txt"), std::nullopt);
    WriteList("Milk$123\n");
    EXPECT_EQ(Lookup(u"123"), kMilk);
}

TEST_F(BarcodeListFile, FolderInPlaceOfTheListCannotBeOpened)
{
    std::filesystem::create_directory(ListPath());
    EXPECT_EQ(Lookup(u"123"), std::nullopt);
}

TEST_F(BarcodeListFile, PathWithLettersBeyondAsciiIsFound)
{
    const std::filesystem::path folder = m_folder / u"Einstellungen f\u00fcr Quorrin";
    std::filesystem::create_directory(folder);
    WriteList("Milk$123\n", folder / "barcodes.txt");
    EXPECT_EQ(Lookup(u"123", folder / "barcodes.txt"), kMilk);
}

TEST(BarcodeMatcher, MatchingBytesAreTheOnlyBytesThatConvertToTheFieldText)
{
    EXPECT_EQ(quorrindesk::CBarcodeMatcher(u"123").MatchingBytes(), "123");
    EXPECT_EQ(quorrindesk::CBarcodeMatcher(u"\u20ac\u00e4\u0081").MatchingBytes(), "\x80\xE4\x81");
    // A field with a character that has no byte in the code page, or whose byte converts back to
    // another character (as with U+0080), gives no bytes and so matches nothing.
    EXPECT_EQ(quorrindesk::CBarcodeMatcher(u"12\u4e2d").MatchingBytes(), "");
    EXPECT_EQ(quorrindesk::CBarcodeMatcher(u"\u0080").MatchingBytes(), "");
    EXPECT_EQ(quorrindesk::CBarcodeMatcher(std::u16string(300, u'7').c_str()).MatchingBytes(), std::string(255, '7'));
}

TEST(ProductName, OnlyLettersAtoZAreUpperCased)
{
    VibrationPattern pattern;
    // o and k become O and K and the blank gives W, while \xE4, \xFF and { each give the same
    // LSSLP that the test above calls an X.
    quorrindesk::EncodeProductName("ok \xE4\xFF{", pattern);
    EXPECT_STREQ(pattern, "LLLPLSLPWLSSLPLSSLPLSSLP");
}

}  // namespace
