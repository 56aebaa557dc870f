// The TUG gauge's records: a track of 12 cells shared by the two sides, one
// record per side and one record for the judge clock that names a "surge"
// side at the end of every cycle. The damage formula reads the break and
// judge states; the HUD steps and draws the gauge. A cell is 10000 points.
#pragma once
#include <cstddef>
#include <cstdint>

#include "script/chara_status_data.h"

constexpr int32_t kTugCells = 12;
constexpr int32_t kTugCellPoints = 10000;
constexpr int32_t kTugBreakMarks = 6;

enum TugBreakState : int32_t {
    kTugBreakNone = 0,
    kTugBroken = 1,
    kTugBrokenTwice = 2,
    kTugConvertBreak = 10,
};

enum TugJudgeResult : int32_t {
    kTugJudgeNone = 0,
    kTugJudgeSurge = 1,
    kTugJudgeLost = 2,
    kTugJudgeEven = 3,
};

struct BtlTugRecord {
    // The active character's TUG parameters, copied from its status record
    // every frame by the HUD feed.
    CharaStatusTug params;
    int32_t side = 0;
    int32_t posX = 0;  // reference position of the side's gauge
    int32_t posY = 0;
    int32_t shownCells = 0;  // the displayed value, easing towards the real one
    int32_t shownFraction = 0;
    int32_t cells = 0;
    int32_t fraction = 0;
    int32_t emptyTimer = 0;  // on reaching 0 (free frames only) the gauge empties
    int32_t unusedWord = 0;
    int32_t breakState = kTugBreakNone;
    int32_t cellsAtBreak = 0;
    int32_t breakTimer = 0;
    int32_t breakDuration = 0;
    int32_t breakFlash = 0;
    int32_t positionPercent = 100;  // 0 at the side's back screen edge, 100 at its front
    int32_t liberated = 0;
    int32_t liberationType = 0;
    int32_t gainedThisCycle = 0;
    int32_t share = 5000;  // of the judge, in 1/10000
    int32_t judgeResult = kTugJudgeNone;
    int32_t judgeWins = 0;
    int32_t winsHold = 0;     // training: judge wins are not counted
    int32_t savedResult = 0;  // the judge result when a convert break started
    int32_t unusedWord2 = 0;
    int32_t frameCounter = 0;
    int32_t lockCounter = 0;  // while positive the side gains nothing and is out of the judge
    int32_t disabled = 0;
    int32_t closeCall = 0;
};

struct BtlTugState {
    int32_t breakMarks[2][kTugBreakMarks] = {};
    int32_t frameCounter = 0;
    int32_t blinkCounter = 0;
    int32_t judgeProgress = 0;
    int32_t cycleIndex = 0;
    int32_t cycleLength = 60000;
    int32_t firstCycleLength = 60000;
    int32_t defaultCycleLength = 60000;
    int32_t cycleLengthLimit = 60000;
    int32_t cycleLengthStep = 0;
    int32_t timeRatePercent = 0;  // 0 counts as 100
    int32_t judgeDisabled = 0;
    int32_t judgeSpeed = 0;  // below 0 switches the judge off
    float ratio = 0.5f;      // side 0's share, 0..1
    float shownRatio = 0.5f;
    int32_t ratioDirection = 0;
    float ratioSpeed = 0.0f;
    int32_t evenFlag = 0;
    int32_t yOffset = 0;
};

extern BtlTugRecord g_BtlTugSides[2];
extern BtlTugState g_BtlTugState;

// The snapshot block of the TUG gauge (tug_record_snapshot.cpp): both side
// records with their parameters, then the judge clock.
size_t BtlTug_Save(uint8_t* out, size_t room);
size_t BtlTug_Load(const uint8_t* in, size_t size);

// The TUG side record of a side; none outside 0 and 1.
BtlTugRecord* BtlTug_Side(int32_t side);

// A battle's (and a round's) start: the judge clock from the battle
// information's judge times (x 100), ratio even, both side records empty
// with share 5000 and no results. The characters' parameters stay.
void BtlPcGauge_InitBattle();
