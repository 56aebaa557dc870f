/*
 * Judges the connection from pings and their echoes. Add writes the send time into a ring, OnReply
 * finds the entry by its serial and fills in the reply time, and Update, called once after each
 * Add, regularly has Recompute turn the older entries into the published figures.
 */
#include "net/net_ping.h"

#include <cstdlib>
#include <limits>

#include "net/net_time.h"

namespace {

// The newest pings are left out of a recompute: their echoes may still be
// on the way.
constexpr int32_t kSkippedNewest = 31;
// Starting 31 back, the scan gets at most 90 back, so it can't run round the 120-entry ring.
constexpr int32_t kMostExamined = 60;

}  // namespace

uint64_t NetPing_Now() {
    const int64_t frequency = NetTime_Frequency();
    if (frequency <= 0) return 0;
    // The product needs 128 bits: with a 10 MHz counter a signed 64-bit one would overflow after
    // about ten days.
    return uint64_t((__int128)NetTime_Now() * 1000000 / frequency);
}

NetPingHistory::NetPingHistory(std::function<uint64_t()> now) : now_(now ? std::move(now) : NetPing_Now) { Reset(); }

void NetPingHistory::Reset() {
    serial_counter_ = reply_counter_ = write_index_ = 0;
    entries_.fill(NetPingEntry{});
    countdown_ = kNetPingRecomputeEvery;
    no_reply_ = 0;
    average_ = jitter_ = loss_ = -1;
    disabled_ = false;
}

int32_t NetPingHistory::Add() {
    const int32_t serial = serial_counter_++;
    entries_[size_t(write_index_)] = NetPingEntry{serial, now_(), 0, kNetPingNoTime};
    write_index_ = (write_index_ + 1) % kNetPingEntries;
    // The next write position is kept blank, at the cost of the oldest ping. It marks the end of
    // the history for Recompute, and the ring holds at most 119 pings.
    entries_[size_t(write_index_)] = NetPingEntry{};
    return serial;
}

void NetPingHistory::OnReply(int32_t serial) {
    const uint64_t now = now_();
    for (int32_t back = 1; back <= kNetPingEntries; ++back) {
        NetPingEntry& entry = entries_[size_t((write_index_ - back + kNetPingEntries) % kNetPingEntries)];
        // Blank entries carry serial 0, so without the send time test they would match the echo of
        // the first ping.
        if (entry.send_time != kNetPingNoTime && entry.serial == serial) {
            entry.reply_number = reply_counter_;
            entry.reply_time = now;
        }
    }
    ++reply_counter_;
    // Even an echo whose ping has left the ring ends the silence.
    no_reply_ = 0;
}

void NetPingHistory::Update(bool hold) {
    if (disabled_) return;
    if (!hold && no_reply_ < kNetPingMaxNoReply) ++no_reply_;
    if (--countdown_ > 0) return;
    countdown_ = kNetPingRecomputeEvery;
    Recompute();
}

int64_t NetPingHistory::EntryRoundTrip(int32_t index) const {
    const NetPingEntry& entry = entries_[size_t(index)];
    if (entry.reply_time == kNetPingNoTime) return -1;
    if (entry.reply_time > entry.send_time) return int64_t(entry.reply_time - entry.send_time);
    return std::numeric_limits<int64_t>::min();
}

void NetPingHistory::Recompute() {
    int32_t examined = 0, counted = 0, answered = 0;
    int64_t sum = 0, jitter_sum = 0, previous = 0;
    for (int32_t back = kSkippedNewest; examined < kMostExamined && counted < kNetPingRecomputeEvery; ++back) {
        // The second addition handles a negative remainder: write index 5 and 31 back give -26,
        // then 94.
        const NetPingEntry& entry = entries_[size_t(((write_index_ - back) % kNetPingEntries + kNetPingEntries) %
                                                    kNetPingEntries)];
        if (entry.send_time == kNetPingNoTime) break;
        ++examined;
        if (entry.reply_time == kNetPingNoTime) {
            // A ping counts as lost only once an answered one was counted.
            if (answered > 0) ++counted;
            continue;
        }
        int64_t trip = entry.reply_time > entry.send_time ? int64_t(entry.reply_time - entry.send_time) : 0;
        trip = int32_t(uint32_t(uint64_t(trip)));
        if (trip > kNetPingLongestRoundTrip || trip < 0) trip = kNetPingLongestRoundTrip;
        sum += trip;
        if (answered > 0) jitter_sum += std::llabs(trip - previous);
        previous = trip;
        ++answered;
        ++counted;
    }
    if (examined == 0) {
        average_ = jitter_ = -1;
        loss_ = 0;
        return;
    }
    int32_t average = 0, jitter = 0, lost = 0;
    // Pings were examined but none was answered: loss becomes 100 percent, with average and jitter
    // 0. In the other branch at least one was answered, so the division is defined.
    if (counted == 0) {
        lost = kNetPingRecomputeEvery;
    } else {
        lost = counted - answered;
        average = int32_t(sum / answered);
        // The mean change between neighbouring answered trips: 40000, 50000 and 44000 differ by
        // 10000 and 6000, which gives 8000.
        jitter = answered >= 2 ? int32_t(jitter_sum / (answered - 1)) : average;
    }
    average_ = average;
    jitter_ = jitter;
    // The divisor stays 30 even when fewer were counted, so 1 lost out of 10 gives 3 percent.
    loss_ = lost * 100 / kNetPingRecomputeEvery;
}
