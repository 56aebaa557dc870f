// The online layer's clock value: a moment as whole seconds since 1970-01-01
// 00:00:00 UTC, with the broken-down date beside it for showing and comparing.
// "Now" always comes from the store's server clock, never the machine's; the
// machine's time zone only decides how a moment is shown in local time.
//
// Every setter ends by recomputing the date fields from the tick that isLocal
// selects. A tick of 0 means no time is set: callers test GetTick() before
// they show a date.
#pragma once
#include <cstdint>
#include <ctime>

class CRtcTick {
public:
    CRtcTick() = default;
    virtual ~CRtcTick() = default;
    CRtcTick(const CRtcTick&) = default;
    CRtcTick& operator=(const CRtcTick&) = default;

    void Clear() { *this = CRtcTick(); }
    void SetServerTimeUtc();
    // localTick only: utcTick keeps its value.
    void SetServerTimeLocal();
    // The same moment, now shown in local time.
    void ToLocal();
    // Both ticks, shown in local time.
    void SetTick(int64_t seconds);
    void SetUtcTick(int64_t seconds);
    void SetUtcTick(const CRtcTick& other) { SetUtcTick(other.utcTick); }
    // A wall-clock time of the data tables' zone. The seconds argument is
    // accepted for the callers' sake and ignored.
    void SetPacificTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second = 0);
    static int64_t PacificToEpoch(const std::tm& time);
    int64_t GetTick() const { return isLocal ? localTick : utcTick; }
    // The year, or 0 (fields left as they were) when the tick cannot be
    // converted: a negative one, or one past the library's range.
    int32_t UpdateFields();

    bool isLocal = false;
    int64_t utcTick = 0;
    int64_t localTick = 0;
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint32_t subSecond = 0;
};

// Replaces the store's server clock (nullptr: the store's own), for tests.
using RtcServerClock = uint32_t (*)();
void RtcTick_SetServerClock(RtcServerClock clock);
