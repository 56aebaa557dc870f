// Card parts won by play: each part of the player card (frame, panel,
// character, plate base) has an unlock grid of 28 groups of 16 flags, item
// rows with their unlock group and key, and a list of the items owned. A
// grant sets the flag of (group, key) and adds the item of that group and
// key to the owned list; an item owned already is left alone.
//
// The rows are the customize item tables and the grid and the owned list
// live in the save data; both belong to subsystems above this one, which
// hand them over as one table (CustomizeUnlock_SetStore).
#pragma once
#include <cstdint>

enum CardPart : int32_t {
    kCardPartFrame = 0,
    kCardPartPanel = 1,
    kCardPartChara = 2,
    kCardPartPlateBase = 3,
};
constexpr int32_t kCardPartCount = 4;
constexpr int32_t kUnlockGroups = 28;
constexpr int32_t kUnlockKeysPerGroup = 16;

// Where a grant reads and writes. An empty entry makes every grant do
// nothing (false).
struct CustomizeUnlockStore {
    // The id of the part's item row unlocked by (group, key); false when no
    // row has that group and key.
    bool (*findItem)(int32_t part, int32_t group, int32_t key, int32_t* id) = nullptr;
    bool (*flag)(int32_t part, int32_t group, int32_t key) = nullptr;
    void (*setFlag)(int32_t part, int32_t group, int32_t key) = nullptr;
    bool (*owns)(int32_t part, int32_t id) = nullptr;
    // False when the owned list is full.
    bool (*addOwned)(int32_t part, int32_t id) = nullptr;
};
void CustomizeUnlock_SetStore(const CustomizeUnlockStore& store);

// True when the item was added to the owned list now. A part, group or key
// out of range, a flag already set, or no row of that group and key does
// nothing; an item owned already (or one a full list cannot take) only gets
// its flag.
bool CustomizeUnlock_Grant(int32_t part, int32_t group, int32_t key);
