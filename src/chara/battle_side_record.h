// The per-side battle record of the battle flow, as far as battle objects
// read it: which fighter pool slot is the side's active fighter. The battle
// flow subsystem owns the record and will provide it in full.
#pragma once
#include <cstdint>

constexpr int32_t kBtlSideCount = 2;
constexpr int32_t kBtlSideMemberMax = 6;

enum BtlSideMode : int32_t {
    kSideSingle = 0,
    kSideTag = 1,  // several members take turns
};

struct BTL_PLAYER_RECORD {
    int32_t firstWord = 0;  // pool index of the side's first member
    int32_t mode = kSideSingle;
    int32_t members[kBtlSideMemberMax] = {};  // fighter pool indices
    int32_t memberPos = 0;                    // current member position
    // Damage correction set by hit resolution: after its delay runs out the
    // value falls by the step every frame, down to 0.
    int32_t damageCorrect = 0;
    int32_t damageCorrectDelay = 0;
    int32_t damageCorrectStep = 0;
    // While set, moves that land a hit are logged by name in the fighter's
    // skill buffer when they end.
    int32_t skillLog = 0;
    // The battle flow's course words: frames the local player's side fought
    // in single play (the battle frame counts them), the survival wins and
    // survival course, and the index of the course's current stage.
    int32_t battleTime = 0;
    int32_t survivalWins = 0;
    int32_t survivalKind = 0;
    int32_t stageIndex = 0;
    // Who fights for the side, as character select leaves it.
    int32_t isHuman = 1;
    int32_t chara = -1;
    int32_t color = 0;
    int32_t charaOption = 0;
    int32_t comDataSet = 0;
    int32_t comDataNo = 0;
    int32_t selChara = -1;
    int32_t selColor = 0;
    int32_t musicSet = 0;
    int32_t musicNo = -1;
};

extern BTL_PLAYER_RECORD g_BtlPlayerRecords[kBtlSideCount];
