#include "services/rtc_tick.h"

#include "platform/store/store_user.h"

namespace {

RtcServerClock g_server_clock = nullptr;

// The store reports its server time as 32-bit unsigned seconds.
uint32_t ServerSeconds() { return g_server_clock ? g_server_clock() : uint32_t(StoreUser_ServerTime()); }

}  // namespace

void RtcTick_SetServerClock(RtcServerClock clock) { g_server_clock = clock; }

void CRtcTick::SetServerTimeUtc() {
    utcTick = int64_t(ServerSeconds());
    isLocal = false;
    UpdateFields();
}

void CRtcTick::SetServerTimeLocal() {
    localTick = int64_t(ServerSeconds());
    isLocal = true;
    UpdateFields();
}

void CRtcTick::ToLocal() {
    localTick = utcTick;
    isLocal = true;
    UpdateFields();
}

void CRtcTick::SetTick(int64_t seconds) {
    utcTick = localTick = seconds;
    isLocal = true;
    UpdateFields();
}

void CRtcTick::SetUtcTick(int64_t seconds) {
    utcTick = seconds;
    isLocal = false;
    UpdateFields();
}

void CRtcTick::SetPacificTime(uint16_t y, uint16_t mo, uint16_t d, uint16_t h, uint16_t mi, uint16_t) {
    std::tm time{};
    time.tm_year = int(y) - 1900;
    time.tm_mon = int(mo) - 1;
    time.tm_mday = d;
    time.tm_hour = h;
    time.tm_min = mi;
    utcTick = PacificToEpoch(time);
    isLocal = false;
    UpdateFields();
}

// The data tables name a zone that the C library reads as UTC without
// daylight saving, so the wall-clock time is read as UTC. timegm does that
// without touching TZ, which other threads' local-time conversions read.
int64_t CRtcTick::PacificToEpoch(const std::tm& time) {
    std::tm copy = time;
    copy.tm_sec = 0;
    copy.tm_isdst = 0;
    return int64_t(timegm(&copy));
}

int32_t CRtcTick::UpdateFields() {
    const int64_t tick = GetTick();
    if (tick < 0) return 0;
    const time_t seconds = time_t(tick);
    std::tm out{};
    if (!(isLocal ? localtime_r(&seconds, &out) : gmtime_r(&seconds, &out))) return 0;
    if (out.tm_year + 1900 < 0 || out.tm_year + 1900 > 0xFFFF) return 0;
    year = uint16_t(out.tm_year + 1900);
    month = uint16_t(out.tm_mon + 1);
    day = uint16_t(out.tm_mday);
    hour = uint16_t(out.tm_hour);
    minute = uint16_t(out.tm_min);
    second = uint16_t(out.tm_sec);
    subSecond = 0;
    return year;
}
