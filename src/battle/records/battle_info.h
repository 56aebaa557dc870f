// The fight's tuning numbers from "./data/BattleInfo.txt": meter gain limits
// and bonuses, the damage percentages by the defender's posture, the guard
// judge times, and three small tables keyed by time or step. The file is a
// script whose root slot "BattleInfo" is a table of these keys:
//   integers "EXG_LimitVal_Defence", "EXG_DamagePlusVal", "EXG_DamagePlusZero",
//     "EXG_GuardPlusVal", "EXG_GuardPlusZero", "EXG_LimitVal_Attack",
//     "EXG_GuardPlusVal_Attack", "DamageVal_Ground", "DamageVal_Air",
//     "DamageVal_Crouch", "DamageVal_Down", "TUGJudge_FirstTime",
//     "TUGJudge_DefaultTime", "TUGJudge_Add", "TUGJudge_Limit";
//   the text "EXG_PlusCorrectMessage" (63 characters kept);
//   arrays of tables "TUGBoundTimePlus" {time, val}, "EXG_PlusCorrect"
//     {val, param} and "EXG_PlusCorrect_ComboTime" {time, param, flags}, of
//     which the first 16 elements are read.
// A missing key gives its default (see kBtlInfoDefaults in the source).
#pragma once
#include <cstdint>

class CSquirrel;

constexpr const char* kBattleInfoPath = "./data/BattleInfo.txt";
constexpr int32_t kBtlInfoTableSize = 16;
constexpr int32_t kBtlInfoMessageSize = 64;

// One entry of the three tables; what the three words mean depends on the
// table ({time, val, spare}, {val, param, spare}, {time, param, flags}).
struct BtlInfoEntry {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

struct BtlInfoTable {
    int32_t count = 0;
    BtlInfoEntry entries[kBtlInfoTableSize];
};

struct BtlInfo {
    int32_t loaded = 0;
    int32_t defenceLimit = 0;
    int32_t damagePlus = 30;
    int32_t damagePlusZero = 111;
    int32_t guardPlus = 15;
    int32_t guardPlusZero = 89;
    int32_t attackLimit = 0;
    int32_t attackGuardPlus = 0;
    int32_t damageGround = 100;
    int32_t damageAir = 100;
    int32_t damageCrouch = 100;
    int32_t damageDown = 0;
    int32_t judgeFirstTime = 1200;
    int32_t judgeDefaultTime = 1200;
    int32_t judgeAdd = 0;
    int32_t judgeLimit = 1200;
    BtlInfoTable boundTime;      // {time, val, spare}
    BtlInfoTable plusCorrect;    // {val, param, spare}
    BtlInfoTable comboTime;      // {time, param, flags}
    char message[kBtlInfoMessageSize] = {};
};
extern BtlInfo g_BtlInfo;

// The start-up values: a battle without the file runs on these, with the
// defence limit, attack limit, attack guard plus and the down percentage 0.
BtlInfo BtlInfo_Construct();
// Runs the file on `vm` and copies "BattleInfo" into `info`: true (loaded 1)
// whenever the file ran, also without the table (then nothing else changes);
// false (loaded 0, the values unchanged) when it cannot be run. The script is removed
// again either way.
bool BtlInfo_Read(BtlInfo& info, CSquirrel& vm, const char* path);
// The global record from kBattleInfoPath on a temporary VM; logs a failure.
bool BtlInfo_Load();

// The rate of a {time, val} table at time m: 100 for m below 1; otherwise
// the val of the first of the first 12 entries whose time exceeds m, or of
// the last entry looked at (an entry with time 0 ends the walk unread).
int32_t BtlInfo_LookupRate(const BtlInfoEntry* entries, int32_t m);
