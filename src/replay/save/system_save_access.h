// Small services that sit with the save data: achievement requests
// (deferred during online battles so that both peers apply them alike), the
// pick of a random entry whose flag is still clear, the key rows of the
// settings record, and the accessors through which the gallery and the
// customize menu reach the system save image. Accessors that mark a flag
// set the system save's dirty flag when the stored value changes, so that
// auto-save picks the change up.
#pragma once
#include <cstdint>

constexpr int32_t kAchievementCount = 256;
constexpr int32_t kAchievementDeferFrames = 60;
// One byte per achievement number, 1 once it was asked for.
extern uint8_t g_AchievementFlags[kAchievementCount];
// During an online battle with deferred events the unlock waits 60 frames in
// the battle's deferred queue; otherwise the store unlocks it at once. The
// number is marked either way (a number outside the table is not).
void TrophyUnlock_Request(int32_t achievement);

// When settings byte 17 is 1: among the 64 entries whose flag position is
// not negative and whose byte at that position of the character flag block
// is 0, one is drawn with the menu generator; none gives 27. With byte 17 at
// 0, *chosen is left alone.
void SystemSave_ListUnflaggedEntries(const int32_t (&positions)[64], int32_t* chosen);

// A player's 16-byte key row (settings offsets 95 and 111); row 1 reads as
// zeros unless settings byte 135 is set. Other players read zeros.
void PlayerKeyRow_Get(uint8_t* out16, int32_t player);

// Customize row (0-27) flag item (0-127); items 10-41 also set bit item - 10
// of the row's live mask. Outside those: nothing.
void Customize_SetRowFlag(int32_t row, int32_t item);
uint32_t Customize_RowMask(int32_t row);
// The second 64-flag table of the customize block: stores value; dirty when
// its truth differs from the old flag's.
void Customize_SetSecondFlag(int32_t position, uint8_t value);

// Gallery tables A (0) and B (1): positions 0-3071 in the gallery block,
// 3072-5119 in the table's half of the extension. Get reads 0 past 5119;
// set stores 1 and marks dirty when the flag was 0 (and for any position
// past 5119, where nothing is stored).
int32_t Gallery_GetFlag(int32_t table, int32_t position);
void Gallery_SetFlag(int32_t table, int32_t position);
// The sum of the 28 counters at gallery offset 112.
int64_t Gallery_CounterTotal();

// Back to nothing asked and no masks (tests; start-up).
void SystemSaveAccess_Reset();

