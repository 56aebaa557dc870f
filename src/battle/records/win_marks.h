// The win marks: per side the marks of the rounds it won (their kind tells
// how), the wins it needs, its match point and decisive flags; the round
// history; and four words the round flow keeps here. One global record that
// the round flow fills after every round and resets at match start; the
// cockpit draws its own copy.
//
// Snapshot block (183 bytes, big-endian): history count, final-round flag
// (1 byte), the four round-flow words and the ten history entries, then per
// side its side, shown count, count, rounds, ten kinds and match point, and
// its decisive flag (1 byte).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kWinMarkMax = 10;

// Mark kinds: how a round was won.
enum WinMarkKind : int32_t {
    kWinMarkEmpty = 0,
    kWinMarkNormal = 1,
    kWinMarkSpecialFinish = 2,
    kWinMarkPerfect = 3,
    kWinMarkTimeOver = 4,
    kWinMarkNoIcon = 5,
    kWinMarkDoubleKo = 6,
};

// The round flow's words in the record.
enum WinMarkRoundWord : int32_t {
    kWinWordRoundIndex = 0,  // the round being played, 0 for a battle's first
    kWinWordContinue = 1,    // cleared by BtlWinMark_ClearRoundWord
    kWinWordRetry = 2,       // the round is played again
    kWinWordSpare = 3,       // cleared at every round start
};

struct BtlWinMarkSide {
    int32_t side = 0;
    int32_t shownCount = 0;  // marks already revealed on screen
    int32_t count = 0;       // marks recorded, 0-10
    int32_t rounds = 2;      // wins needed
    int32_t kinds[kWinMarkMax] = {};
    int32_t matchPoint = 0;  // count + 1 >= rounds
    uint8_t decisive = 0;    // the other side's last round took it to match point
};

struct BtlWinMarkRecord {
    BtlWinMarkSide sides[2];
    int32_t historyCount = 0;
    uint8_t finalRound = 0;  // the last round was a draw with both sides one win away
    int32_t roundWords[4] = {};
    int32_t history[kWinMarkMax] = {};  // winner side per round; negative for a draw
};
extern BtlWinMarkRecord g_BtlWinMarks;

void BtlWinMark_Construct();
// Match start: both sides need the battle rule's rounds; marks, flags and
// history cleared.
void BtlWinMark_Reset();
void BtlWinMark_SetRounds(int32_t rounds);
// Appends a mark (kinds 7 and above count as 1); a side holds at most ten.
void BtlWinMark_Add(int32_t side, int32_t kind);
// Round start: training starts over once a side reached its wins; then the
// match point, decisive and final-round flags from the counts and history.
void BtlWinMark_Update();
void BtlWinMark_ClearRoundWord();

constexpr size_t kWinMarkSnapshotBytes = 183;
size_t BtlWinMark_SaveRecord(const BtlWinMarkRecord& record, uint8_t* out, size_t room);
size_t BtlWinMark_LoadRecord(BtlWinMarkRecord& record, const uint8_t* in, size_t size);
// The global record's block (the battle state's).
size_t BtlWinMark_Save(uint8_t* out, size_t room);
size_t BtlWinMark_Load(const uint8_t* in, size_t size);
