// Small services of the battle's main module: the text on each side's name
// plate (a win count, or in record mode a match record), the hook through
// which the stage's music script acts at round start, and a flag byte.
#pragma once
#include <cstdint>
#include <string>

#include "chara/state/battle_side_record.h"

// What the name plates read of the side records, the system texts and the
// online session; handed over whole. Empty entries answer 0, "" and none.
struct BtlSideCounts {
    int32_t winCount = 0;
    int32_t recordCount = 0;
    int32_t earlierCounter = 0;
    int32_t laterCounter = 0;
};

struct BtlNamePlateServices {
    BtlSideCounts (*sideCounts)(int32_t side) = nullptr;
    // A word of the system text table (none: "").
    const char* (*systemWord)(int32_t number) = nullptr;
    // The online result flag and the second online flag: either keeps the
    // plates out of record mode (none: 0).
    int32_t (*onlineRecordBlock)() = nullptr;
    // The further flags that hide the plates (none: 0), and the battle's
    // local side (none: 0).
    int32_t (*plateHidden)() = nullptr;
    int32_t (*localSide)() = nullptr;
};
void BtlNamePlate_SetServices(const BtlNamePlateServices& services);

// The text on a side's plate (the HUD owns the plate's other fields).
struct BtlNamePlate {
    std::string text;
};
extern BtlNamePlate g_BtlNamePlates[kBtlSideCount];

// System words of the plates.
constexpr int32_t kSysWordWinSingle = 137;
constexpr int32_t kSysWordWinMany = 138;
constexpr int32_t kSysWordNoWin = 147;

void BtlPlayerName_ClearAll();
// Empties one side's plate (nothing for another side number).
void BtlPlayerName_ClearSide(int32_t side);
// Builds both plates: in record mode "<count> <label> (<later>/<earlier>)";
// otherwise "<wins> <label>", or word 147 without wins; empty during replay
// playback outside record mode.
void BtlPlayerName_BuildAll();
// Clears the local side's plate in single play.
void BtlPlayerName_ClearLocal();
// Whether the plates show in this play mode.
bool BtlPlayerName_IsShown();

// Calls "initround" of the root table "stage_bgm" of the battle VM, with
// "stage_bgm" as its environment; nothing when either is missing. A script
// error is reported by the script host and the round goes on.
void BtlScript_CallStageRoundHook();
