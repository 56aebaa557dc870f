// The character status record: the per-character numbers of the battle rules
// (start position, damage and combo rates, life-bar segments, gauge gains,
// guard-gauge parameters). Each character's status script builds one table,
// "Battle_Status"; the record is filled from it with a default for every key
// the table leaves out. A fighter owns its record for the battle.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSquirrel;

constexpr int32_t kStatusHpParts = 4;
constexpr int32_t kStatusMvActions = 32;
constexpr int32_t kStatusGaugeGains = 4;
constexpr int32_t kStatusBlastMax = 10;
constexpr int32_t kStatusTugEntries = 12;

struct CharaStatusPair {
    int32_t first = 0;   // "num"
    int32_t second = 0;  // "minus" ("val" for the time values)

    bool operator==(const CharaStatusPair&) const = default;
};

// The gauge gains and finish type of one move action.
struct CharaStatusMvAction {
    int32_t gaugePlusVal[kStatusGaugeGains] = {};
    int32_t finishType = 0;
};

struct CharaStatusBoundTime {
    int32_t time = 0;
    int32_t val = 0;
};

// The guard-gauge block, read from the sub-table "TUG".
struct CharaStatusTug {
    int32_t AutoFramePlus[kStatusTugEntries] = {};
    CharaStatusBoundTime BoundTimePlus[kStatusTugEntries] = {};
    int32_t ShieldFramePlus = 0;
    int32_t JustShieldPlus = 0;
    int32_t PassiveMovePlus = 0;
    int32_t PressureVal_Min = 100;
    int32_t PressureVal_Max = 100;
    int32_t MaxKeepTime = 300;
    int32_t BreakTime = 300;
    int32_t OverBreakTime = 300;
    int32_t JustShieldMinus = 0;
    int32_t FaildGuardMinus = 0;
    int32_t Liberate_AutoPlusVal = 0;
    int32_t ReduceSuccessPlus = 0;
    int32_t JudgeWin_ExgPlusVal = 100;
    int32_t JudgeWin_AttackPlusVal = 100;
    int32_t JudgeAstralWin_AttackPlusVal = 100;
    int32_t JudgeBreak_ExgPlusVal = 100;
    int32_t EnemyTUGBreak_AttackPlusVal = 0;
};

// Field names are the table's keys. A default-built record holds what the
// loader's reset leaves: everything 0 except the gauge parameters, the
// Liberate values and the rates, and the guard-gauge block's values for a
// script without "TUG".
struct CharaStatusData {
    int32_t StartPosition = 0;
    int32_t StartPosition_Partner = 0;
    int32_t AttackRate = 100;
    int32_t ComboRate = 96;
    int32_t reservedZero = 0;  // never read: the first life-bar segment
    int32_t HpDivValue[kStatusHpParts] = {};
    int32_t HpDivRatio[kStatusHpParts] = {};
    int32_t GuardRange = 0;
    int32_t ScratchDamageVal_Atk = 0;
    int32_t ScratchDamageVal_Def = 0;
    int32_t ScratchDamageVal_ExDef = 0;
    int32_t Swing_ExgPlusVal = 0;
    int32_t SeedGaugeCorrectValue_Plus = 0;
    int32_t SeedGaugeCorrectValue_Minus = 0;
    int32_t reserved100 = 100;      // copied into the meter gauge at object reset
    int32_t reserved20000 = 20000;  // copied into the meter gauge at object reset
    int32_t Liberate_Minus = 100;
    int32_t OverLiberate_Minus = 90;
    int32_t Liberate_EXGPlusVal = 100;
    int32_t Liberate_AttackPlusVal = 100;
    int32_t Liberate_SpMinusVal = 100;
    int32_t Liberate_SpMinusVal_AMO = 100;
    int32_t Liberate_SpMinusVal_DangerAMO = 100;
    int32_t powUpStopFrameDefault = 0;  // the life regeneration delay
    int32_t powUpHealDefault = 0;       // the life regeneration amount per frame
    int32_t ComboRate_HitCount = 0;
    int32_t ComboRate_CorrectVal = 0;
    std::string GuardEffName;
    std::string FailedGuardEffName;
    std::vector<CharaStatusPair> CP_VecMinus_Ground;
    std::vector<CharaStatusPair> CP_VecMinus_Air;
    std::vector<CharaStatusPair> CP_VecMinus_AirBound;
    std::vector<CharaStatusPair> CP_Time_Val;
    CharaStatusMvAction MvActionParam[kStatusMvActions] = {};
    int32_t GaugePlus_DamageMinVal = 0;
    int32_t VS_AtkVal = 0;
    int32_t VS_AtkVal_HP[4] = {};
    int32_t VS_DefVal_HP[4] = {};
    int32_t VS_HealVal[2] = {};
    int32_t GuardDam_CorrectLower = 0;
    int32_t GuardDam_CorrectHeal = 0;
    int32_t GuardDam_StopTime = 0;
    int32_t blastDamagePlusCount = 0;
    int32_t Blast_DamagePlus[kStatusBlastMax] = {};
    CharaStatusTug TUG;
    int32_t PowUp_HpSource_StopFrame = 0;
    int32_t PowUpD_HpSource_StopFrame = 0;
    int32_t PowUp_HpSource_Heal = 0;
    int32_t PowUpD_HpSource_Heal = 0;
    int32_t PowUp_AttackRate = 104;
    int32_t PowUpD_AttackRate = 107;
    int32_t PowUp_DefenseRate = 93;
    int32_t PowUpD_DefenseRate = 90;
};

// The name of the status table, and of the script record it is run under.
inline constexpr const char* kStatusTableName = "Battle_Status";

// Runs `text` on `vm` and fills a new record from its "Battle_Status" table;
// the table and the script record are removed from the VM again. A script
// that does not run leaves the record as the reset built it (StartPosition
// 0, not 320); a "Battle_Status" that is no table gives every default. The
// record goes to `out` (when given). Returns 1. `source` names the text in
// the log line a failing script writes and its errors. `problem` (when
// given) gets why the text is not a usable status script: the script's
// error, a "Battle_Status" that is no table, or the first value of the
// wrong kind (text where a number belongs, and the like); "" when there is
// none. The record is made either way.
int32_t CharaStatusData_LoadFromBuffer_Sq(CSquirrel* vm, const char* text, int32_t length,
                                          std::unique_ptr<CharaStatusData>* out, const char* source = nullptr,
                                          std::string* problem = nullptr);
// Reads the whole file at `path` through the file layer and loads it as
// above. Returns 0, with no record, when the file cannot be read.
int32_t CharaStatusData_LoadFromFile_Sq(CSquirrel* vm, const char* path, std::unique_ptr<CharaStatusData>* out);

// The life-bar weights made to sum to 100: a sum of 0 gives [100, 0, 0, 0];
// otherwise each non-zero weight is scaled (at least 1) and the last
// non-zero one takes the rounding difference.
void CharaStatusData_NormaliseHpDivRatio(int32_t (&ratio)[kStatusHpParts]);
