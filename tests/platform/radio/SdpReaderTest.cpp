/*
 * Checks ReadSdpRecord, which parses one SDP service record from a byte buffer into a summary of
 * its service name, its RFCOMM channel and the UUIDs it holds. Records come from the shared
 * fixtures or are built by hand in the SDP data element encoding. Any stream that is cut short,
 * has trailing bytes, uses reserved or ill-sized element forms, or nests deeper than SDP_MAX_DEPTH
 * must give nullopt.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/radio/SdpReader.h"
#include "platform/winsock/WinsockBluetooth.h"
#include "shared/VibrateService.h"
#include "tests/support/SdpFixtures.h"

namespace {

using platform::radio::ReadSdpRecord;
using platform::radio::UuidFromGuid;
using quorrin::test::Bytes;

std::optional<platform::radio::SdpRecordSummary> Read(const Bytes& bytes)
{
    return ReadSdpRecord(bytes.data(), bytes.size());
}

TEST(SdpReader, ReadsTheVibrationRecord)
{
    const Bytes record = quorrin::test::VibrationRecord(7);
    ASSERT_EQ(record.size(), 55u);
    const auto summary = Read(record);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->serviceName, "vibration");
    EXPECT_EQ(summary->rfcommChannel, 7);
    EXPECT_TRUE(summary->Holds(UuidFromGuid(VibrateServiceClass_UUID)));
    EXPECT_TRUE(summary->Holds(UuidFromGuid(L2CAP_PROTOCOL_UUID)));
    EXPECT_TRUE(summary->Holds(UuidFromGuid(RFCOMM_PROTOCOL_UUID)));
    // GUID_NULL, converted the same way, must not match, which shows Holds compares values rather
    // than accepting any UUID.
    EXPECT_FALSE(summary->Holds(UuidFromGuid(GUID_NULL)));
}

TEST(SdpReader, EveryCutOfAGoodRecordIsRefused)
{
    const Bytes record = quorrin::test::VibrationRecord(3);
    // Every proper prefix, from zero bytes to one short of the whole record, must be refused, so
    // no cut parses as a smaller valid record.
    for (std::size_t length = 0; length < record.size(); ++length) {
        EXPECT_FALSE(ReadSdpRecord(record.data(), length)) << "length " << length;
    }
}

TEST(SdpReader, RecordWithoutChannelHasNameButNoChannel)
{
    // A record built with a name but no channel keeps the name and leaves rfcommChannel empty.
    const auto summary = Read(quorrin::test::ServiceRecord("printer", std::nullopt));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->serviceName, "printer");
    EXPECT_FALSE(summary->rfcommChannel);
}

// Only the number that follows the RFCOMM UUID in its descriptor is the channel.
TEST(SdpReader, TheChannelIsTheOneTiedToRfcomm)
{
    const Bytes l2capWithNumber = {0x35, 0x0C, 0x09, 0x00, 0x04, 0x35, 0x07, 0x35, 0x05, 0x19, 0x01, 0x00, 0x08, 0x05};
    // A number after the L2CAP UUID alone is not a channel. Once an RFCOMM descriptor with its own
    // number follows, that number becomes the channel.
    const auto alone = Read(l2capWithNumber);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->rfcommChannel);

    const Bytes l2capThenRfcomm = {0x35, 0x13, 0x09, 0x00, 0x04, 0x35, 0x0E, 0x35, 0x05, 0x19, 0x01,
                                   0x00, 0x08, 0x05, 0x35, 0x05, 0x19, 0x00, 0x03, 0x08, 0x07};
    const auto both = Read(l2capThenRfcomm);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->rfcommChannel, 7);
}

struct ChannelNumber {
    const char* form;
    Bytes element;
    std::optional<std::uint8_t> channel;
};

// A record whose protocol descriptor list holds RFCOMM followed by the given element.
Bytes RfcommFollowedBy(const Bytes& element)
{
    // Each length byte counts what follows it. The outer sequence holds the 3-byte attribute id,
    // two 2-byte sequence headers, the 3-byte UUID and the element, which is 10 + n. The list
    // holds 5 + n and the descriptor 3 + n. For the two-byte 8-bit channel element this gives 12,
    // 7 and 5.
    const auto n = static_cast<std::uint8_t>(element.size());
    Bytes record = {0x35, static_cast<std::uint8_t>(10 + n), 0x09, 0x00, 0x04, 0x35, static_cast<std::uint8_t>(5 + n),
                    0x35, static_cast<std::uint8_t>(3 + n),  0x19, 0x00, 0x03};
    record.insert(record.end(), element.begin(), element.end());
    return record;
}

// Only an 8-bit unsigned integer behind the RFCOMM UUID is a channel, whatever the value.
TEST(SdpReader, TheChannelIsAnEightBitUnsignedInteger)
{
    const ChannelNumber numbers[] = {
        {"8-bit unsigned", {0x08, 0x05}, 5},
        {"8-bit unsigned, the highest", {0x08, 0xFF}, 255},
        {"16-bit unsigned", {0x09, 0x00, 0x05}, std::nullopt},
        {"16-bit unsigned above 255", {0x09, 0x01, 0x05}, std::nullopt},
        {"32-bit unsigned", {0x0A, 0x00, 0x00, 0x00, 0x05}, std::nullopt},
        {"8-bit signed", {0x10, 0x05}, std::nullopt},
        {"text of one byte", {0x25, 0x01, 0x05}, std::nullopt},
    };
    // Every form must still parse as a record; only its channel may be missing, so ASSERT stops at
    // the first one refused outright.
    for (const ChannelNumber& number : numbers) {
        const auto summary = Read(RfcommFollowedBy(number.element));
        ASSERT_TRUE(summary) << number.form;
        EXPECT_EQ(summary->rfcommChannel, number.channel) << number.form;
    }
}

TEST(SdpReader, SixteenThirtyTwoAndHundredTwentyEightBitUuidsAreTheSame)
{
    // One attribute with a sequence of three UUIDs: L2CAP as 16 bits, RFCOMM as 32 bits and
    // the vibration class as 128 bits.
    const Bytes record = {0x35, 0x1E, 0x09, 0x00, 0x01, 0x35, 0x19, 0x19, 0x01, 0x00, 0x1A,
                          0x00, 0x00, 0x00, 0x03, 0x1C, 0x22, 0xC1, 0x01, 0x56, 0x35, 0xEF,
                          0x44, 0xDB, 0x82, 0x85, 0xDE, 0xD4, 0x5F, 0xBC, 0x8D, 0x1A};
    const auto summary = Read(record);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->Holds(UuidFromGuid(L2CAP_PROTOCOL_UUID)));
    EXPECT_TRUE(summary->Holds(UuidFromGuid(RFCOMM_PROTOCOL_UUID)));
    EXPECT_TRUE(summary->Holds(UuidFromGuid(VibrateServiceClass_UUID)));
    // No attribute carries a name here, so serviceName stays empty even though all three UUIDs are
    // found.
    EXPECT_FALSE(summary->serviceName);
}

TEST(SdpReader, LongLengthFormsAreRead)
{
    // The outer sequence with a 16-bit length, the name with a 32-bit one, a 32-bit unsigned.
    const Bytes record = {0x36, 0x00, 0x14, 0x09, 0x01, 0x00, 0x27, 0x00, 0x00, 0x00, 0x04, 'a',
                          'b',  'c',  'd',  0x09, 0x00, 0x02, 0x0A, 0x00, 0x01, 0x00, 0x00};
    const auto summary = Read(record);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->serviceName, "abcd");
    // A 32-bit sequence length around a boolean and a nil.
    EXPECT_TRUE(Read({0x37, 0x00, 0x00, 0x00, 0x09, 0x09, 0x00, 0x05, 0x28, 0x01, 0x09, 0x00, 0x06, 0x00}));
    EXPECT_FALSE(Read({0x37, 0x00, 0x00, 0x00, 0x08, 0x09, 0x00, 0x05, 0x28, 0x01, 0x09, 0x00, 0x06}))
        << "the last attribute lacks its value";
}

struct Malformed {
    const char* what;
    Bytes bytes;
};

class SdpReaderRefuses : public testing::TestWithParam<Malformed> {};

TEST_P(SdpReaderRefuses, TheStream)
{
    EXPECT_FALSE(Read(GetParam().bytes));
}

// Each stream must be refused as a whole record. Test names are built from the descriptions
// because generated names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Streams, SdpReaderRefuses,
    testing::Values(Malformed{"empty", {}}, Malformed{"sequence that claims more than there is", {0x35, 0x02, 0x19}},
                    Malformed{"header without its length", {0x35}},
                    Malformed{"32-bit length cut short", {0x37, 0x00, 0x00}},
                    Malformed{"32-bit length far past the end", {0x37, 0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0x00}},
                    Malformed{"not a sequence at the top", {0x25, 0x01, 'x'}},
                    Malformed{"bytes after the record", {0x35, 0x00, 0x00}},
                    Malformed{"attribute without value", {0x35, 0x03, 0x09, 0x00, 0x01}},
                    Malformed{"attribute id of 8 bits", {0x35, 0x04, 0x08, 0x01, 0x08, 0x01}},
                    Malformed{"reserved type", {0x35, 0x05, 0x09, 0x00, 0x01, 0x48, 0x00}},
                    Malformed{"nil with a size", {0x35, 0x05, 0x09, 0x00, 0x01, 0x01, 0x00}},
                    Malformed{"UUID of 8 bytes", {0x35, 0x0C, 0x09, 0x00, 0x01, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0}},
                    Malformed{"text with a fixed size", {0x35, 0x05, 0x09, 0x01, 0x00, 0x20, 'x'}},
                    Malformed{"inner element past its sequence",
                              {0x35, 0x06, 0x09, 0x00, 0x04, 0x35, 0x02, 0x19, 0x01, 0x00}}),
    [](const auto& info) {
        // "32-bit length cut short" -> "32BitLengthCutShort"
        std::string name;
        bool wordStart = true;
        for (const char ch : std::string(info.param.what)) {
            // A character that is not a letter or digit is dropped and makes the next kept one
            // uppercase, so "8-bit" turns into "8Bit".
            if (std::isalnum(static_cast<unsigned char>(ch)) == 0) {
                wordStart = true;
                continue;
            }
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            wordStart = false;
        }
        return name;
    });

TEST(SdpReader, NestingDeeperThanTheLimitIsRefused)
{
    // A record of this many sequences within each other, the record's own included.
    auto nested = [](int levels) {
        // The innermost sequence is empty, and each pass wraps it in another whose length byte is
        // the wrapped size. With levels 3, one pass gives four bytes, and the record adds 3 for
        // the attribute id, giving a length of 7 around three sequences.
        Bytes inner = {0x35, 0x00};
        for (int level = 2; level < levels; ++level) {
            Bytes outer = {0x35, static_cast<std::uint8_t>(inner.size())};
            outer.insert(outer.end(), inner.begin(), inner.end());
            inner = outer;
        }
        Bytes record = {0x35, static_cast<std::uint8_t>(inner.size() + 3), 0x09, 0x00, 0x04};
        record.insert(record.end(), inner.begin(), inner.end());
        return record;
    };
    // The limit counts the record's own sequence: exactly SDP_MAX_DEPTH sequences parse, and one
    // more is refused.
    EXPECT_TRUE(Read(nested(platform::radio::SDP_MAX_DEPTH)));
    EXPECT_FALSE(Read(nested(platform::radio::SDP_MAX_DEPTH + 1)));
}

}  // namespace
