// What the flow keeps of the player's play between scenes: the 256 play
// counters, the best single-play results per character, the winner demos
// seen, and the post-match flow's record that the battle-state snapshot
// carries.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Play counters: 256 16-bit counters (the battle raises 10, 15, 16, 20 and
// 21). A counter number outside 0-255 changes nothing and reads 0. A raise
// past 65535 wraps as the 16-bit counter does.
constexpr int32_t kPlayCounterCount = 256;
void PlayCounter_Set(int32_t counter, int32_t value);
void PlayCounter_Increment(int32_t counter);
int32_t PlayCounter_Get(int32_t counter);

// What the single-play modes report at the end of a run.
enum SinglePlayResultKind : int32_t {
    kSingleResultScore = 0,     // score attack
    kSingleResultTime = 1,      // time attack
    kSingleResultSurvival = 2,  // survival
};

// Single-play records, one value per character: A the best score (largest),
// B the most survival wins (largest), C the best time (smallest above 0).
constexpr int32_t kSinglePlayRecordCharas = 28;
struct SinglePlayRecords {
    std::array<uint32_t, kSinglePlayRecordCharas> a{};
    std::array<uint32_t, kSinglePlayRecordCharas> b{};
    std::array<uint32_t, kSinglePlayRecordCharas> c{};
};
extern SinglePlayRecords g_SinglePlayRecords;
// Keeps value for the character when it beats the record of the result
// kind (0 score into A, 1 time into C, 2 survival into B). A character
// outside 0-27, a kind outside 0-2 or a time of 0 changes nothing.
void SinglePlayRecords_Offer(int32_t kind, int32_t chara, uint32_t value);
// What the ranking slots show: the largest of A, the largest of B, the
// smallest of C above 0 (0 when there is none).
uint32_t SinglePlayRecords_BestScore();
uint32_t SinglePlayRecords_BestSurvival();
uint32_t SinglePlayRecords_BestTime();

// Winner demos seen: 800 rows of 64 flags (6400 bytes, saved whole). A row
// or flag out of range reads 0 and is never set.
constexpr int32_t kWinDemoFlagRows = 800;
constexpr int32_t kWinDemoFlagsPerRow = 64;
constexpr size_t kWinDemoFlagBytes = size_t(kWinDemoFlagRows) * kWinDemoFlagsPerRow / 8;
extern std::array<uint8_t, kWinDemoFlagBytes> WinDemoFlagTable;
bool WinDemoFlag_Get(int32_t row, int32_t flag);
void WinDemoFlag_Set(int32_t row, int32_t flag);

// The post-match flow's record: which demo runs after the match and where
// the flow goes from it.
struct WinDemoState {
    uint8_t active = 0;
    int32_t winner = -1;
    uint8_t nextStage = 0;
    uint8_t player = 0;
    uint8_t stageBackground = 0;
    int32_t stage = -1;
    uint8_t demoKind = 0;
    uint8_t pending = 0;
    int32_t demoNumber = 0;
    int32_t nextScene = 0;
};
extern WinDemoState g_WinDemoState;

// Snapshot block, big-endian: active byte, winner word, the three bytes,
// stage word, the two bytes, the two words. The writer returns 22, or 0 with
// nothing written when room is short; the reader returns 22, or 0 with the
// record unchanged when the input is shorter.
constexpr size_t kWinDemoStateBytes = 22;
size_t WinDemoState_Serialize(const WinDemoState& state, uint8_t* out, size_t room);
size_t WinDemoState_Deserialize(WinDemoState& state, const uint8_t* in, size_t size);

// Start values (process start; tests): counters, records, flags and the
// post-match record cleared.
void PlayRecords_Reset();
