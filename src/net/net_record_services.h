// What the online records ask of the game's tables, which live in
// subsystems above this one: the character and stage lists, the colour
// unlocks and the player's custom colours, the character points rewards and
// the single-play record tables. The game hands them over once at start-up
// (NetRecord_SetServices); an empty entry answers as its comment says, so
// tests and tools run the records without the game's data.
#pragma once
#include <cstdint>

constexpr int32_t kNetCustomColourWords = 6;
constexpr int32_t kNetSinglePlayEntries = 28;

struct NetRecordServices {
    // The character exists in the battle character table (empty: 0..26).
    bool (*characterExists)(int32_t character) = nullptr;
    // The id the battle log's row 5 holds for the character at this index
    // of the battle character list, or -1 (empty: the index itself).
    int32_t (*characterId)(int32_t index) = nullptr;
    // The stage exists in the stage list (empty: stage 0 only).
    bool (*stageExists)(int32_t stage) = nullptr;
    // The colour number (below 42) is unlocked for the character (empty: all).
    bool (*colourUnlocked)(int32_t character, int32_t colour) = nullptr;
    // The first six components of the character's custom colour 0..4; false
    // (empty too) leaves them 0.
    bool (*customColour)(int32_t character, int32_t custom, int32_t out[kNetCustomColourWords]) = nullptr;
    // The character points rewards a loaded record unlocks (empty: none).
    void (*unlockRewards)(int32_t slot, int32_t points) = nullptr;
    // The single-play record tables A, B and C the own profile's display
    // slots show (empty: all 0).
    void (*singlePlayTables)(uint32_t a[kNetSinglePlayEntries], uint32_t b[kNetSinglePlayEntries],
                             uint32_t c[kNetSinglePlayEntries]) = nullptr;
};

void NetRecord_SetServices(const NetRecordServices& services);
const NetRecordServices& NetRecord_Services();
