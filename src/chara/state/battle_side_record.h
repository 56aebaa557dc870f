// The per-side battle record: what one side of the fight keeps across rounds,
// battles and a whole single-player run. Who the side is (members, character,
// colour, human or CPU), its scores and times, its run through a stage table,
// its streak and session counters, per-round statistics, the 256 values battle
// scripts set and get, and its player plate. There are exactly two, side 0 and
// side 1; a battle object finds its side's record by its side byte. The
// record's operations and its snapshot block are in
// battle/records/player_record.h; the character engine reads the fields
// directly.
#pragma once
#include <cstdint>

constexpr int32_t kBtlSideCount = 2;
constexpr int32_t kBtlSideMemberMax = 3;
constexpr int32_t kBtlStageScoreSlots = 16;
constexpr int32_t kBtlStageTimeSlots = 32;
constexpr int32_t kBtlStageTableSize = 100;
constexpr int32_t kBtlSurvivalHistorySize = 999;
constexpr int32_t kBtlSideValueCount = 256;
constexpr int32_t kBtlRoundStatCount = 15;

// Values of teamFlag.
enum BtlSideMode : int32_t {
    kSideSingle = 0,
    kSideTag = 1,  // two members take turns
};

// One stage of a run: the stage number (-1: chosen when the table loads), the
// opponent character, the boss value and the scenes around the fight.
struct BtlStageEntry {
    int32_t number = 0;
    int32_t background = -1;
    int32_t music = -1;
    int32_t opponent = -1;
    int32_t shownOpponent = -1;
    int32_t boss = 0;
    int32_t hidden = 0;
    int32_t winDemo = 1;
    int32_t color = -1;
    int32_t demo = -1;
    int32_t opponentType = -1;
    int32_t talkColor = 0;
    int32_t shownBackground = -1;
};

// The side's entry and waiting timer (arcade training counts it down).
struct BtlEntryTimer {
    int32_t side = 0;
    int32_t remainFrames = 0;
    int32_t limitFrames = 0;
    int32_t holdFrames = 0;  // frames the four speed-up buttons have been held
    int32_t speedLevel = 0;  // 0-3
    int32_t entryChara = 0;
    int32_t entryColor = 0;
    int32_t entryWords[2] = {};  // character select's and training's
    int32_t homeChara = 0;       // the character and colour the side returns to
    int32_t homeColor = 0;
    int32_t vsHold = 1;  // 255 while the versus screen holds the timer
};

// The side's player plate: four textures (frame, panel, character, base)
// with their part numbers, as 32-bit texture handles.
struct BtlPlatePart {
    int32_t part = 0;
    uint32_t texture = 0;
};

struct BtlPlayerPlate {
    int32_t owner = 0;  // the side of the record that owns the plate
    BtlPlatePart parts[4];
    int32_t plateChara = 0;
    int32_t plateMode = 0;  // 0 hidden, 1 own player, 2 second kind
    int32_t plateSide = 0;
    int32_t plateLoaded = 0;
};

struct BTL_PLAYER_RECORD {
    int32_t side = 0;
    int32_t teamFlag = kSideSingle;
    int32_t memberSlot[kBtlSideMemberMax] = {0, 1, 2};  // fighter pool slots of the members
    int32_t activeMember = 0;                           // index into memberSlot
    int32_t reserved0 = 0;
    int32_t memberEnabled[kBtlSideMemberMax] = {1, 1, 1};
    int32_t isHuman = 0;
    int32_t chara = -1;  // character-table index; -1 none
    int32_t color = 0;
    int32_t charaOption = 0;  // 0-15
    int32_t comDataSet = 0;   // comDataNo names the CPU data variant
    int32_t comDataNo = 0;
    int32_t selChara = -1;  // picked on the select screen
    int32_t selColor = 0;
    int64_t totalScore = 0;
    int64_t battleScore = 0;
    int64_t stageScore[kBtlStageScoreSlots] = {};
    int32_t bonusPoints = 0;
    int32_t reserved1 = 0;
    int32_t continueCount = 0;
    int32_t totalTime = 0;   // frames over the run
    int32_t battleTime = 0;  // frames of the current battle (the battle frame counts the main side's)
    int32_t stageTime[kBtlStageTimeSlots] = {};
    BtlEntryTimer entryTimer{0, 30000, 30000};
    int32_t musicSet = 0;
    int32_t musicNo = 0;
    BtlPlayerPlate plate;
    int32_t winStreak = 0;
    int32_t bestStreak = 0;
    int32_t bestStreakChara = 0;
    int32_t cleared = 0;
    int32_t sessionMatches = 0;
    int32_t sessionWins = 0;
    int32_t sessionStreak = 0;
    int32_t sessionBestStreak = 0;
    int32_t singleMode = -1;  // the sub-mode the run was prepared for
    int32_t runStarted = 0;
    int32_t stageIndex = 0;
    int32_t stageTableLoaded = 0;
    int32_t stageCount = 0;
    BtlStageEntry stageTable[kBtlStageTableSize];
    int32_t survivalWins = 0;
    int32_t carryMeter = 0;  // carried from one Survival battle to the next
    int32_t carryLife = 0;
    int32_t survivalHistory[kBtlSurvivalHistorySize] = {};  // opponents met
    int32_t roundBonus[6] = {};
    // Damage reduction in 1/10000 that hit resolution raises: held for its
    // timer, then it falls by the recovery every frame; never more than
    // (100 - floor) x 100.
    int32_t dmgReduceDelay = 60;
    int32_t dmgReduceRecover = 100;
    int32_t dmgReduceFloor = 10;
    int32_t dmgReduceTimer = 0;
    int32_t dmgReduce = 0;
    int32_t roundStats[kBtlRoundStatCount] = {};
    int32_t battleFlags[4] = {};
    int32_t SP[kBtlSideValueCount] = {};  // "SetSP", "GetSP"
    int32_t battleFlagTotal = 0;
    int32_t reserved2 = 0;
    int32_t survivalKind = 0;  // the Survival difficulty curve, 0-2
};

extern BTL_PLAYER_RECORD g_BtlPlayerRecords[kBtlSideCount];

// While set for a side, moves that land a hit are logged by name in the
// fighter's skill buffer when they end (training's move log sets it).
extern int32_t g_BtlSideSkillLog[kBtlSideCount];

// The pool slot of a side's active fighter: the member slot at the active
// member in tag play, else the slot equal to the side; -1 for a side other
// than 0 and 1 or a member index outside the record.
int32_t BtlSide_ActiveSlot(int32_t side);
