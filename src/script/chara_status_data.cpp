/*
 * Turns a character's status script into a CharaStatusData record. The loader runs the text on the
 * given VM, reads the root table it left key by key, then takes the table and the script record
 * off the VM again. The readers do not stop at a bad value: they store a substitute and leave the
 * first complaint in a thread-local string, which the loader clears before reading and hands out
 * as the problem. A record is therefore made even when the script fails, and only the problem text
 * tells the caller so.
 */
#include "script/chara_status_data.h"

#include <algorithm>
#include <string>

#include "files/file_text.h"
#include "platform/os/log.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

namespace {

using sqbind::Object;

constexpr int32_t kRatioTotal = 100;

// The first value of the wrong kind the read on this thread met ("" none):
// a number given as text reads as 0, which empties a life bar before the
// round starts, so the loader refuses such a script instead.
thread_local std::string t_wrongValue;

// Squirrel has a type of its own for booleans, so true or false does not count as a number here.
bool IsNumber(const Object& value) { return value.GetType() == OT_INTEGER || value.GetType() == OT_FLOAT; }

// Later complaints are dropped, so the text names the first bad value in the order of ReadStatus,
// not in the order of the script.
void NoteWrongKind(const std::string& key, const char* wanted) {
    if (t_wrongValue.empty()) t_wrongValue = key + " is not " + wanted;
}

// An absent key is no mistake and takes the fallback silently; only a value that is present and
// not a number is noted.
int32_t Int(const Object& table, const char* key, int32_t fallback) {
    const Object value = table.GetSlot(key);
    if (!value.IsNull() && !IsNumber(value)) NoteWrongKind(key, "a number");
    return Sqrat_GetIntSlot(table, key, fallback);
}

// Calls visit(index, element) for the first `limit` elements of the slot's
// array (or integer-keyed table).
template <typename Visit>
int32_t ForElements(const Object& table, const char* key, int32_t limit, Visit&& visit) {
    SQ_ObjectArray array(table.GetSlot(key));
    // A limit of INT32_MAX visits the whole list; a smaller one protects the fixed array the
    // visitor writes to.
    const int32_t count = std::min(array.Length(), limit);
    for (int32_t i = 0; i < count; ++i) {
        Object element;
        array.GetAt(element, i);
        visit(i, element);
    }
    // The number of elements visited, which ReadBlast stores as its count; a negative length would
    // come out as 0.
    return std::max(count, 0);
}

// Integer elements overwrite the values in order; an element that is not a
// number gives 0. A lone number where the list belongs reads as no list at
// all (every value 0: for the life parts, a fighter with no life), so it is
// a value of the wrong kind too.
template <size_t N>
void ReadInts(const Object& table, const char* key, int32_t (&values)[N]) {
    // A table passes as a list because ForElements also reads integer keys.
    const SQObjectType type = table.GetSlot(key).GetType();
    if (type != OT_NULL && type != OT_ARRAY && type != OT_TABLE) NoteWrongKind(key, "a list");
    // Elements past N are ignored, and places the list does not reach keep what the caller put
    // there: {50} read over {0, 5, 10, 15} gives {50, 5, 10, 15}.
    ForElements(table, key, int32_t(N), [&](int32_t i, const Object& element) {
        // The index goes into the complaint, as in "HpDivValue[2] is not a number".
        if (!IsNumber(element)) NoteWrongKind(std::string(key) + "[" + std::to_string(i) + "]", "a number");
        values[i] = IsNumber(element) ? element.ToInt() : 0;
    });
}

std::string Text(const Object& table, const char* key) {
    const SQObjectType type = table.GetSlot(key).GetType();
    if (type != OT_NULL && type != OT_STRING) NoteWrongKind(key, "a text");
    const char* text = Sqrat_GetStringSlot(table, key);
    // The copy keeps the text alive after the loader has deleted the status table; a null pointer
    // becomes an empty text.
    return text ? text : "";
}

// An array appends one pair per element; anything else gives exactly one
// pair {0, 0}.
std::vector<CharaStatusPair> ReadPairs(const Object& table, const char* key, const char* secondKey) {
    std::vector<CharaStatusPair> pairs;
    // An absent key gives one zero pair, but an empty array gives an empty vector, so users of the
    // pairs cannot count on a first element.
    if (table.GetSlot(key).GetType() != OT_ARRAY) return {CharaStatusPair{}};
    ForElements(table, key, INT32_MAX, [&](int32_t, const Object& element) {
        pairs.push_back({Int(element, "num", 0), Int(element, secondKey, 0)});
    });
    return pairs;
}

void ReadMvActions(const Object& table, CharaStatusMvAction (&actions)[kStatusMvActions]) {
    // Actions the script does not list keep these values: full gains and finish type 0.
    for (CharaStatusMvAction& action : actions) action = {{100, 100, 100, 100}, 0};
    ForElements(table, "MvActionParam", INT32_MAX, [&](int32_t, const Object& element) {
        // "pos" chooses the action, not the place in the list. An entry without it goes to action
        // 0, and of two entries with the same "pos" the later one sets the finish type.
        const int32_t pos = Int(element, "pos", 0);
        if (pos < 0 || pos >= kStatusMvActions) return;
        CharaStatusMvAction& action = actions[pos];
        // A listed action without "finishtype" gets 1, unlike the 0 of an unlisted one.
        action.finishType = Int(element, "finishtype", 1);
        if (element.GetSlot("gaugeplusval").IsNull()) return;
        std::fill(std::begin(action.gaugePlusVal), std::end(action.gaugePlusVal), 0);
        // Once a gain list is given, the 100s no longer stand in for missing places: {50, 60}
        // gives {50, 60, 0, 0}, and an empty list gives {100, 0, 0, 0}.
        action.gaugePlusVal[0] = 100;
        ReadInts(element, "gaugeplusval", action.gaugePlusVal);
    });
}

void ReadBlast(const Object& table, CharaStatusData& record) {
    if (table.GetSlot("Blast_DamagePlus").GetType() != OT_ARRAY) return;
    // At most kStatusBlastMax values are stored, and the count says how many of them came from the
    // script. Without an array the count stays at the 0 of a new record.
    record.blastDamagePlusCount = ForElements(table, "Blast_DamagePlus", kStatusBlastMax, [&](int32_t i, const Object& element) {
        record.Blast_DamagePlus[i] = Int(element, "val", 0);
    });
}

void ReadTug(const Object& status, CharaStatusTug& tug) {
    tug = CharaStatusTug{};
    const Object table = status.GetSlot("TUG");
    // Without the sub-table the struct's own initial values stand, and they differ from the
    // per-key defaults below: MaxKeepTime is then 300, but 600 when "TUG" exists and only leaves
    // that key out.
    if (table.GetType() != OT_TABLE) return;
    // A list fills entry by entry and leaves the rest 0, so {100, 200} is followed by ten zeros. A
    // single number, or the default 100, goes to all twelve.
    if (table.GetSlot("AutoFramePlus").GetType() == OT_ARRAY) {
        ReadInts(table, "AutoFramePlus", tug.AutoFramePlus);
    } else {
        std::fill(std::begin(tug.AutoFramePlus), std::end(tug.AutoFramePlus), Int(table, "AutoFramePlus", 100));
    }
    const Object bound = table.GetSlot("BoundTimePlus");
    if (bound.GetType() == OT_ARRAY) {
        ForElements(table, "BoundTimePlus", kStatusTugEntries, [&](int32_t i, const Object& element) {
            tug.BoundTimePlus[i] = {Int(element, "time", 0), Int(element, "val", 0)};
        });
    } else {
        // One table with "time" and "val" serves all twelve entries; an absent key gives zeros.
        std::fill(std::begin(tug.BoundTimePlus), std::end(tug.BoundTimePlus),
                  CharaStatusBoundTime{Int(bound, "time", 0), Int(bound, "val", 0)});
    }
    tug.ShieldFramePlus = Int(table, "ShieldFramePlus", 1);
    tug.JustShieldPlus = Int(table, "JustShieldPlus", 10000);
    tug.PassiveMovePlus = Int(table, "PassiveMovePlus", 5000);
    tug.PressureVal_Min = Int(table, "PressureVal_Min", 100);
    tug.PressureVal_Max = Int(table, "PressureVal_Max", 100);
    tug.MaxKeepTime = Int(table, "MaxKeepTime", 600);
    tug.BreakTime = Int(table, "BreakTime", 600);
    tug.OverBreakTime = Int(table, "OverBreakTime", 600);
    tug.JustShieldMinus = Int(table, "JustShieldMinus", 1);
    tug.FaildGuardMinus = Int(table, "FaildGuardMinus", 1);
    tug.Liberate_AutoPlusVal = Int(table, "Liberate_AutoPlusVal", 100);
    tug.ReduceSuccessPlus = Int(table, "ReduceSuccessPlus", 1000);
    tug.JudgeWin_ExgPlusVal = Int(table, "JudgeWin_ExgPlusVal", 100);
    tug.JudgeWin_AttackPlusVal = Int(table, "JudgeWin_AttackPlusVal", 100);
    tug.JudgeAstralWin_AttackPlusVal = Int(table, "JudgeAstralWin_AttackPlusVal", 100);
    tug.JudgeBreak_ExgPlusVal = Int(table, "JudgeBreak_ExgPlusVal", 100);
    tug.EnemyTUGBreak_AttackPlusVal = Int(table, "EnemyTUGBreak_AttackPlusVal", 100);
}

// Every key of the table, with its default when absent (also when `t` is no
// table at all).
void ReadStatus(const Object& t, CharaStatusData& r) {
    r.StartPosition = Int(t, "StartPosition", 320);
    r.StartPosition_Partner = Int(t, "StartPosition_Partner", 240);
    r.AttackRate = Int(t, "AttackRate", 100);
    r.ComboRate = Int(t, "ComboRate", 96);
    ReadInts(t, "HpDivValue", r.HpDivValue);
    ReadInts(t, "HpDivRatio", r.HpDivRatio);
    // Must follow the read of the ratios. With no "HpDivRatio" they are still all 0, and the first
    // segment gets the whole 100. HpDivValue is left as the script gave it.
    CharaStatusData_NormaliseHpDivRatio(r.HpDivRatio);
    r.GuardRange = Int(t, "GuardRange", 65536);
    r.ScratchDamageVal_Atk = Int(t, "ScratchDamageVal_Atk", 100);
    r.ScratchDamageVal_Def = Int(t, "ScratchDamageVal_Def", 100);
    r.ScratchDamageVal_ExDef = Int(t, "ScratchDamageVal_ExDef", 100);
    r.Swing_ExgPlusVal = Int(t, "Swing_ExgPlusVal", 100);
    r.SeedGaugeCorrectValue_Plus = Int(t, "SeedGaugeCorrectValue_Plus", 100);
    r.SeedGaugeCorrectValue_Minus = Int(t, "SeedGaugeCorrectValue_Minus", 100);
    r.Liberate_Minus = Int(t, "Liberate_Minus", 100);
    r.OverLiberate_Minus = Int(t, "OverLiberate_Minus", 90);
    r.Liberate_EXGPlusVal = Int(t, "Liberate_EXGPlusVal", 100);
    r.Liberate_AttackPlusVal = Int(t, "Liberate_AttackPlusVal", 100);
    r.Liberate_SpMinusVal = Int(t, "Liberate_SpMinusVal", 100);
    r.Liberate_SpMinusVal_AMO = Int(t, "Liberate_SpMinusVal_AMO", 100);
    r.Liberate_SpMinusVal_DangerAMO = Int(t, "Liberate_SpMinusVal_DangerAMO", 100);
    r.ComboRate_HitCount = Int(t, "ComboRate_HitCount", 0);
    r.ComboRate_CorrectVal = Int(t, "ComboRate_CorrectVal", 100);
    r.GuardEffName = Text(t, "GuardEffName");
    r.FailedGuardEffName = Text(t, "FailedGuardEffName");
    r.CP_VecMinus_Ground = ReadPairs(t, "CP_VecMinus_Ground", "minus");
    r.CP_VecMinus_Air = ReadPairs(t, "CP_VecMinus_Air", "minus");
    r.CP_VecMinus_AirBound = ReadPairs(t, "CP_VecMinus_AirBound", "minus");
    r.CP_Time_Val = ReadPairs(t, "CP_Time_Val", "val");
    ReadMvActions(t, r.MvActionParam);
    r.GaugePlus_DamageMinVal = Int(t, "GaugePlus_DamageMinVal", 0);
    r.VS_AtkVal = Int(t, "VS_AtkVal", 20);
    // These defaults have to be in place before ReadInts, which overwrites only the places the
    // script lists.
    const int32_t quarters[4] = {0, 5, 10, 15};
    std::copy(quarters, quarters + 4, r.VS_AtkVal_HP);
    std::copy(quarters, quarters + 4, r.VS_DefVal_HP);
    ReadInts(t, "VS_AtkVal_HP", r.VS_AtkVal_HP);
    ReadInts(t, "VS_DefVal_HP", r.VS_DefVal_HP);
    r.VS_HealVal[0] = 1;
    r.VS_HealVal[1] = 2;
    ReadInts(t, "VS_HealVal", r.VS_HealVal);
    r.GuardDam_CorrectLower = Int(t, "GuardDam_CorrectLower", 10);
    r.GuardDam_CorrectHeal = Int(t, "GuardDam_CorrectHeal", 10000);
    r.GuardDam_StopTime = Int(t, "GuardDam_StopTime", 60);
    ReadBlast(t, r);
    ReadTug(t, r.TUG);
    // The fallback for these four keys comes from the record itself, not from a constant. This
    // function does not set those two fields, so a new record gives 0.
    r.PowUp_HpSource_StopFrame = Int(t, "PowUp_HpSource_StopFrame", r.powUpStopFrameDefault);
    r.PowUpD_HpSource_StopFrame = Int(t, "PowUpD_HpSource_StopFrame", r.powUpStopFrameDefault);
    r.PowUp_HpSource_Heal = Int(t, "PowUp_HpSource_Heal", r.powUpHealDefault);
    r.PowUpD_HpSource_Heal = Int(t, "PowUpD_HpSource_Heal", r.powUpHealDefault);
    r.PowUp_AttackRate = Int(t, "PowUp_AttackRate", 104);
    r.PowUpD_AttackRate = Int(t, "PowUpD_AttackRate", 107);
    r.PowUp_DefenseRate = Int(t, "PowUp_DefenseRate", 93);
    r.PowUpD_DefenseRate = Int(t, "PowUpD_DefenseRate", 90);
}

// Truncation toward zero; a value outside the 32-bit range gives INT32_MIN,
// as a 32-bit x86 conversion does, instead of undefined behaviour.
int32_t Truncate(float value) {
    // Floats just below -2147483648 are 256 apart, so the lower bound is the next one down and
    // INT32_MIN itself still passes. The upper bound is the first float too large. Negating the
    // whole test also sends NaN to INT32_MIN.
    if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

// Works in place in two passes: the first finds the sum and the last non-zero weight, the second
// scales, and the rounding difference then goes to that last weight. For {30, 30, 30, 0} the sum
// is 90, each 30 becomes 33, and the missing 1 makes the third 34.
void CharaStatusData_NormaliseHpDivRatio(int32_t (&ratio)[kStatusHpParts]) {
    // 64 bits wide, since four 32-bit weights can add up to more than an int32_t holds.
    int64_t sum = 0;
    int32_t last = -1;
    for (int32_t i = 0; i < kStatusHpParts; ++i) {
        sum += ratio[i];
        if (ratio[i] != 0) last = i;
    }
    if (sum == kRatioTotal) return;
    if (sum == 0) {
        ratio[0] = kRatioTotal;
        return;
    }
    // The sum is not 0 here, so at least one weight is non-zero and `last` is a valid index below.
    const float scale = float(kRatioTotal) / float(sum);
    int64_t scaled = 0;
    for (int32_t& value : ratio) {
        if (value == 0) continue;
        value = Truncate(float(value) * scale);
        // Keeps a small segment from vanishing. {1, 1, 1, 397} scales by 0.25 to 0, 0, 0 and 99;
        // the zeros become 1, the total is 102, and the last weight drops to 97.
        if (value == 0) value = 1;
        scaled += value;
    }
    // Weights of mixed sign can scale to very large numbers, so the correction is added in 64 bits
    // and clamped before the cast.
    ratio[last] = int32_t(std::clamp<int64_t>(ratio[last] + (kRatioTotal - scaled), INT32_MIN, INT32_MAX));
}

int32_t CharaStatusData_LoadFromBuffer_Sq(CSquirrel* vm, const char* text, int32_t length,
                                          std::unique_ptr<CharaStatusData>* out, const char* source,
                                          std::string* problem) {
    auto record = std::make_unique<CharaStatusData>();
    const bool ran = vm && vm->LoadScriptBuffer(text, length, kStatusTableName, source);
    std::string found;
    if (ran) {
        const Object table = sqbind::RootTable(vm->GetVM()).GetSlot(kStatusTableName);
        // The string outlives a load, so a complaint from an earlier script on this thread would
        // otherwise be reported for this one.
        t_wrongValue.clear();
        ReadStatus(table, *record);
        found = table.GetType() == OT_TABLE ? t_wrongValue : std::string(kStatusTableName) + " is not a table";
        // Each status script uses the same root name. If the table stayed, a later script that
        // defines none would be read with this character's numbers.
        vm->DeleteRootEntry(kStatusTableName);
    } else {
        found = Sq_LastFailure();
        Log_Line("talvorin: status script %s did not run (%s); the fighter keeps the reset status values",
                 source ? source : kStatusTableName, found.c_str());
    }
    if (problem) *problem = found;
    // Done after a failed run too, so that the shared record name is free for the next status
    // script.
    if (vm) vm->RemoveScript(kStatusTableName);
    // Whatever record `out` owned before is destroyed here; without `out` the new one is dropped
    // on return.
    if (out) *out = std::move(record);
    return 1;
}

int32_t CharaStatusData_LoadFromFile_Sq(CSquirrel* vm, const char* path, std::unique_ptr<CharaStatusData>* out) {
    FileText file;
    // The buffer loader takes a signed 32-bit length, so a larger file counts as unreadable.
    if (!file.Load(path) || file.Size() > uint32_t(INT32_MAX)) return 0;
    // Without `out` the call only tells whether the file can be read; the script is not run.
    if (!out) return 1;
    // The path becomes the source name in the log line and the errors. A result of 1 means the
    // file was read, not that its script ran.
    return CharaStatusData_LoadFromBuffer_Sq(vm, file.Data(), int32_t(file.Size()), out, path);
}
