// What the move-table natives ask of the battle flow, the HUD, hit
// resolution, the camera and the online, training, tutorial and save-data
// code: answers and records that those parts own. The owners hand their
// answers over in one table; an empty entry does nothing, and an empty query
// gives the answer written beside it.
#pragma once
#include <cstdint>
#include <span>

class CHARA_DATA;
class CBtlPCGauge_StockTimer;
class PLAYER_DATA;
struct BtlComboView;
struct BtlTrainingRecord;
struct CharaStatusData;

// The round as the battle flow keeps it.
struct BtlRoundFacts {
    int32_t koFlag = 0;          // either KO flag of the battle is set
    int32_t roundWins[2] = {};   // per side: a round win is recorded
    int32_t firstLose[2] = {};   // per side: the first-loss byte
    int32_t extraRound = 0;
    int32_t timeUnlimited = 0;   // the round time setting is "unlimited"
    int32_t framesLeft = 0;      // of the round time
    int32_t round = 0;           // the round number
    int32_t winnerSide = -1;     // -1 while no side has won
    int32_t charaMoveMode = 0;   // 0 enabled, 1 limited, 2 disabled
};

// A side's special gauge as the command checks read it: its value, the
// alternative value that gauge mode 1 shows, and the mode.
struct BtlSideGaugeView {
    int32_t value = 0;
    int32_t altValue = 0;
    int32_t mode = 0;
};

// The mission flags of the tutorial modes.
enum BtlMissionFlag : uint32_t {
    kMissionSamplePlay = 0x1,
    kMissionFirst = 0x2,
    kMissionSecond = 0x4,
};

struct MoveTableServices {
    // Battle flow: the round (none: all 0, no winner), the battle talk
    // switch and its check (none: 0 and 1), a side's script values (none:
    // no values), the virtual-guard keep check (none: 0), the start side's
    // course entry word 5 (none: 0), entry [row][playerNo] of the mode's
    // position table (none: 0).
    BtlRoundFacts (*roundFacts)() = nullptr;
    int32_t (*talkSwitch)() = nullptr;
    int32_t (*talkDone)() = nullptr;
    std::span<int32_t> (*sideValues)(int32_t side) = nullptr;
    int32_t (*vguardCheckKeep)(CHARA_DATA& object) = nullptr;
    int32_t (*courseBoss)() = nullptr;
    int32_t (*positionBuffer)(int32_t row, int32_t playerNo) = nullptr;
    // The camera's screen transform of a point in screen fractions (none:
    // unchanged).
    void (*screenTransform)(float& x, float& y) = nullptr;

    // HUD and hit resolution: a side's combo record (none: none), adding to
    // its shown combo count, a new stock-timer gauge for a fighter (none:
    // none), the catch-box check of the object's catch slot (none: 0), the
    // standard call with its eleven-word record.
    BtlComboView* (*comboView)(int32_t side) = nullptr;
    void (*addComboCount)(int32_t side, int32_t count) = nullptr;
    CBtlPCGauge_StockTimer* (*createStockTimerGauge)(CHARA_DATA& owner) = nullptr;
    int32_t (*checkCatchBox)(CHARA_DATA& object) = nullptr;
    void (*stdCall)(CHARA_DATA& object, std::span<const int32_t, 11> record) = nullptr;

    // Online battle (none: offline, match kind 0, controller side -1).
    int32_t (*onlineBattle)() = nullptr;
    int32_t (*matchKind)() = nullptr;
    int32_t (*localControllerSide)() = nullptr;
    // Training: the current cancel-shield record (none: none). Tutorial: its
    // down status, and the mission flags (none: 0).
    const BtlTrainingRecord* (*cancelShieldRecord)() = nullptr;
    void (*setTutorialDownStatus)(int32_t status) = nullptr;
    uint32_t (*missionFlags)() = nullptr;
    // Play counters and the subtitle setting of the save data (none: 0).
    void (*incrementPlayCounter)(int32_t counter) = nullptr;
    int32_t (*subtitleFlag)() = nullptr;
    // Battle flow: sound effects are suppressed (none: 0); the battle is in
    // one of its frozen states (none: 0); a demonstration battle runs (none:
    // 0); the local player's side of an online match (none: 0); the delay
    // before life grows back that a status record gives (none: the delay is
    // left as it is).
    int32_t (*effectsSuppressed)() = nullptr;
    int32_t (*battleFrozen)() = nullptr;
    int32_t (*demoBattle)() = nullptr;
    int32_t (*localPlayerSide)() = nullptr;
    int32_t (*lifeRegenDelay)(const CharaStatusData& status) = nullptr;
    // Input: the start button of pad 0 or 1 was pressed this frame (none: 0).
    int32_t (*startPressed)(int32_t pad) = nullptr;

    // Command checks: the life level 0..1000 of a life on a status record
    // (none: 1000), a side's special gauge (none: all 0), the object's
    // projectile-limit byte and user parameter word of an index and the
    // owner's special-command flag of an index (none, or an index out of
    // range: 0).
    int32_t (*lifeLevel)(const CharaStatusData& status, int32_t life) = nullptr;
    BtlSideGaugeView (*sideGauge)(int32_t side) = nullptr;
    int32_t (*fireballLimit)(const CHARA_DATA& object, int32_t index) = nullptr;
    int32_t (*userParam)(const CHARA_DATA& object, int32_t index) = nullptr;
    int32_t (*spCommandFlag)(const PLAYER_DATA& owner, int32_t index) = nullptr;
};

void MoveTable_SetServices(const MoveTableServices& services);
const MoveTableServices& MoveTable_Services();
