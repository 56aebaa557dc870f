// What the battle natives ask of the battle flow, character select and the
// tag tools about the sides, the mode and the music: answers that live in
// records those parts own. Each owner's answers are handed over in one
// table; an empty entry does nothing, and an empty query gives the answer
// written beside it.
#pragma once
#include <cstdint>

struct BtlScriptQueryServices {
    // The side record's character number and boss flag word (none: 0).
    int32_t (*sideCharaNo)(int32_t side) = nullptr;
    int32_t (*sideBossFlag)(int32_t side) = nullptr;
    // The play mode's boss-rush flag (none: 0).
    int32_t (*bossRush)() = nullptr;
    // Tag mode: exchanges the side's active fighter and its partner;
    // answers 1 when they changed places (none: 0).
    int32_t (*tagSwitch)(int32_t side) = nullptr;

    // Character select: the character number kept for the versus screen
    // (none: -1), the character chosen for a side (none: -1), and the
    // music-select byte of its result (none: 0).
    int32_t (*vsScreenCharaNo)() = nullptr;
    int32_t (*selectedChara)(int32_t side) = nullptr;
    int32_t (*musicSelectByte)() = nullptr;
    // The character table: the index of the first entry in use with that
    // name (none: -1).
    int32_t (*charaIndexByName)(const char* name) = nullptr;
    // The music number the start side's record chose (none: 0).
    int32_t (*startSideMusic)() = nullptr;
    // The battle music setting: -1 automatic, -2 mute, else a music number
    // (none: -1; setting it does nothing).
    int32_t (*musicSetting)() = nullptr;
    void (*setMusicSetting)(int32_t value) = nullptr;
};

void BtlScriptQueries_SetServices(const BtlScriptQueryServices& services);
const BtlScriptQueryServices& BtlScriptQueries_Services();
