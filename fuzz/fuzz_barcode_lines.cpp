// Reads arbitrary bytes as a barcode list: the fast reader must make the same reads as a plain
// byte-by-byte model of the C run time's text mode and fgets, whatever sizes the file system's
// reads come in, must pass over exactly the reads without its needle, and every read must split
// into sound fields.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Quorrindesk/BarcodeList.h"
#include "Quorrindesk/TextModeLines.h"

namespace {

using Reads = std::vector<std::string>;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

Reads ReadsOf(std::string_view file, std::size_t blockSize, std::string_view needle = {})
{
    Reads reads;
    quorrindesk::ReadTextModeLines(
        [&](char* buffer, std::size_t capacity) {
            const std::size_t count = std::min({capacity, blockSize, file.size()});
            std::memcpy(buffer, file.data(), count);
            file.remove_prefix(count);
            return count;
        },
        [&](std::string_view text) { reads.emplace_back(text); }, needle);
    return reads;
}

// Text mode translation first, then fgets(line, 256) on the translated stream.
Reads ModelReadsOf(std::string_view file)
{
    std::string translated;
    for (std::size_t i = 0; i < file.size() && file[i] != 0x1A; ++i) {
        const bool crOfCrLf = file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n';
        if (!crOfCrLf) {
            translated += file[i];
        }
    }
    Reads reads;
    std::string line;
    auto handOver = [&] {
        std::string text = line.substr(0, std::strlen(line.c_str()));
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        if (!text.empty()) {
            reads.push_back(text);
        }
        line.clear();
    };
    for (const char byte : translated) {
        line += byte;
        if (byte == '\n' || line.size() == quorrindesk::TEXT_MODE_READ_SIZE) {
            handOver();
        }
    }
    handOver();
    return reads;
}

std::size_t FieldCount(std::string_view line)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        count += line[i] != '$' && (i == 0 || line[i - 1] == '$');
    }
    return count;
}

bool Within(std::string_view part, std::string_view whole)
{
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

void CheckFields(std::string_view read)
{
    Require(!read.empty() && read.size() <= quorrindesk::TEXT_MODE_READ_SIZE);
    Require(read.find('\n') == read.npos && read.find('\0') == read.npos);
    std::string_view description;
    std::string_view barcode;
    const bool split = quorrindesk::SplitBarcodeLine(read, description, barcode);
    Require(split == (FieldCount(read) >= 2));
    if (split) {
        Require(!description.empty() && description.find('$') == description.npos && Within(description, read));
        Require(!barcode.empty() && barcode.find('$') == barcode.npos && Within(barcode, read));
        Require(description.data() + description.size() < barcode.data());
        Require(read.substr(0, static_cast<std::size_t>(description.data() - read.data())).find_first_not_of('$') ==
                std::string_view::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A block size, a needle of up to 3 bytes, then the file.
    if (size < 2 || size < 2u + data[1] % 4) {
        return 0;
    }
    const std::size_t blockSize = 1 + data[0] % 300;
    const std::string_view needle(reinterpret_cast<const char*>(data + 2), data[1] % 4);
    const std::string_view file(reinterpret_cast<const char*>(data + 2 + needle.size()), size - 2 - needle.size());
    const Reads reads = ReadsOf(file, file.size() + 1);
    Require(reads == ModelReadsOf(file));
    Require(ReadsOf(file, blockSize) == reads);
    Reads withNeedle;
    std::copy_if(reads.begin(), reads.end(), std::back_inserter(withNeedle),
                 [&](const std::string& read) { return read.find(needle) != read.npos; });
    Require(ReadsOf(file, blockSize, needle) == withNeedle);
    for (const std::string& read : reads) {
        CheckFields(read);
    }
    return 0;
}
