#include "tests/support/FakeHandheld.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorrin::test {

namespace {

// Real time, only as a bound: each wait ends as soon as what it waits for has come.
constexpr auto kWaitLimit = std::chrono::seconds(10);

using Bytes = std::vector<BYTE>;

// A data element of a type whose size comes in a length field (sequences, texts): the one-byte
// form while it fits, the two-byte form beyond.
void AppendSized(Bytes& out, BYTE type, const Bytes& content)
{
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

}  // namespace

std::vector<BYTE> ServiceRecord(const std::optional<std::string>& name, std::optional<std::uint8_t> channel)
{
    const Bytes l2cap = Sequence({{0x19, 0x01, 0x00}});
    const Bytes protocols =
        channel ? Sequence({l2cap, Sequence({{0x19, 0x00, 0x03}, {0x08, *channel}})}) : Sequence({l2cap});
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

FakeHandheld::FakeHandheld(const std::string& air, ULONGLONG address, int channel)
    : peer_(air, address, "handheld"), channel_(channel)
{
    peer_.AddRecord(0x00010000, ServiceRecord("vibration", static_cast<std::uint8_t>(channel)));
    EXPECT_TRUE(peer_.Listen(channel));
    receiver_ = std::thread([this] { Receive(); });
}

FakeHandheld::~FakeHandheld()
{
    StopReceiving();
}

void FakeHandheld::StopReceiving()
{
    stop_ = true;
    if (receiver_.joinable()) {
        receiver_.join();
    }
}

void FakeHandheld::StopListening()
{
    StopReceiving();
    peer_.StopListening(channel_);
}

void FakeHandheld::Receive()
{
    while (!stop_) {
        auto pattern = peer_.ReceiveOne(channel_, 20);
        {
            std::lock_guard lock(mutex_);
            if (pattern) {
                patterns_.push_back(std::move(*pattern));
            } else {
                ++emptyLooks_;
            }
        }
        changed_.notify_all();
    }
}

std::vector<std::string> FakeHandheld::WaitForPatterns(std::size_t count)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kWaitLimit, [&] { return patterns_.size() >= count; });
    return patterns_;
}

// The look under way at the call may have begun before a connection came; the one after it
// began later.
std::vector<std::string> FakeHandheld::Patterns()
{
    std::unique_lock lock(mutex_);
    const std::size_t settled = emptyLooks_ + 2;
    EXPECT_TRUE(changed_.wait_for(lock, kWaitLimit, [&] { return emptyLooks_ >= settled || stop_; }))
        << "the receiver never found the channel quiet";
    return patterns_;
}

}  // namespace quorrin::test
