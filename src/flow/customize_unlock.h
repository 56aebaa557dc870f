// Card parts won by play: each part of the player card (frame, panel,
// character, plate base) has an unlock grid of 28 groups of 16 flags, its
// item rows with their unlock group and key, and the list of items owned. A
// grant sets the flag of (group, key) and adds the item of that group and
// key to the owned list; an item owned already is left alone.
#pragma once
#include <cstdint>
#include <vector>

enum CardPart : int32_t {
    kCardPartFrame = 0,
    kCardPartPanel = 1,
    kCardPartChara = 2,
    kCardPartPlateBase = 3,
};
constexpr int32_t kCardPartCount = 4;
constexpr int32_t kUnlockGroups = 28;
constexpr int32_t kUnlockKeysPerGroup = 16;

struct CardItemRow {
    int32_t id = 0;
    int32_t unlockGroup = 0;
    int32_t unlockKey = -1;  // -1: not won by play
};

struct CardPartUnlocks {
    uint8_t grid[kUnlockGroups * kUnlockKeysPerGroup] = {};
    std::vector<CardItemRow> rows;
    std::vector<int32_t> owned;
};
extern CardPartUnlocks g_CardPartUnlocks[kCardPartCount];

// True when the item was added to the owned list now. A part, group or key
// out of range, a flag already set, or no row of that group and key does
// nothing; an item owned already only gets its flag.
bool CustomizeUnlock_Grant(int32_t part, int32_t group, int32_t key);

// Start values (process start; tests): no rows, nothing owned or won.
void CustomizeUnlock_Reset();
