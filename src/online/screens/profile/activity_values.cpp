/*
 * Works out the figures of the activity sheet from a battle log. GetRow answers the first three
 * rows by kind alone and takes the rest from FigureOf, which maps a sheet row to a log count, a
 * maximum or a rate built from counts. Figures stay in 64 bits until GetRow clamps them. The log
 * is only borrowed, so it must outlive the object.
 */
#include "online/screens/profile/activity_values.h"

#include <algorithm>

#include "net/net_battle_log.h"

namespace {

struct ActivityFigure {
    int64_t value;
    int32_t divisor;
};

// Multiplying before dividing keeps two decimals, and the rest is cut off: 1 of 3 gives 3333, read
// as 33.33. A 32-bit count times 10000 fits easily in 64 bits.
int64_t RateOf(uint64_t part, uint64_t whole) { return whole ? int64_t(part * 10000u / whole) : 0; }

ActivityFigure FigureOf(const NetActivityValues& v, int32_t row) {
    const auto count = [&](int32_t k) { return ActivityFigure{v.Count(k), 1}; };
    const auto rate = [](int64_t value) { return ActivityFigure{value, kNetActivityRateDivisor}; };
    switch (row) {
    case 3: return count(15);
    case 4: return count(16);
    case 5: return count(20);
    case 6: return count(21);
    case 7: {
        uint32_t max = 0;
        if (v.Log()) v.Log()->GetMax(kNetLogRowMaxA, &max);
        return {max, 1};
    }
    case 8: {
        uint32_t max = 0;
        if (v.Log()) v.Log()->GetMax(kNetLogRowMaxB, &max);
        return {max, 1};
    }
    case 9: return count(30);
    case 10: return count(31);
    case 11: return count(50);
    case 12: return count(51);
    case 13: return count(56);
    // The second argument of Share is the part: with count 55 at 30 and count 56 at 10 the row is
    // 10 * 10000 / 40 = 2500.
    case 14: return rate(v.Share(55, 56));
    case 15: return count(61);
    case 16: return rate(v.Share(60, 61));
    case 17: return count(66);
    case 18: return rate(v.Share(65, 66));
    case 19: return count(90);
    case 20: return rate(v.PerBattle(90));
    case 21: return count(100);
    // Ratio takes its divisor first, so this is count 100 over count 101.
    case 22: return rate(v.Ratio(101, 100));
    case 23: return count(95);
    case 24: return rate(v.PerBattle(95));
    case 25: return count(110);
    case 26: return count(111);
    case 27: return rate(v.Share(115, 111));
    case 28: return count(122);
    case 29: return rate(v.Ratio(121, 122));
    default: return {0, 1};
    }
}

}  // namespace

NetActivityKind NetActivityValues::GetRow(int32_t row, int32_t* value, int32_t* divisor) const {
    switch (row) {
    case 0: return kNetActivityDate;
    case 1: return kNetActivityChara;
    case 2: return kNetActivityMarks;
    default: break;
    }
    const ActivityFigure figure = FigureOf(*this, row);
    // The clamp must come before the cast, which would otherwise drop the high bits of a large
    // rate.
    if (value) *value = int32_t(std::clamp<int64_t>(figure.value, 0, kNetActivityValueLimit));
    if (divisor) *divisor = figure.divisor;
    return kNetActivityNumber;
}

uint32_t NetActivityValues::Count(int32_t k) const {
    if (!log_ || k < 0 || k >= kNetLogRows) return 0;
    return log_->rows[k].total;
}

uint16_t NetActivityValues::Value16(int32_t k, int32_t j) const {
    if (!log_ || k < 0 || k >= kNetLogRows || j < 0 || j >= kNetLogEntries) return 0;
    return log_->rows[k].values[j];
}

int64_t NetActivityValues::Battles() const {
    if (!log_) return 0;
    const uint16_t* years = log_->rows[kNetLogRowDate].values;
    // Looks at the whole row of years, so a gap between entries does not end the count.
    return int64_t(std::count_if(years, years + kNetLogEntries, [](uint16_t year) { return year != 0; }));
}

int64_t NetActivityValues::PerBattle(int32_t k) const {
    const int64_t battles = Battles();
    return battles ? int64_t(Count(k)) * 10000 / battles : 0;
}

int64_t NetActivityValues::Ratio(int32_t over, int32_t k) const { return RateOf(Count(k), Count(over)); }

int64_t NetActivityValues::Share(int32_t a, int32_t b) const {
    return RateOf(Count(b), uint64_t(Count(a)) + uint64_t(Count(b)));
}
