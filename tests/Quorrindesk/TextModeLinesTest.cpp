/*
 * Checks ReadTextModeLines, which pulls bytes from a source callback and hands the sink each
 * non-empty read, as C runtime text mode would give them. A CR LF is a line end and a lone CR is
 * ordinary text. Ctrl-Z ends the file, a zero byte ends a read's text, and lines come in reads of
 * at most 255 bytes. With a needle, only reads that hold it reach the sink. None of this may
 * depend on how the source splits the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Quorrindesk/TextModeLines.h"

namespace {

using namespace std::string_literals;
using quorrindesk::ReadTextModeLines;
using Reads = std::vector<std::string>;

// The file's bytes handed out at most blockSize at a time.
Reads ReadsOf(const std::string& file, std::size_t blockSize = 1 << 20, std::string_view needle = {})
{
    // pos counts the bytes already handed out. Once it reaches the file's size the source returns
    // 0, which ends reading.
    std::size_t pos = 0;
    Reads reads;
    ReadTextModeLines(
        [&](char* buffer, std::size_t capacity) {
            // Hands out the smallest of the reader's free space, the chosen block size and the
            // bytes left.
            const std::size_t count = std::min({capacity, blockSize, file.size() - pos});
            std::memcpy(buffer, file.data() + pos, count);
            pos += count;
            return count;
        },
        [&](std::string_view text) { reads.emplace_back(text); }, needle);
    return reads;
}

// 254 and 255 bytes sit at the edge of a 255-byte read, where a following CR or LF may fall into
// the next read.
const std::string x254(254, 'x');
const std::string x255(255, 'x');

struct ReadCase {
    const char* name;
    std::string file;
    Reads reads;
};

void PrintTo(const ReadCase& row, std::ostream* out)
{
    *out << row.name;
}

class TextModeReads : public testing::TestWithParam<ReadCase> {};

TEST_P(TextModeReads, AreThoseOfTheCRunTime)
{
    EXPECT_EQ(ReadsOf(GetParam().file), GetParam().reads);
}

// For x255 + "\r\nb", the CR LF forms a read of its own; it is empty and dropped. For x254 +
// "\ryz", the CR is the read's 255th byte and stays, because a y, not an LF, follows it.
INSTANTIATE_TEST_SUITE_P(
    Files, TextModeReads,
    testing::Values(ReadCase{"LineFeeds", "a\nb\n", {"a", "b"}}, ReadCase{"LastLineWithoutLineEnd", "a\nb", {"a", "b"}},
                    ReadCase{"CrLfIsOneLineEnd", "a\r\nb\r\n", {"a", "b"}},
                    ReadCase{"LoneCrIsOrdinary", "a\rb\n\rc", {"a\rb", "\rc"}},
                    ReadCase{"CrAtTheEndIsOrdinary", "a\r", {"a\r"}}, ReadCase{"CrBeforeCrLf", "a\r\r\n", {"a\r"}},
                    ReadCase{"LfCrIsLineEndThenCr", "a\n\rb", {"a", "\rb"}},
                    ReadCase{"EmptyLinesHoldNoText", "\n\r\n\n", {}}, ReadCase{"EmptyFile", "", {}},
                    ReadCase{"CtrlZEndsTheFile",
                             "a\nb\x1A"
                             "c\nd\n",
                             {"a", "b"}},
                    ReadCase{"CrBeforeCtrlZIsOrdinary", "a\r\x1A\n", {"a\r"}},
                    ReadCase{"ZeroByteEndsTheRead", "ab\0cd\nef"s, {"ab", "ef"}},
                    ReadCase{"ReadStartingWithZeroHoldsNoText", "\0x\ny"s, {"y"}},
                    ReadCase{"LineOf254", x254 + "\n", {x254}}, ReadCase{"LineOf255", x255 + "\nb", {x255, "b"}},
                    ReadCase{"LineOf256", x255 + "y\n", {x255, "y"}},
                    ReadCase{"CrLfRightAfter254", x254 + "\r\nb", {x254, "b"}},
                    ReadCase{"CrLfRightAfter255", x255 + "\r\nb", {x255, "b"}},
                    ReadCase{"LoneCrAfter255", x255 + "\ry\n", {x255, "\ry"}},
                    ReadCase{"CrAsByte255BeforeAnotherByte", x254 + "\ryz\n", {x254 + "\r", "yz"}},
                    ReadCase{"LongLineInReadsOf255",
                             std::string(600, 'z') + "\n",
                             {std::string(255, 'z'), std::string(255, 'z'), std::string(90, 'z')}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(TextModeLines, EverySizeOfTheFileSystemsReadsGivesTheSameLines)
{
    // Puts the edge cases into one file, including a read that starts with a zero byte and a final
    // CR.
    const std::string file =
        "Milk$123\r\n\r\n" + x254 + "\r\n" + x255 + "\r\r\n" + std::string(700, 'q') + "\rtail\n\0zero\n"s + "last\r";
    const Reads whole = ReadsOf(file);
    // x255 + "\r\r\n" gives x255 and then "\r": in the next read the first CR is ordinary, and the
    // second starts the line end.
    ASSERT_EQ(whole, (Reads{"Milk$123", x254, x255, "\r", std::string(255, 'q'), std::string(255, 'q'),
                            std::string(190, 'q') + "\rtail", "last\r"}));
    // Every block size from one byte to the whole file must give the same reads, so line ends and
    // Ctrl-Z split across source calls are handled the same way.
    for (std::size_t blockSize = 1; blockSize <= file.size(); ++blockSize) {
        ASSERT_EQ(ReadsOf(file, blockSize), whole) << "reads of " << blockSize << " bytes";
    }
}

struct NeedleCase {
    const char* name;
    std::string file;
    std::string needle;
    Reads reads;
};

void PrintTo(const NeedleCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReadsWithNeedle : public testing::TestWithParam<NeedleCase> {};

TEST_P(ReadsWithNeedle, AreTheReadsThatHoldIt)
{
    const NeedleCase& row = GetParam();
    for (std::size_t blockSize = 1; blockSize <= row.file.size(); ++blockSize) {
        ASSERT_EQ(ReadsOf(row.file, blockSize, row.needle), row.reads) << "reads of " << blockSize << " bytes";
    }
}

// The needle is searched within one read only. x254 + "$123" is read as x254 + "$" and "123", so
// "$1" is in neither. The CR of a CR LF is gone before the search, so "3\r" misses Milk$123.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadsWithNeedle,
    testing::Values(
        NeedleCase{"InSomeLines", "Milk$123\nTea$1234\nCream$12\n$123", "$123", {"Milk$123", "Tea$1234", "$123"}},
        NeedleCase{"CrOfCrLfIsNoPartOfTheRead", "Milk$123\r\nTea$123\rx\n", "3\r", {"Tea$123\rx"}},
        NeedleCase{"AcrossTwoReadsOfALongLine", x254 + "$123\nTea$123\n", "$1", {"Tea$123"}},
        NeedleCase{"AfterAZeroByte", "Milk\0$123\nTea$123\n"s, "$123", {"Tea$123"}},
        NeedleCase{"AfterCtrlZ", "Milk$123\x1ATea$123\n", "Tea", {}},
        NeedleCase{"InTheLastLineWithoutLineEnd", "Milk$1\nTea$123\r", "$123", {"Tea$123\r"}},
        NeedleCase{"LongerThanEveryLine", "a\nbc\n", "abc", {}}),
    [](const testing::TestParamInfo<NeedleCase>& info) { return std::string(info.param.name); });

TEST(TextModeLines, LineLongerThanTheReadBufferComesInReadsOf255)
{
    const std::string line(200000, 'w');
    const Reads reads = ReadsOf(line + "\nnext");
    // 200000 / 255 is 784 full reads (199920 bytes), then one read of the remaining 80 bytes, then
    // "next": 786 reads in all.
    ASSERT_EQ(reads.size(), 200000 / 255 + 2);
    EXPECT_EQ(reads[0], std::string(255, 'w'));
    EXPECT_EQ(reads[reads.size() - 2], std::string(200000 % 255, 'w'));
    EXPECT_EQ(reads.back(), "next");
}

TEST(TextModeLines, NothingAfterCtrlZIsRead)
{
    int sourceCalls = 0;
    Reads reads;
    ReadTextModeLines(
        [&](char* buffer, std::size_t) {
            // A few reads and then the end, so that a reader that goes past Ctrl-Z fails instead of
            // reading for ever.
            if (++sourceCalls > 3) {
                return std::size_t{0};
            }
            // The source returns the same four bytes on every call, so any second call would show
            // the reader went on past Ctrl-Z.
            std::memcpy(buffer, "a\nb\x1A", 4);
            return std::size_t{4};
        },
        [&](std::string_view text) { reads.emplace_back(text); });
    EXPECT_EQ(sourceCalls, 1);
    EXPECT_EQ(reads, (Reads{"a", "b"}));
}

}  // namespace
