// The figures of a player's battle activity sheet, read from their battle
// log: each of the sheet's thirty rows is a date (row 0), a character (row
// 1), the last ten results (row 2) or a number with the divisor it is
// written with (1 for counts, 10000 for rates: 2500 reads 25.00).
//
// The log may come from another player's machine, so every figure is
// computed in 64 bits and the number handed out is held to 0..99999999,
// the online lists' range for signed values: a count of 4,000,000,000 over
// a count of 1 shows the limit, not a wrapped number.
#pragma once
#include <cstdint>

struct NetBattleLog;

constexpr int32_t kNetActivitySheetRows = 30;
constexpr int32_t kNetActivityRateDivisor = 10000;
constexpr int64_t kNetActivityValueLimit = 99999999;

enum NetActivityKind : int32_t {
    kNetActivityNumber = 0,
    kNetActivityDate = 1,
    kNetActivityChara = 2,
    kNetActivityMarks = 3,
};

class NetActivityValues {
public:
    explicit NetActivityValues(const NetBattleLog* log = nullptr) : log_(log) {}

    // The row's kind; number rows (3-29 and any other row) also write their
    // value and divisor (either output may be null). A missing log reads 0.
    NetActivityKind GetRow(int32_t row, int32_t* value, int32_t* divisor) const;

    // Count k (a log row's total); 0 without a log or for k outside 0..255.
    uint32_t Count(int32_t k) const;
    // Value j of log row k; 0 outside 0..255 and 0..99.
    uint16_t Value16(int32_t k, int32_t j) const;
    uint16_t First16(int32_t k) const { return Value16(k, 0); }
    // Entries of the log that hold a battle (a non-zero year).
    int64_t Battles() const;
    // The rates, times 10000; 0 over a zero divisor.
    int64_t PerBattle(int32_t k) const;          // count k / battles
    int64_t Ratio(int32_t over, int32_t k) const;  // count k / count over
    int64_t Share(int32_t a, int32_t b) const;    // count b / (count a + count b)

    const NetBattleLog* Log() const { return log_; }

private:
    const NetBattleLog* log_;
};
