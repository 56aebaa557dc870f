// What the gauge natives of "BMvEff" (life, special gauge, liberation, the
// TUG gauge, guard and skill counters, training queries) ask of the battle
// HUD, the battle rules and the training tools, which own the records and
// hand their answers over in one table. An empty entry does nothing, and an
// empty query gives the answer written beside it.
#pragma once
#include <cstdint>
#include <span>

class CHARA_DATA;

// A fighter's special gauge as the natives read it.
// A special gauge's modes, as the scripts' constants name them.
enum BtlSpGaugeMode : int32_t {
    kSpGaugeModeNormal = 0,
    kSpGaugeModeLiberate = 1,       // while a liberation runs
    kSpGaugeModeOverLiberate = 2,   // while a liberation started from a full gauge runs
};

struct BtlSpGaugeFacts {
    int32_t value = 0;
    int32_t maximum = 0;
    int32_t limitTime = 0;  // while set, script gains are scaled by their limit
    int32_t liberating = 0;
    int32_t fullLiberation = 0;  // liberation started from a full gauge
    int32_t liberationType = 0;
};

// The timers of a special gauge that scripts set.
enum BtlSpGaugeTimer : int32_t {
    kSpTimerLimit = 0,  // scales script gains while it runs
    kSpTimerZero = 1,
};

// The natives' view of a side's TUG record (the battle's own record, which
// the character engine cannot include, is BtlTugRecord): its stock, its
// break and its judge.
struct BtlTugView {
    int32_t stock = 0;
    int32_t stockExtra = 0;
    int32_t breakState = 0;  // 0 none, 2 surge break, 10 convert break, else running
    int32_t breakTimeLeft = 0;
    int32_t breakTimeTotal = 0;
    int32_t breakImpact = 0;
    int32_t judge = 0;  // 0 none, 1, 2, 3
    int32_t judgeWins = 0;
    int32_t savedJudge = 0;  // the judge a convert break replaced
    int32_t spFlag = 0;
};

// The battle-wide TUG time shift.
struct BtlTugTimeShift {
    int32_t value = 0;
    int32_t maximum = 0;
    int32_t rate = 0;  // percent; 0 counts as 100
};

// A side's combo display on the HUD.
struct BtlComboDisplay {
    int32_t active = 0;
    int32_t rate = 0;  // percent; below 1 counts as 100
    int32_t lastValue = 0;
    int32_t timePos = 0;  // where the combo time stands
};

// A row of the battle rules' combo-time correction table: a threshold
// time, then the row's percent and flags.
struct BtlComboTimeRow {
    int32_t threshold = 0;
    int32_t values[2] = {};
};

// The row a combo time has reached: the one with the highest threshold
// below the time; the lowest row while the time is under every threshold or
// negative; -1 for an empty table. The rules file lists the rows from the
// highest threshold down, and then this is simply the first row below the
// time, else the last; a file listing them upwards picks the same rows.
int32_t BtlComboTime_RowFor(std::span<const BtlComboTimeRow> rows, int32_t time);

// The training setting as the natives read it.
constexpr int32_t kTrainingGaugeSettings = 20;
struct BtlTrainingFacts {
    int32_t active = 0;  // the battle is a training battle
    int32_t playerSide = 0;
    int32_t surgeMode = 0;
    int32_t quickRecover = 0;
    int32_t shieldOn = 0;
    int32_t shieldAll = 0;
    int32_t gauges[kTrainingGaugeSettings] = {};
};

struct BtlGaugeNativeServices {
    // The special gauge of a fighter (none: all 0), its change by an amount
    // (-1 the whole gauge, -2 the pending amount), direction (0 gain, 1
    // spend) and rating, answering the change applied (none: 0); its pending
    // amount dropped; a timer set.
    BtlSpGaugeFacts (*spGauge)(const CHARA_DATA& fighter) = nullptr;
    int32_t (*changeSp)(CHARA_DATA& fighter, int32_t amount, int32_t direction, bool rated) = nullptr;
    void (*dropSpPending)(CHARA_DATA& fighter) = nullptr;
    void (*setSpTimer)(CHARA_DATA& fighter, BtlSpGaugeTimer timer, int32_t frames) = nullptr;
    // Liberation of a fighter's gauge: its start (the gauge record's part),
    // end, drain (by value, by percent of the start or of what is left), the
    // drain value, the type.
    void (*liberateStart)(CHARA_DATA& fighter) = nullptr;
    void (*liberateEnd)(CHARA_DATA& fighter) = nullptr;
    void (*liberateDrain)(CHARA_DATA& fighter, int32_t value, int32_t mode) = nullptr;
    void (*setLiberateDrainValue)(CHARA_DATA& fighter, int32_t value) = nullptr;
    void (*setLiberateType)(CHARA_DATA& fighter, int32_t type) = nullptr;
    // The HUD's part of a liberation start: the side's gauge panel animation
    // and the notice line of the battle words.
    void (*showLiberation)(int32_t side) = nullptr;

    // Damage from an attacker's hit of a base amount with a minimum, after
    // the attacker's damage preparation (none: the base); the notices after
    // a fighter's life changed and went down.
    int32_t (*calcDamage)(CHARA_DATA& defender, CHARA_DATA& attacker, int32_t base, int32_t minimum) = nullptr;
    void (*lifeChanged)(CHARA_DATA& fighter) = nullptr;
    void (*lifeLowered)(CHARA_DATA& fighter) = nullptr;

    // A side's TUG record (none: none, and its natives answer 0), a break
    // started with two script values, a bar-meter gain of the side with a
    // pressure flag, the time shift (none: none).
    BtlTugView* (*tugRecord)(int32_t side) = nullptr;
    void (*tugSetBreak)(BtlTugView& record, int32_t a, int32_t b) = nullptr;
    void (*addTugMeter)(int32_t side, int32_t amount, int32_t pressure) = nullptr;
    BtlTugTimeShift* (*timeShift)() = nullptr;

    // Battle rules and records: a side's combo display (none: none), the
    // combo-time correction table (none: empty), a side's skill counter
    // incremented, a side's score (none: none).
    BtlComboDisplay* (*comboDisplay)(int32_t side) = nullptr;
    std::span<const BtlComboTimeRow> (*comboTimeTable)() = nullptr;
    void (*countSkill)(int32_t side, int32_t counter) = nullptr;
    int64_t* (*score)(int32_t side) = nullptr;

    // Training: the setting (none: not a training battle), and a damage
    // record of a gauge change on the training player's side.
    BtlTrainingFacts (*training)() = nullptr;
    void (*pushTrainingGauge)(int32_t applied) = nullptr;
};

void BtlGaugeNatives_SetServices(const BtlGaugeNativeServices& services);
const BtlGaugeNativeServices& BtlGaugeNatives_Services();
