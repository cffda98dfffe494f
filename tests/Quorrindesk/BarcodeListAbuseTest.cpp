// Barcode lists that no editor should write: random bytes, zero bytes, lines of megabytes, and a
// list that is rewritten while it is read. The lookup never fails on them, reads what a line-by-
// line reader would, and always hands back a pattern of symbols alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "Quorrindesk/BarcodeList.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace quorrin::test;

namespace fs = std::filesystem;

std::string RandomBytes(std::size_t length, bool withEndOfFile)
{
    std::mt19937 random(7411);
    std::string bytes;
    while (bytes.size() < length) {
        const char byte = static_cast<char>(random() % 256);
        if (withEndOfFile || byte != 0x1A) {
            bytes += byte;
        }
    }
    return bytes;
}

// At most 255 symbols, each one of S, L, P and W.
bool IsPattern(const VibrationPattern& pattern)
{
    const std::string text(pattern, strnlen(pattern, PATTERN_BUFFER_SIZE));
    return text.size() < PATTERN_BUFFER_SIZE && text.find_first_not_of("SLPW") == std::string::npos;
}

class AbusedList : public testing::Test {
protected:
    std::string Path() const { return folder_.Path() + "/barcodes.txt"; }
    std::u16string WidePath() const
    {
        const std::string path = Path();
        return {path.begin(), path.end()};
    }
    void Write(const std::string& content) const { std::ofstream(Path(), std::ios::binary) << content; }

    // The lookup of the barcode; false when it returned false or gave no pattern of symbols.
    bool Lookup(const std::u16string& barcode, std::string& pattern) const
    {
        const std::u16string path = WidePath();
        VibrationPattern found;
        std::memset(found, 'X', sizeof found);
        const bool opened = quorrindesk::FindProductPattern(path.c_str(), barcode.c_str(), found);
        pattern.assign(found, strnlen(found, sizeof found));
        return opened && IsPattern(found);
    }

    TemporaryFolder folder_{"quorrin-list"};
};

TEST_F(AbusedList, HostileContentGivesTheLineThatALineReaderSees)
{
    const std::string E = "SP";  // the pattern of the product "E"
    const std::string megabyte(1 << 20, 'a');
    const struct {
        const char* list;
        std::string content;
        std::u16string barcode;
        std::optional<std::string> pattern;  // nullopt: whatever the bytes happen to hold
    } cases[] = {
        {"random bytes", RandomBytes(1 << 20, true), u"1", std::nullopt},
        {"random bytes, then a line of its own", RandomBytes(1 << 20, false) + "\nE$1\n", u"1", E},
        {"random bytes looked up with a text outside the code page", RandomBytes(1 << 20, true), u"\u4E2D", ""},
        {"zero bytes", std::string(1 << 16, '\0'), u"1", ""},
        {"zero bytes, then a line", std::string(1 << 16, '\0') + "\nE$1\n", u"1", E},
        {"a zero byte ends what the line holds", std::string("E\0$1\n", 5), u"1", ""},
        {"a zero byte after the barcode", std::string("E$1\0junk\n", 9), u"1", E},
        {"a line of 16 megabytes without a line end", std::string(16 << 20, 'a'), u"1", ""},
        {"a megabyte line, then a line", megabyte + "\nE$1\n", u"1", E},
        {"a megabyte of separators, then a line", std::string(1 << 20, '$') + "\nE$1\n", u"1", E},
        {"a megabyte of entries in one line",
         [] {
             std::string line;
             while (line.size() < (1 << 20)) {
                 line += "E$1$";
             }
             return line;
         }(),
         u"1", std::nullopt},
        {"Ctrl-Z hides what follows", "E$1\n\x1AT$1\n", u"1", E},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Write(c.content);
        std::string pattern;
        EXPECT_TRUE(Lookup(c.barcode, pattern)) << "pattern \"" << pattern << "\"";
        if (c.pattern) {
            EXPECT_EQ(pattern, *c.pattern);
        }
    }
}

// How a writer puts a new version of the list in place while the lookup reads it.
enum class Rewrite { InPlace, ByRename, RemovedAndWrittenAgain };

class ListRewrittenWhileRead : public AbusedList, public testing::WithParamInterface<Rewrite> {
protected:
    void WriteVersion(const std::string& content) const
    {
        switch (GetParam()) {
        case Rewrite::InPlace:
            Write(content);
            break;
        case Rewrite::ByRename:
            std::ofstream(Path() + ".new", std::ios::binary) << content;
            std::rename((Path() + ".new").c_str(), Path().c_str());
            break;
        case Rewrite::RemovedAndWrittenAgain:
            ::unlink(Path().c_str());
            Write(content);
            break;
        }
    }
};

TEST_P(ListRewrittenWhileRead, GivesAPatternOfOneVersionOrNoneAndNeverFails)
{
    // Both versions have lines of four bytes at the same places, so a read that mixes them still
    // reads whole lines of one or the other: the last match is an E or a T, or a line cut short.
    std::string versionE;
    std::string versionT;
    for (int i = 0; i < 20000; ++i) {
        versionE += "E$1\n";
        versionT += "T$1\n";
    }
    Write(versionE);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (bool e = false; !stop; e = !e) {
            WriteVersion(e ? versionE : versionT);
        }
    });
    const std::set<std::string> sensible = {"", "SP", "LP"};
    std::size_t notFound = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (int i = 0; i < 500 && std::chrono::steady_clock::now() < deadline; ++i) {
        const std::u16string path = WidePath();
        VibrationPattern found;
        if (!quorrindesk::FindProductPattern(path.c_str(), u"1", found)) {
            ++notFound;
            EXPECT_STREQ(found, "");
            continue;
        }
        EXPECT_EQ(sensible.count(found), 1u) << "pattern \"" << found << "\"";
    }
    stop = true;
    writer.join();
    if (GetParam() != Rewrite::RemovedAndWrittenAgain) {
        EXPECT_EQ(notFound, 0u) << "the list is always there";
    }
}

INSTANTIATE_TEST_SUITE_P(Rewrites, ListRewrittenWhileRead,
                         testing::Values(Rewrite::InPlace, Rewrite::ByRename, Rewrite::RemovedAndWrittenAgain),
                         [](const auto& info) {
                             switch (info.param) {
                             case Rewrite::InPlace:
                                 return "InPlace";
                             case Rewrite::ByRename:
                                 return "ByRename";
                             default:
                                 return "RemovedAndWrittenAgain";
                             }
                         });

}  // namespace
