// The ping history: real round trips of the game's own ping datagrams. Each
// ping (type 144) carries a serial from here, its echo (type 145) brings the
// serial back, and every 30th ping sent the history turns the send and
// reply times of up to 30 older pings into an average round trip, a jitter
// value and a loss percentage.
//
// Locks: Add, Update, Reset and SetDisabled run under the network service's
// send mutex, as does OnReply, which the receive thread calls while it holds
// that mutex for the echo. The readers read single words without a lock.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

constexpr int32_t kNetPingEntries = 120;
constexpr int32_t kNetPingRecomputeEvery = 30;
constexpr int32_t kNetPingMaxNoReply = 300;
// Round trips longer than this (microseconds) count as this.
constexpr int64_t kNetPingLongestRoundTrip = 999999;
constexpr uint64_t kNetPingNoTime = ~uint64_t(0);

struct NetPingEntry {
    int32_t serial = 0;
    uint64_t send_time = kNetPingNoTime;
    int32_t reply_number = 0;
    uint64_t reply_time = kNetPingNoTime;
};

class NetPingHistory {
public:
    // now: the clock in microseconds (the network time base by default).
    explicit NetPingHistory(std::function<uint64_t()> now = {});

    void Reset();
    // The serial of a new ping, recorded as sent now.
    int32_t Add();
    // The echo of serial arrived.
    void OnReply(int32_t serial);
    // After each Add: the count of frames without reply goes on unless hold,
    // and every 30th call recomputes the statistics.
    void Update(bool hold);
    void ClearNoReply() { no_reply_ = 0; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }
    bool Disabled() const { return disabled_; }

    // -1 without reply; the smallest 64-bit value when the reply is not
    // later than the send.
    int64_t EntryRoundTrip(int32_t index) const;
    const NetPingEntry& Entry(int32_t index) const { return entries_[size_t(index)]; }
    int32_t WriteIndex() const { return write_index_; }

    // Microseconds, -1 while not known; loss in percent, -1 after a reset.
    int32_t Average() const { return average_; }
    int32_t Jitter() const { return jitter_; }
    int32_t Loss() const { return loss_; }
    int32_t FramesWithoutReply() const { return no_reply_; }

private:
    void Recompute();

    std::function<uint64_t()> now_;
    std::array<NetPingEntry, kNetPingEntries> entries_{};
    int32_t serial_counter_ = 0;
    int32_t reply_counter_ = 0;
    int32_t write_index_ = 0;
    std::atomic<int32_t> no_reply_{0};
    int32_t countdown_ = kNetPingRecomputeEvery;
    std::atomic<int32_t> average_{-1};
    std::atomic<int32_t> jitter_{-1};
    std::atomic<int32_t> loss_{-1};
    std::atomic<bool> disabled_{false};
};

// The network time base in microseconds: counter x 1000000 / frequency.
uint64_t NetPing_Now();
