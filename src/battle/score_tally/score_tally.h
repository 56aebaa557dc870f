// The score-attack tally: after a won score-attack round the bonuses the
// winner earned slide in one row after another (title, life, time, combo,
// the perfect, finish and straight bonuses that are not 0, a rule line and
// the total), each row with a sound as it settles. The round flow builds it
// at its tally phase and waits until it reports done (300 frames, or at
// once when there is nothing to show); the battle frame ticks and draws it.
#pragma once
#include <cstddef>
#include <cstdint>

enum BtlTallyRowType : int32_t {
    kTallyTitle = 1,
    kTallyLife = 2,
    kTallyTime = 3,
    kTallyCombo = 4,
    kTallyStraight = 5,
    kTallyPerfect = 6,
    kTallyFinish = 7,
    kTallyRule = 8,
    kTallyTotal = 9,
};

struct BtlTallyRow {
    int32_t type = 0;
    int32_t value = 0;
    int32_t delay = 0;  // frames before the row starts to slide in
    int32_t timer = 0;  // frames since it started
};

constexpr int32_t kTallyMaxRows = 10;
constexpr int32_t kTallyFrames = 300;
constexpr int32_t kTallyLayer = 510;
constexpr int32_t kTallyPictureLayer = 766;

struct BtlScoreTally {
    int32_t active = 0;
    int32_t done = 1;
    int32_t frames = 0;
    int32_t count = 0;
    BtlTallyRow rows[kTallyMaxRows];
};
extern BtlScoreTally g_BtlScoreTally;

// Nothing shown and done: a round's set-up starts from here.
void BtlScoreTally_Reset();
// At a round's end: the rows of the winner's bonuses when a side won a
// score-attack round (and it counts); else nothing. 1 when built.
int32_t BtlScoreTally_Build();
// One update frame; the frames since the build.
int32_t BtlScoreTally_Tick();
void BtlScoreTally_Draw();
bool BtlScoreTally_IsDone();

// The nine digit places of an amount as the tally shows them, lowest first,
// and how many of the highest are leading zeros (drawn grey): an amount
// above 0 is shown multiplied by 100.
struct BtlTallyDigits {
    int32_t digits[9] = {};
    int32_t leadingZeros = 0;
};
BtlTallyDigits BtlScoreTally_Digits(int32_t value);

// The tally's snapshot block: four words, then each of the ten rows' four
// words (big-endian, kScoreTallySnapshotBytes); 0 when the buffer is short.
constexpr size_t kScoreTallySnapshotBytes = 4 * 4 + kTallyMaxRows * 4 * 4;
size_t BtlScoreTally_Save(uint8_t* out, size_t room);
size_t BtlScoreTally_Load(const uint8_t* in, size_t size);
