#include "tests/support/FakeHandheld.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorrindesk::test {

namespace {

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
    const Bytes protocols = channel ? Sequence({l2cap, Sequence({{0x19, 0x00, 0x03}, {0x08, *channel}})})
                                    : Sequence({l2cap});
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
        if (auto pattern = peer_.ReceiveOne(channel_, 20)) {
            std::lock_guard lock(mutex_);
            patterns_.push_back(std::move(*pattern));
        }
    }
}

std::vector<std::string> FakeHandheld::WaitForPatterns(std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (patterns_.size() >= count) {
                return patterns_;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(mutex_);
    return patterns_;
}

std::vector<std::string> FakeHandheld::Patterns()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(mutex_);
    return patterns_;
}

}  // namespace quorrindesk::test
