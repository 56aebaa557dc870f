/*
 * Fills the battle's tuning record from a Squirrel script and looks up rates in tables of entries.
 * BtlInfo_Load runs the script in a temporary VM, and BtlInfo_Read copies the script's root table
 * into the record through lists that pair key names with fields and defaults. The copies keep the
 * record usable once the VM is gone. If the script does not run, the record keeps the values it
 * already had.
 */
#include "battle/records/battle_info.h"

#include <algorithm>
#include <cstring>

#include "platform/os/log.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

// Built during static initialisation, before kTables appears in the source; that works because
// kTables is constexpr and needs no run-time setup.
BtlInfo g_BtlInfo = BtlInfo_Construct();

namespace {
using sqbind::Object;

constexpr const char* kScriptName = "BattleInfo";
// The most entries BtlInfo_LookupRate reads, so a shorter array passed to it must end with an
// entry whose a is 0.
constexpr int32_t kRateEntries = 12;

struct IntKey {
    const char* key;
    int32_t BtlInfo::*field;
    int32_t fallback;
};

// The scalar keys with the value a missing key gives.
constexpr IntKey kIntKeys[] = {
    {"EXG_LimitVal_Defence", &BtlInfo::defenceLimit, 78},
    {"EXG_DamagePlusVal", &BtlInfo::damagePlus, 30},
    {"EXG_DamagePlusZero", &BtlInfo::damagePlusZero, 111},
    {"EXG_GuardPlusVal", &BtlInfo::guardPlus, 15},
    {"EXG_GuardPlusZero", &BtlInfo::guardPlusZero, 89},
    {"EXG_LimitVal_Attack", &BtlInfo::attackLimit, 48},
    {"EXG_GuardPlusVal_Attack", &BtlInfo::attackGuardPlus, 85},
    {"DamageVal_Ground", &BtlInfo::damageGround, 100},
    {"DamageVal_Air", &BtlInfo::damageAir, 100},
    {"DamageVal_Crouch", &BtlInfo::damageCrouch, 100},
    {"DamageVal_Down", &BtlInfo::damageDown, 100},
    {"TUGJudge_FirstTime", &BtlInfo::judgeFirstTime, 1200},
    {"TUGJudge_DefaultTime", &BtlInfo::judgeDefaultTime, 1200},
    {"TUGJudge_Add", &BtlInfo::judgeAdd, 0},
    {"TUGJudge_Limit", &BtlInfo::judgeLimit, 1200},
};

// A table's element keys and their defaults; a null key is a word the file
// does not set.
struct TableForm {
    const char* key;
    BtlInfoTable BtlInfo::*field;
    const char* words[3];
    BtlInfoEntry fallback;
};

constexpr TableForm kTables[] = {
    {"TUGBoundTimePlus", &BtlInfo::boundTime, {"time", "val", nullptr}, {0, 0, 0}},
    {"EXG_PlusCorrect", &BtlInfo::plusCorrect, {"val", "param", nullptr}, {100, 100, 0}},
    {"EXG_PlusCorrect_ComboTime", &BtlInfo::comboTime, {"time", "param", "flags"}, {0, 100, 0}},
};

// Every slot gets the fallback, not just those in use, so entries past count hold defaults instead
// of values from an earlier read.
void ResetTable(BtlInfoTable& table, const BtlInfoEntry& fallback) {
    table.count = 0;
    std::fill(std::begin(table.entries), std::end(table.entries), fallback);
}

void ReadInfoTable(const Object& array, BtlInfoTable& table, const TableForm& form) {
    ResetTable(table, form.fallback);
    if (array.GetType() != OT_ARRAY) return;
    SQ_ObjectArray view(array);
    // Elements beyond the table's capacity are dropped.
    table.count = std::clamp(view.Length(), 0, kBtlInfoTableSize);
    for (int32_t i = 0; i < table.count; ++i) {
        Object element;
        // A malformed element keeps its defaults but still holds its place, so later elements do
        // not shift down.
        if (!view.GetAt(element, i) || element.GetType() != OT_TABLE) continue;
        BtlInfoEntry& entry = table.entries[i];
        // Key names map by position to a, b and c: for the combo time table "time" goes to a,
        // "param" to b and "flags" to c.
        int32_t* words[3] = {&entry.a, &entry.b, &entry.c};
        const int32_t fallbacks[3] = {form.fallback.a, form.fallback.b, form.fallback.c};
        for (int w = 0; w < 3; ++w)
            if (form.words[w]) *words[w] = Sqrat_GetIntSlot(element, form.words[w], fallbacks[w]);
    }
}

void ReadRecord(const Object& root, BtlInfo& info) {
    for (const IntKey& k : kIntKeys) info.*k.field = Sqrat_GetIntSlot(root, k.key, k.fallback);
    for (const TableForm& form : kTables) ReadInfoTable(root.GetSlot(form.key), info.*form.field, form);
    const char* message = Sqrat_GetStringSlot(root, "EXG_PlusCorrectMessage");
    // Clearing first and copying one byte less than the size keeps the text terminated even when
    // it is cut; a missing message leaves it empty.
    std::memset(info.message, 0, sizeof info.message);
    if (message) std::strncpy(info.message, message, sizeof info.message - 1);
}
}  // namespace

// Resets the tables only; the scalar fields keep whatever BtlInfo itself starts them with.
BtlInfo BtlInfo_Construct() {
    BtlInfo info;
    for (const TableForm& form : kTables) ResetTable(info.*form.field, form.fallback);
    return info;
}

bool BtlInfo_Read(BtlInfo& info, CSquirrel& vm, const char* path) {
    info.loaded = 0;
    const bool ran = vm.LoadScriptFile(path, kScriptName) != 0;
    if (ran) {
        const Object table = sqbind::RootTable(vm.GetVM()).GetSlot("BattleInfo");
        if (table.GetType() == OT_TABLE) ReadRecord(table, info);
        info.loaded = 1;
    }
    // Runs whether or not the load worked, after the table object has gone out of scope.
    vm.RemoveScript(kScriptName);
    return ran;
}

bool BtlInfo_Load() {
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    if (BtlInfo_Read(g_BtlInfo, vm, kBattleInfoPath)) return true;
    Log_Line("talvorin: %s did not load; the battle runs on the built-in tuning values", kBattleInfoPath);
    return false;
}

// Each entry's b applies to m below its a, and the last one also covers everything above, so
// entries must rise by a. With {5, 90}, {10, 80} and a zero entry, m = 3 gives 90, m = 5 gives 80
// and m = 20 still gives 80. An m below 1, or an empty table, gives 100.
int32_t BtlInfo_LookupRate(const BtlInfoEntry* entries, int32_t m) {
    if (m < 1) return 100;
    int32_t rate = 100;
    for (int32_t i = 0; i < kRateEntries; ++i) {
        if (entries[i].a == 0) break;
        // Taken before the comparison, so the entry that ends the search supplies the rate.
        rate = entries[i].b;
        if (entries[i].a > m) break;
    }
    return rate;
}
