// The battle log every online record ends with: the newest 100 entries of
// the player's battles, each entry a column of 256 unsigned 16-bit
// attributes, kept as 256 rows (one per attribute) of 100 values so that a
// whole attribute sums or searches without walking the entries. Entry 0 is
// the newest. Each row keeps its running total (always the sum of its 100
// values: every write adjusts it by the difference), and the largest values
// of rows 25 and 26 are kept beside the table.
//
// Rows with a meaning here: 0..4 the entry's year, month, day, hour and
// minute in the data tables' zone (row 0 is 0 in an empty entry), 5 the
// character id, 10 the result (0 won, 1 lost, 2 no result), 25 and 26 the
// rows whose maxima are kept. The writers of a column give the others theirs.
#pragma once
#include <cstdint>

#include "services/rtc_tick.h"

constexpr int32_t kNetLogRows = 256;
constexpr int32_t kNetLogEntries = 100;
constexpr int32_t kNetLogRowDate = 0;
constexpr int32_t kNetLogRowChara = 5;
constexpr int32_t kNetLogRowResult = 10;
constexpr int32_t kNetLogRowMaxA = 25;
constexpr int32_t kNetLogRowMaxB = 26;

enum NetLogResult : uint16_t { kNetLogWon = 0, kNetLogLost = 1, kNetLogNoResult = 2 };

struct NetBattleLogRow {
    uint16_t values[kNetLogEntries] = {};
    uint32_t total = 0;

    // Entry above 99: nothing.
    void SetValue(int32_t entry, uint16_t value);
    void RecountTotal();
};

// Which entries a filtered view takes (all five 0 when cleared).
struct NetBattleLogFilter {
    int32_t countKind = 0;   // 0 at most 100 entries, 1 at most 10, 2 at most 1, else none
    int32_t dateMode = 0;    // 0 any date, 1 this year and month, 2 today
    int32_t charaMode = 0;   // 0 any character, 1 the character of charaIndex
    int32_t charaIndex = 0;  // into the battle character id list
    int32_t resultMode = 0;  // 0 any result, 1 won only, 2 not won
    // Date, character or result modes other than those reject every entry.

    void Set(int32_t count, int32_t date, int32_t chara, int32_t index, int32_t result);
    void Clear() { *this = NetBattleLogFilter(); }
};

struct NetBattleLog {
    NetBattleLogRow rows[kNetLogRows];
    uint32_t maxima[2] = {};  // of rows 25 and 26

    void Clear();
    // Row outside 0..255: nothing. The row's values move one entry older
    // (entry 99 drops out) and the value becomes entry 0; the maxima follow.
    void Push(int32_t row, uint16_t value);
    // Rows 25 and 26: the kept maximum recomputed from the row.
    void RefreshMax(int32_t row);
    // Rows 25 and 26: true and the kept maximum; other rows false.
    bool GetMax(int32_t row, uint32_t* out) const;
    void SetMax(int32_t row, uint32_t value);
    void RecountTotals();
    // This log becomes the entries of source that pass the filter, newest
    // first and packed from entry 0; "now" is the store server's clock.
    void Rebuild(const NetBattleLogFilter& filter, const NetBattleLog& source);
};

// Pushes a whole entry: column[r] into row r for every row.
void NetBattleLog_PushColumn(NetBattleLog& log, const uint16_t column[kNetLogRows]);
// The largest of the row's values (0 for an all-zero row or a row outside
// the table).
uint16_t NetBattleLog_RowMax(const NetBattleLog& log, int32_t row);
// The entry's date and time (rows 0..4 in the tables' zone), in local time;
// an entry above 99 reads as all zeros.
CRtcTick NetBattleLog_EntryTime(const NetBattleLog& log, int32_t entry);
