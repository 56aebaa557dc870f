// What the character loop reads of the battle flow's state: the mode, the
// round flow, the scene hold on the loop and the per-side input displays.
// The battle flow subsystem owns these records and will provide them in
// full; this header gives the fields the loop touches.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "chara/state/battle_side_record.h"
#include "shell/play_modes.h"

struct BtlModeInfo {
    // The side of the player who started the mode (1 = player 2).
    int32_t side = 0;
    int32_t playKind = kPlayKindSingle;
    int32_t subMode = kSubModeNormal;
    // What the fighters' input reads: the side the local player plays, and
    // the single-pad modes' settings that let the pad drive the other side
    // (side swap 1, or story setting 100).
    int32_t humanSide = 0;
    int32_t sideSwap = 0;
    int32_t storySetting = 0;
    // Set once a single-play mode was chosen.
    int32_t modeSet = 0;
    // Two words passed through from the mode start.
    int32_t value = 0;
    int32_t kind = 0;
    // Cleared on every return to the title.
    int32_t titleReturn[2] = {};

    // The battle's own words (battle/records/mode_info.h resets, saves and
    // loads them): what the battle frame counts, the attract-mode state, the
    // layering ranks, the music, the course words, the rule and the training
    // position preset.
    int32_t frameAdvanced = 0;      // the fight frame counter advanced this frame
    int32_t frameCounter = 0;       // frames run while not paused
    int32_t fightFrameCounter = 0;  // ... and after the round intro
    int32_t clockCounter = 0;       // ... and with no round finish nor slow-motion hold
    int32_t demoMode = 0;           // an attract-mode battle runs
    int32_t demoInterrupt = 0;      // a credit or start entry arrived during it
    int32_t impactCounter = 0;
    int32_t rankTable[12] = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};      // 12 = none
    int32_t baseRankTable[12] = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};  // 12 = none
    int32_t musicNumber = 0;  // -1 = none
    int32_t spareWord = 0;
    int32_t chosenSubMode = 0;  // the sub-mode the mode set-up was asked for
    int32_t courseFlagA = 0;
    int32_t courseFlagB = 0;
    int32_t courseWord = 0;
    int32_t spareWord2 = 0;
    int32_t ruleWords[4] = {};  // level, damage level, rounds, time kind
    int32_t ruleWord = 0;
    int32_t trainingPositions[4] = {};

    // A new single-play mode: its other words cleared, marked set unless -1.
    void ResetWithMode(int32_t mode) {
        subMode = mode;
        modeSet = mode != kSubModeNone ? 1 : 0;
        value = kind = 0;
        titleReturn[0] = titleReturn[1] = 0;
    }

    bool IsSingle(int32_t mode) const { return playKind == kPlayKindSingle && subMode == mode; }
    bool IsNormalBattle() const { return IsSingle(kSubModeNormal); }
    // Arcade on one of the special courses of the arcade menu.
    bool IsNormalBattleEx() const { return IsNormalBattle() && (courseFlagA != 0 || courseFlagB != 0); }
    bool IsArcadeTraining() const { return IsSingle(kSubModeArcadeTraining); }
    bool IsTimeAttack() const { return IsSingle(kSubModeTimeAttack); }
    bool IsSurvival() const { return IsSingle(kSubModeSurvival); }
    bool IsVersus() const { return playKind == kPlayKindVersusPlayers || playKind == kPlayKindVersusCpu; }
    // Training in a battle: arcade training of single play, or training.
    bool IsTrainingBattle() const { return IsArcadeTraining() || playKind == kPlayKindTraining; }
    bool IsScoreAttack() const { return IsSingle(kSubModeScoreAttack); }
    bool IsLessonKind() const { return playKind == kPlayKindTutorial || playKind == kPlayKindSkillTraining; }
};
extern BtlModeInfo g_BtlModeInfo;

// How the players are connected: 1 local, 2 online (0 before any mode).
constexpr int32_t kConnectionLocal = 1;
extern int32_t g_PlayConnectionKind;

struct BtlRoundFlowRecord {
    int32_t phase = 0;  // 0 while no round runs; 2 or more while a round runs
    // Nonzero while a round is being finished.
    int32_t finishState = 0;
    int32_t finishCounter = 0;
    // 255 once the round is decided: gauges gain nothing more.
    int32_t finishFlag = 0;

    bool IsFinishing() const { return finishState != 0 || finishCounter != 0; }
};
extern BtlRoundFlowRecord g_BtlRoundFlow;

// A side's combo correction, which a move's start-correction timing lowers.
struct BtlComboCorrection {
    int32_t current = 0;  // percent; 0 or less counts as 100
    int32_t lastTiming = 0;
};
extern BtlComboCorrection g_BtlComboCorrection[kBtlSideCount];

// A score after adding a signed amount: never below 0 nor above
// 999,999,999.
constexpr int64_t kBtlScoreMax = 999999999;
inline int64_t BtlScore_Add(int64_t score, int64_t amount) {
    return std::clamp<int64_t>(std::clamp<int64_t>(score, 0, kBtlScoreMax) + std::clamp<int64_t>(amount, -kBtlScoreMax, kBtlScoreMax), 0, kBtlScoreMax);
}

// Per player slot, the value that decides which way two fighters standing
// at the same x face: the larger faces left. Equal values keep the facing.
constexpr int32_t kBtlSideOrderSlots = 16;
extern int32_t g_BtlSideOrderTable[kBtlSideOrderSlots];

// Set while the replay and demo feed of the pads runs.
extern int32_t g_BtlPadFeedFlag;

// Two bytes that talk, arcade and ending scenes set while they hold the
// character loop; none when no scene holds it.
extern const uint8_t* g_BtlSuspendRecord;

// The per-side input display: the last nine inputs, one direction byte and a
// byte per button (1 held).
constexpr int32_t kInputDisplayLength = 9;
constexpr int32_t kInputDisplayButtons = 12;

struct BtlInputDisplayEntry {
    uint8_t dir = 0;
    uint8_t buttons[kInputDisplayButtons] = {};
};

struct BtlInputDisplay {
    BtlInputDisplayEntry entries[kInputDisplayLength];
    int32_t newest = 0;  // index of the newest entry
};
extern BtlInputDisplay g_BtlInputDisplay[kBtlSideCount];

// Start values (process start; tests).
void BtlFlowState_Reset();

// Snapshot blocks (battle_flow_snapshot.cpp): the combo corrections, two
// words a side, and the input displays, nine entries of 13 bytes and the
// newest index a side.
size_t BtlComboCorrection_Save(uint8_t* out, size_t room);
size_t BtlComboCorrection_Load(const uint8_t* in, size_t size);
size_t BtlInputDisplay_Save(uint8_t* out, size_t room);
size_t BtlInputDisplay_Load(const uint8_t* in, size_t size);
