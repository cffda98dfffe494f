/*
 * Checks KeyDecoder, which turns raw terminal bytes into TerminalKey values: UTF-8 characters,
 * control keys and escape sequences. Feed keeps an unfinished sequence between calls, and an
 * escape with nothing after it is held until Flush.
 */
#include <gtest/gtest.h>

#include "platform/ui/KeyDecoder.h"

namespace {

using platform::KeyDecoder;
using platform::TerminalKey;
using Kind = TerminalKey::Kind;
using Keys = std::vector<TerminalKey>;

TEST(KeyDecoder, TurnsTheTerminalsBytesIntoKeys)
{
    // Two encodings each give F1, and an escape before another escape or Enter stands alone. An
    // escape before a letter is dropped whole, and so is an unknown sequence with parameters. The
    // control byte and the invalid byte together give one replacement character.
    const std::pair<std::string, Keys> cases[] = {
        {"a\xc3\xbc", {{Kind::Character, U'a'}, {Kind::Character, U'\u00FC'}}},
        {"\xf0\x9f\x98\x80", {{Kind::Character, U'\U0001F600'}}},
        {"\r\n\t", {{Kind::Enter}, {Kind::Enter}, {Kind::Tab}}},
        {"\x7f\x08", {{Kind::Backspace}, {Kind::Backspace}}},
        {"\x1b[Z", {{Kind::BackTab}}},
        {"\x1bOP\x1b[11~", {{Kind::F1}, {Kind::F1}}},
        {"\x1bOQ\x1b[21~\x1b ", {{Kind::F2}, {Kind::F10}, {Kind::AltSpace}}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {{Kind::Up}, {Kind::Down}, {Kind::Right}, {Kind::Left}}},
        {"\x1b[H\x1b[4~\x1b[3~", {{Kind::Home}, {Kind::End}, {Kind::Delete}}},
        {"\x1b\x1b[A", {{Kind::Escape}, {Kind::Up}}},
        {"\x1b\r", {{Kind::Escape}, {Kind::Enter}}},
        {"\x1bx", {}},                               // Alt with a letter means nothing here
        {"\x1b[15;2~x", {{Kind::Character, U'x'}}},  // keys we do not know are passed over
        {"\x01\xff", {{Kind::Character, U'\uFFFD'}}},
    };
    for (const auto& [bytes, keys] : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(decoder.Feed(bytes), keys) << bytes;
    }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined)
{
    const std::string bytes = "\x1b[21~\xc3\xbc\x1bOP";
    const Keys keys = {{Kind::F10}, {Kind::Character, U'\u00FC'}, {Kind::F1}};
    // Splitting at every index, 0 and the full length included, cuts inside both escape sequences
    // and inside the two-byte ü.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        KeyDecoder decoder;
        Keys decoded = decoder.Feed(bytes.substr(0, split));
        const Keys rest = decoder.Feed(bytes.substr(split));
        decoded.insert(decoded.end(), rest.begin(), rest.end());
        EXPECT_EQ(decoded, keys) << split;
    }
}

TEST(KeyDecoder, AnEscapeThatNothingFollowsIsTheEscKey)
{
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.Feed("\x1b").empty());
    // The held escape is reported so a caller can decide when to Flush it.
    EXPECT_TRUE(decoder.WaitsAfterEscape());
    EXPECT_EQ(decoder.Flush(), (Keys{{Kind::Escape}}));
    EXPECT_FALSE(decoder.WaitsAfterEscape());
    EXPECT_TRUE(decoder.Flush().empty());
}

}  // namespace
