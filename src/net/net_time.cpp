/*
 * Keeps one process-wide counter source with its frequency and builds period timers on it.
 * NetTime_SetSource clears the base, so the next NetTime_Init judges the new frequency. A
 * CNetworkWaitCounter works its period out when started, so it has to be started again after the
 * source changes. NetRepeat uses no clock; its caller decides what a step is.
 */
#include "net/net_time.h"

#include <cstdlib>
#include <limits>

#include "platform/os/clock.h"

namespace {

constexpr int64_t kMonotonicFrequency = 1000000000;

struct TimeBase {
    NetCounterSource source = nullptr;
    int64_t frequency = kMonotonicFrequency;
    int64_t ticks_per_ms = 1;
    bool done = false;
    bool ok = false;
};
TimeBase g_time;

int64_t ReadCounter() { return g_time.source ? g_time.source() : Os_MonotonicNs(); }

}  // namespace

bool NetTime_Init() {
    if (g_time.done) return g_time.ok;
    g_time.done = true;
    g_time.ok = g_time.frequency > 0;
    g_time.ticks_per_ms = g_time.frequency / 1000 > 0 ? g_time.frequency / 1000 : 1;
    return g_time.ok;
}

int64_t NetTime_Now() { return ReadCounter(); }

int64_t NetTime_Frequency() { return g_time.frequency; }

uint64_t NetTime_Elapsed(uint64_t earlier, uint64_t later) {
    if (later == earlier) return 0;
    if (later > earlier) return later - earlier;
    // For a counter that wraps after 63 bits: earlier 2^63 - 1 and later 0 give 1.
    return (later - earlier) ^ (uint64_t(1) << 63);
}

void NetTime_SetSource(NetCounterSource source, int64_t frequency) {
    g_time = TimeBase();
    g_time.source = source;
    g_time.frequency = source ? frequency : kMonotonicFrequency;
}

// For 1 unit at 60 per second and 1 GHz, the period is 16666666 ticks; 40 ticks a second are lost,
// so the fraction step is 40 / 60, about 0.67.
bool CNetworkWaitCounter::Start(int64_t units, int64_t per_second) {
    if (per_second < 1 || !NetTime_Init()) return false;
    const int64_t frequency = NetTime_Frequency();
    const int64_t ticks_per_unit = frequency / per_second;
    period_ = units * ticks_per_unit;
    // The lost remainder is small, so its low 32 bits carry it whole.
    const int32_t lost = int32_t(uint32_t(frequency) - uint32_t(per_second * ticks_per_unit));
    fraction_step_ = float(std::abs(lost)) / float(per_second) * float(units);
    Restart();
    return true;
}

void CNetworkWaitCounter::StartOneSecond() {
    NetTime_Init();
    period_ = NetTime_Frequency();
    fraction_step_ = 0;
    Restart();
}

void CNetworkWaitCounter::Restart() {
    last_ = uint64_t(NetTime_Now());
    accumulated_ = 0;
    fraction_carry_ = 0;
}

void CNetworkWaitCounter::Accumulate() {
    const uint64_t now = uint64_t(NetTime_Now());
    // A sum past the largest value stays there rather than turning negative.
    const uint64_t sum = uint64_t(accumulated_) + NetTime_Elapsed(last_, now);
    const uint64_t largest = uint64_t(std::numeric_limits<int64_t>::max());
    accumulated_ = int64_t(sum > largest ? largest : sum);
    last_ = now;
}

bool CNetworkWaitCounter::Tick() {
    Accumulate();
    const int64_t whole = int64_t(fraction_carry_);
    // Whole ticks saved up in the carry lengthen this period: in the 60 Hz case the carry is about
    // 1.33 after two firings, so the third waits for 16666667 ticks.
    if (accumulated_ < period_ + whole) return false;
    accumulated_ -= whole + period_;
    fraction_carry_ = fraction_step_ - float(whole) + fraction_carry_;
    // A remainder of up to one period counts towards the next firing; a larger one is dropped,
    // which prevents a burst.
    if (accumulated_ > period_) accumulated_ = 0;
    return true;
}

// The countdown starts loaded, so 2 repeats with reload 5 allow five steps before the first Next
// and five after each of the two.
void NetRepeat_Init(NetRepeat& repeat, int32_t repeats, int32_t reload) { repeat = {repeats, reload, reload}; }

bool NetRepeat_Next(NetRepeat& repeat) {
    if (repeat.left <= 0) return false;
    repeat.countdown = repeat.reload;
    repeat.left--;
    return true;
}

bool NetRepeat_Step(NetRepeat& repeat) {
    if (repeat.countdown == 0) return false;
    repeat.countdown--;
    return true;
}

void NetRepeat_Clear(NetRepeat& repeat) { repeat = NetRepeat(); }
