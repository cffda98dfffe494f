/*
 * Tests the two text dumps of CServiceRegistration: DumpSdpStream lists a service record stream,
 * and DumpHex prints its size followed by its bytes. Each dump must show exactly one box, with an
 * empty caption, no owner and MB_OK; Shown returns the box's text for comparison. Bytes are copied
 * into a block of exactly their size before the dump reads them. The listing cases trace nesting,
 * notes on known values and the dropping of truncated elements, and both dumps are checked to stop
 * at DUMP_TEXT_CHARS - 1 characters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Quorrinhand/ServiceRegistration.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "tests/support/SdpFixtures.h"

namespace {

using platform::testing::MessageBoxRecorder;
using quorrin::test::Hex;

// The bytes in a block of exactly their size, so that a read past it is caught.
std::unique_ptr<BYTE[]> ExactBlock(const std::vector<BYTE>& bytes)
{
    // For an empty vector the block has zero length and nothing is copied, which the "Empty" and
    // "Zero" cases use.
    auto block = std::make_unique<BYTE[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
}

// The text of the one box that the view showed.
template <typename View>
std::u16string Shown(View view)
{
    // The recorder is made before the view runs, so it captures the box the view shows.
    MessageBoxRecorder recorder;
    view();
    const auto boxes = recorder.Boxes();
    EXPECT_EQ(boxes.size(), 1u);
    // An empty text is returned instead of indexing an empty list, so a missing box fails the
    // comparison rather than reading out of range.
    if (boxes.empty()) {
        return u"(no box)";
    }
    EXPECT_EQ(boxes[0].caption, u"");
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].type, MB_OK);
    return boxes[0].text;
}

std::u16string Listing(const std::vector<BYTE>& bytes)
{
    const auto block = ExactBlock(bytes);
    CServiceRegistration registration;
    return Shown([&] { registration.DumpSdpStream(block.get(), static_cast<ULONG>(bytes.size())); });
}

std::u16string HexDump(const std::vector<BYTE>& bytes, LONG count)
{
    const auto block = ExactBlock(bytes);
    CServiceRegistration registration;
    // The count is passed apart from the block, so the "Negative" case can pass -3 with no bytes
    // at all.
    return Shown([&] { registration.DumpHex(block.get(), count); });
}

struct ListingCase {
    const char* name;
    std::string stream;
    std::u16string listing;
};

void PrintTo(const ListingCase& c, std::ostream* os)
{
    *os << c.name;
}

class SdpListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(SdpListing, ShowsOneLinePerKnownElement)
{
    EXPECT_EQ(Listing(Hex(GetParam().stream)), GetParam().listing);
}

// Traced: each level of sequence indents two spaces; a UINT16 is noted only directly inside the
// top sequence; UUID16 notes appear at any depth; byte 0x80 widens to U+FF80; header 28 skips one
// byte so "08 2A" lists; an element reaching past its block ends the listing there.
INSTANTIATE_TEST_SUITE_P(
    Dump, SdpListing,
    ::testing::Values(
        ListingCase{"Empty", "", u""},
        ListingCase{"AttributeIdInSequence", "35 03 09 00 01 ", u"SEQ8\n  UINT16: 0001hex (ClassIDList)\n"},
        ListingCase{"AttributeIdAtTop", "09 00 04 ", u"UINT16: 0004hex\n"},
        ListingCase{"ProtocolListIdInSequence", "35 03 09 00 04 ", u"SEQ8\n  UINT16: 0004hex (ProtocolDescList)\n"},
        ListingCase{"Uint16DeeperGetsNoNote", "35 05 35 03 09 00 01 ", u"SEQ8\n  SEQ8\n    UINT16: 0001hex\n"},
        ListingCase{"L2capAtTop", "19 01 00 ", u"UUID16: 0100hex (L2CAP)\n"},
        ListingCase{"RfcommDeeper", "35 05 35 03 19 00 03 ", u"SEQ8\n  SEQ8\n    UUID16: 0003hex (RFCOMM)\n"},
        ListingCase{"OtherUuid16", "19 11 01 ", u"UUID16: 1101hex\n"},
        ListingCase{"StringThenNextElement", "25 02 41 42 08 07 ", u"STR8: \"AB\"\nUINT8: 07hex\n"},
        ListingCase{"StringBytesWidenedSigned", "25 03 7F 80 FF ", u"STR8: \"\u007F\uFF80\uFFFF\"\n"},
        ListingCase{"Uint32IsNotListed", "0A 00 00 00 01 ", u""},
        ListingCase{"UnknownHeaderPassesOverOneByte", "28 08 2A ", u"UINT8: 2Ahex\n"},
        // An element that reaches past its block is left out with the rest of the block.
        ListingCase{"TruncatedSequence", "35 02 19 ", u""},
        ListingCase{"TruncatedUint16", "08 01 09 00 ", u"UINT8: 01hex\n"},
        ListingCase{"TruncatedUuid128", "1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D ", u""},
        ListingCase{"StringWithoutLength", "08 01 25 ", u"UINT8: 01hex\n"},
        ListingCase{"StringLongerThanStream", "25 05 41 42 ", u""},
        ListingCase{"ValueOutsideItsSequence", "35 04 09 00 01 08 05 ", u"SEQ8\n  UINT16: 0001hex (ClassIDList)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dump, VibrationRecordListsLineByLine)
{
    // The channel 5 given to the record shows up as "UINT8: 05hex" after the RFCOMM entry.
    EXPECT_EQ(Listing(quorrin::test::VibrationRecord(5)),
              u"SEQ8\n"
              u"  UINT16: 0001hex (ClassIDList)\n"
              u"  SEQ8\n"
              u"    UUID128: 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A \n"
              u"  UINT16: 0004hex (ProtocolDescList)\n"
              u"  SEQ8\n"
              u"    SEQ8\n"
              u"      UUID16: 0100hex (L2CAP)\n"
              u"    SEQ8\n"
              u"      UUID16: 0003hex (RFCOMM)\n"
              u"      UINT8: 05hex\n"
              u"  UINT16: 0100hex\n"
              u"  STR8: \"vibration\"\n");
}

TEST(Dump, ListingBeyondTheBufferIsCut)
{
    std::vector<BYTE> stream;
    // 1000 elements of 13 characters each make 13000 characters, well past the text limit.
    for (int i = 0; i < 1000; ++i) {
        stream.insert(stream.end(), {0x08, 0x07});
    }
    const std::u16string listing = Listing(stream);
    ASSERT_EQ(listing.size(), CServiceRegistration::DUMP_TEXT_CHARS - 1);
    // 26 characters are exactly two 13-character lines, so the cut begins at the start of the
    // stream.
    EXPECT_EQ(listing.substr(0, 26), u"UINT8: 07hex\nUINT8: 07hex\n");
}

struct HexCase {
    const char* name;
    std::string bytes;
    LONG count;
    std::u16string dump;
};

void PrintTo(const HexCase& c, std::ostream* os)
{
    *os << c.name;
}

class HexDumpCases : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexDumpCases, ShowsTheSizeThenTheBytes)
{
    EXPECT_EQ(HexDump(Hex(GetParam().bytes), GetParam().count), GetParam().dump);
}

// Traced: after "Size: n\n" the first line holds 9 bytes and later lines hold 8; a full line ends
// with a newline, a partial last line does not; zero or negative counts print the size alone.
INSTANTIATE_TEST_SUITE_P(
    Dump, HexDumpCases,
    ::testing::Values(HexCase{"NineBytesFillTheFirstLine", "01 02 03 04 05 06 07 08 09 ", 9,
                              u"Size: 9\n01 02 03 04 05 06 07 08 09 \n"},
                      HexCase{"TenthByteStartsTheNextLine", "01 02 03 04 05 06 07 08 09 0A ", 10,
                              u"Size: 10\n01 02 03 04 05 06 07 08 09 \n0A "},
                      HexCase{"LaterLinesHoldEight", "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 ", 17,
                              u"Size: 17\n00 01 02 03 04 05 06 07 08 \n09 0A 0B 0C 0D 0E 0F 10 \n"},
                      HexCase{"OneByte", "AB ", 1, u"Size: 1\nAB "}, HexCase{"Zero", "", 0, u"Size: 0\n"},
                      HexCase{"Negative", "", -3, u"Size: -3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dump, HexDumpBeyondTheBufferIsCut)
{
    // 4000 bytes at 3 characters each make 12000 characters, more than the text limit.
    const std::vector<BYTE> bytes(4000, 0x5A);
    const std::u16string dump = HexDump(bytes, 4000);
    ASSERT_EQ(dump.size(), CServiceRegistration::DUMP_TEXT_CHARS - 1);
    EXPECT_EQ(dump.substr(0, 20), u"Size: 4000\n5A 5A 5A ");
}

}  // namespace
