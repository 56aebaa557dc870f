// Reading "data/VectorTable.txt" into a BtlVectorTable (the reading rules
// are in vector_table.h).
#include <algorithm>
#include <cstring>

#include "chara/motion/vector_table.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

namespace {

using sqbind::Object;

// The same name goes to LoadScriptFile and RemoveScript, so the two calls must keep sharing it.
constexpr const char* kScriptName = "VectorTable";
// A step's "ukemitime" of this value counts as absent.
constexpr int32_t kUkemiTimeAbsent = 5656565;
// A row holds, in order, the vector's index, x, y, xAdd and yAdd.
constexpr int32_t kTblRowLength = 5;
// Stands in for the name of a hit mark whose table has none.
constexpr const char* kNoMarkName = "XXXXXXXXX";
// Names an "EX" hit stop that has no name of its own; the named levels fall back to their own key
// instead.
constexpr const char* kNoLevelName = "XXX";

// Ties a flag's spelling in the script to its bit. ReadFlags uses the name both bare and behind
// "flag_", so one entry serves both ways of writing it.
struct FlagName {
    const char* name;
    uint32_t bit;
};

// A step flag can be set from the file only if it has an entry here.
constexpr FlagName kStepFlags[] = {
    {"boundwall", kVecStep_BoundWall},
    {"boundwalleffect", kVecStep_BoundWallEffect},
    {"boundgroundeffect", kVecStep_BoundGroundEffect},
    {"erasekasanari", kVecStep_EraseKasanari},
    {"boundend", kVecStep_BoundEnd},
    {"isgroundvector", kVecStep_IsGroundVector},
    {"guardfloat", kVecStep_GuardFloat},
    {"isviewhitbacktime", kVecStep_IsViewHitBackTime},
    {"noboundmutekiplus", kVecStep_NoBoundMutekiPlus},
    {"usecombopoint", kVecStep_UseComboPoint},
    {"down", kVecStep_Down},
    {"boundwall_stageside", kVecStep_BoundWallStageSide},
    {"nextnodown", kVecStep_NextNoDown},
};

// The hit-stop levels a file may name, in the order they take their places.
constexpr const char* kHitStopLevels[] = {"Light", "Middle", "Heavy", "None", "S_Heavy", "SS_Heavy", "S_Light"};

// The marks used when a file gives no complete hit-mark list. Names are in
// the developers' code page (Shift-JIS).
struct BuiltInMark {
    // Raw bytes that are copied as they are, so saving or retyping them in another encoding would
    // change the names scripts see.
    const char* name;
    const char* word;
};

// The order matters, because UseBuiltInMarks copies the entries in sequence and their place here
// becomes their index in the list. Literals such as "\x83" "b" are split on purpose: b is a hex
// digit, and joined to the escape it would be read as part of the number.
constexpr BuiltInMark kBuiltInMarks[] = {
    {"\x83p\x83\x93\x83` \x8e\xe3", "Eff_Hit_PunchA"},             // punch, light
    {"\x83p\x83\x93\x83` \x92\x86", "Eff_Hit_PunchB"},             // punch, medium
    {"\x83p\x83\x93\x83` \x8b\xad", "Eff_Hit_PunchC"},             // punch, heavy
    {"\x83L\x83" "b\x83N \x8e\xe3", "Eff_Hit_KickA"},              // kick, light
    {"\x83L\x83" "b\x83N \x92\x86", "Eff_Hit_KickB"},              // kick, medium
    {"\x83L\x83" "b\x83N \x8b\xad", "Eff_Hit_KickC"},              // kick, heavy
    {"\x83p\x83\x93\x83` \x93\xc1", "Eff_Hit_PunchD"},             // punch, special
    {"\x83L\x83" "b\x83N \x93\xc1", "Eff_Hit_KickD"},              // kick, special
    {"\x8b\x8c\x8e" "a\x82\xe8", "Eff_Hit_SlashOld"},              // old slash
    {"\x94R\x82\xa6", "Eff_Hit_Fire"},                              // fire
    {"\x93\x80\x8c\x8b", "Eff_Hit_Freeze"},                         // freeze
    {"\x93" "d\x8c\x82", "Eff_Hit_Thunder"},                        // thunder
    {"\x94\xad\x8c\xf5 A", "Eff_Hit_FlashA"},                       // flash A
    {"\x94\xad\x8c\xf5 B", "Eff_Hit_FlashB"},                       // flash B
    {"\x82\xc8\x82\xb5", ""},                                       // none: no mark
    {"\x94\xad\x8c\xf5\x81H", "Eff_Hit_Flash"},                     // flash?
    {"\x8e" "a\x82\xe8", "Eff_Hit_Slash"},                          // slash
    {"\x8e" "a\x82\xe8 \x93\xc1", "Eff_Hit_SlashD"},                // slash, special
    {"\x8e" "a\x82\xe8 \x8e\xe3", "Eff_Hit_SlashA"},                // slash, light
    {"\x8e" "a\x82\xe8 \x92\x86", "Eff_Hit_SlashB"},                // slash, medium
    {"\x8e" "a\x82\xe8 \x8b\xad", "Eff_Hit_SlashC"},                // slash, heavy
    {"\x93\xcb\x82\xab", "Eff_Hit_Thrust"},                         // thrust
    {"\x93\xcb\x82\xab \x93\xc1", "Eff_Hit_ThrustD"},               // thrust, special
    {"\x93\xcb\x82\xab \x8e\xe3", "Eff_Hit_ThrustA"},               // thrust, light
    {"\x93\xcb\x82\xab \x92\x86", "Eff_Hit_ThrustB"},               // thrust, medium
    {"\x93\xcb\x82\xab \x8b\xad", "Eff_Hit_ThrustC"},               // thrust, heavy
};

int32_t Int(const Object& table, const char* key, int32_t fallback) { return Sqrat_GetIntSlot(table, key, fallback); }

// The fallback covers only a missing or null slot. A slot that holds something for which the
// string reader returns null gives an empty string, not the fallback.
std::string Text(const Object& table, const char* key, const char* fallback = "") {
    const Object value = table.GetSlot(key);
    if (value.IsNull()) return fallback;
    const char* text = Sqrat_GetStringSlot(table, key);
    return text ? text : "";
}

// Accepts a true bool or a non-zero integer. Floats, strings and null count as false, so flag_down
// = 1 sets the flag but flag_down = 1.0 does not.
bool IsTrue(const Object& value) {
    if (value.GetType() == OT_BOOL) return value.GetObject()._unVal.nInteger != 0;
    return value.GetType() == OT_INTEGER && value.ToInt() != 0;
}

// A "Tbl" row's numbers, when it is an array of at least five numbers.
bool ReadRow(const Object& row, int32_t (&values)[kTblRowLength]) {
    if (row.GetType() != OT_ARRAY) return false;
    SQ_ObjectArray view(row);
    // Longer rows are accepted, and what follows the fifth element is ignored.
    if (view.Length() < kTblRowLength) return false;
    for (int32_t i = 0; i < kTblRowLength; ++i) {
        Object value;
        view.GetAt(value, i);
        // Elements before the bad one have already been written, so callers must not use values
        // after a false result.
        if (value.GetType() != OT_INTEGER && value.GetType() != OT_FLOAT) return false;
        values[i] = int32_t(value.ToInt());
    }
    return true;
}

// Keeps a number from the file from sizing a vector past kBtlVectorIndexMax + 1 elements, and
// rejects the -1 that stands for a missing number.
bool UsableIndex(int32_t index) { return index >= 0 && index <= kBtlVectorIndexMax; }

// Works in two passes: the first finds the largest usable index, the second fills the slots. Rows
// numbered 0 and 3 give four vectors, with 1 and 2 left at their defaults.
void ReadVectors(const Object& tbl, std::vector<BtlVectorValue>& vectors) {
    int32_t largest = -1;
    SqArray_ForEach(tbl, [&](int32_t, const Object& row) {
        int32_t v[kTblRowLength];
        if (ReadRow(row, v) && UsableIndex(v[0])) largest = std::max(largest, v[0]);
    });
    // With no usable row, largest is still -1 and the vector ends up empty.
    vectors.assign(size_t(largest + 1), BtlVectorValue{});
    SqArray_ForEach(tbl, [&](int32_t, const Object& row) {
        int32_t v[kTblRowLength];
        // This must be the same test as in the first pass; it is what guarantees that v[0] lies
        // inside the vector.
        if (!ReadRow(row, v) || !UsableIndex(v[0])) return;
        BtlVectorValue& vector = vectors[size_t(v[0])];
        // When two rows share an index the later one wins, and it starts from defaults rather than
        // from the earlier row.
        vector = BtlVectorValue{};
        vector.x = v[1];
        vector.y = v[2];
        vector.xAdd = v[3];
        vector.yAdd = v[4];
    });
}

// A pattern is a motion number or a motion name.
void ReadPattern(const Object& step, const char* key, int32_t& number, std::string& name) {
    // A string fills only the name and a number only the number; with any other type both keep the
    // caller's values. PrepareBounce looks up the name only when the number is 0.
    const Object value = step.GetSlot(key);
    if (value.GetType() == OT_STRING) {
        name = value.ToString();
    } else if (value.GetType() == OT_INTEGER || value.GetType() == OT_FLOAT) {
        number = int32_t(value.ToInt());
    }
}

// A flag can be written as a slot (flag_down = true) or as a name in an array (flags = ["down"]).
// The two forms are ORed together, so flag_down = false does not cancel a "down" in the array.
uint32_t ReadFlags(const Object& step) {
    uint32_t flags = 0;
    for (const FlagName& flag : kStepFlags)
        if (IsTrue(step.GetSlot((std::string("flag_") + flag.name).c_str()))) flags |= flag.bit;
    SqArray_ForEach(step.GetSlot("flags"), [&](int32_t, const Object& name) {
        // Entries that are not strings, and names that match no flag exactly, case included, are
        // passed over without an error.
        if (name.GetType() != OT_STRING) return;
        for (const FlagName& flag : kStepFlags)
            if (std::strcmp(name.ToString(), flag.name) == 0) flags |= flag.bit;
    });
    return flags;
}

// Even an entry that is not a table yields a step, so the steps after it keep their index. Such a
// step has vectorTime 0, while a table without "vector_time" gets -1.
BtlVectorStep ReadStep(const Object& step, int32_t setUkemiTime) {
    BtlVectorStep s;
    if (step.GetType() != OT_TABLE) {
        s.vectorTime = 0;
        return s;
    }
    s.vectorType = Int(step, "vector_type", 1);
    s.vectorNum = Int(step, "vector_num", 0);
    ReadPattern(step, "hit_pattern", s.hitPatternNumber, s.hitPatternName);
    ReadPattern(step, "guard_pattern", s.guardPatternNumber, s.guardPatternName);
    s.vectorTime = Int(step, "vector_time", -1);
    s.returnTime = Int(step, "vector_returntime", 0);
    s.returnValue = Int(step, "vector_returnvalue", 100);
    s.groundUkemiNum = Int(step, "ground_ukemi_num", -1);
    s.ukemiTime = Int(step, "ukemitime", kUkemiTimeAbsent);
    // The set's time fills in only for an absent one. With 20 in the set, a step without
    // "ukemitime" gets 20, but a step that says 0 keeps 0.
    if (s.ukemiTime == kUkemiTimeAbsent) s.ukemiTime = setUkemiTime;
    s.flags = ReadFlags(step);
    s.outEffectName = Text(step, "out_effect_name");
    return s;
}

// Reads one set and its steps. A missing "number" becomes -1, which makes ReadSets drop the set.
BTLVECTORSTATUS ReadSet(const Object& table) {
    BTLVECTORSTATUS s;
    s.number = Int(table, "number", -1);
    s.name = Text(table, "name");
    // Taken from the file as written, not counted from the steps, so it can differ from
    // steps.size().
    s.tblCount = Int(table, "tblcount", 0);
    s.prioVector = Int(table, "prio_vector", 100);
    s.downPrioVector = Int(table, "downprio_vector", 100);
    s.koVector = Int(table, "ko_vector", 0);
    s.counterHitVector = Int(table, "counterhit_vector", -1);
    s.reflexHitVector = Int(table, "reflexhit_vector", -1);
    // Chara_CheckWallBound takes -1 to mean that the set names no bounce, and then asks the battle
    // script for one.
    s.wallBoundVector = Int(table, "wallbound_vector", -1);
    s.downHitVector = Int(table, "downhit_vector", -1);
    s.hitFlagOn = Int(table, "hitflag_on", 0);
    s.hitFlagSet = Int(table, "hitflag_set", -1);
    s.hitFlagCheck = Int(table, "hitflag_check", -1);
    s.hitFlagVector = Int(table, "hitflag_vector", -1);
    s.power = Int(table, "power", 0);
    s.finalizeHit = Text(table, "Finalize_Hit");
    s.finalizeGuard = Text(table, "Finalize_Guard");
    s.isFailedGuardVec = Int(table, "isFailedGuardVec", 0);
    // Serves only as the default for the steps below; the set itself does not keep it.
    const int32_t ukemiTime = Int(table, "ukemitime", 0);
    SqArray_ForEach(table.GetSlot("tbl"), [&](int32_t, const Object& step) { s.steps.push_back(ReadStep(step, ukemiTime)); });
    return s;
}

// Sizes and fills in two passes like ReadVectors, so a set's index in the vector is its number.
void ReadSets(const Object& setTbl, std::vector<BTLVECTORSTATUS>& sets) {
    int32_t largest = -1;
    SqArray_ForEach(setTbl, [&](int32_t, const Object& table) {
        // The type is checked first so that Int is called on tables alone; anything else counts as
        // -1 and is skipped.
        const int32_t number = table.GetType() == OT_TABLE ? Int(table, "number", -1) : -1;
        if (UsableIndex(number)) largest = std::max(largest, number);
    });
    // Numbers that no set claims keep this cleared status, so a gap in the numbering still has an
    // entry.
    sets.assign(size_t(largest + 1), BtlVectorStatus_Cleared());
    SqArray_ForEach(setTbl, [&](int32_t, const Object& table) {
        if (table.GetType() != OT_TABLE) return;
        BTLVECTORSTATUS set = ReadSet(table);
        // std::move is only a cast, so set.number can still be read for the index; the contents
        // move when the assignment runs. A later set with the same number replaces the earlier
        // one.
        if (UsableIndex(set.number)) sets[size_t(set.number)] = std::move(set);
    });
}

BtlHitStopEntry ReadHitStop(const Object& table, const char* fallbackName) {
    BtlHitStopEntry entry;
    // The cut comes after the fallback is chosen, so a fallback name is held to the same length
    // limit.
    entry.name = Text(table, "name", fallbackName).substr(0, kBtlHitStopNameMax);
    entry.value = Int(table, "value", 0);
    entry.counterValue = Int(table, "countervalue", 0);
    return entry;
}

// Fills the list from the named levels first and "EX" second, so extra entries can never push a
// named level out when space is short. Without a "HitStopList" table the list stays cleared.
void ReadHitStops(const Object& root, BtlHitStopList& list) {
    list = BtlHitStopList{};
    const Object table = root.GetSlot("HitStopList");
    if (table.GetType() != OT_TABLE) return;
    auto add = [&](const BtlHitStopEntry& entry) {
        // Once the list is full, further entries are dropped silently and count stays at the
        // capacity.
        if (list.count < kBtlHitStopCapacity) list.entries[size_t(list.count++)] = entry;
    };
    // A level the file leaves out takes no place, so indices are not fixed: with only "Light" and
    // "Heavy" given, "Heavy" is entry 1, not 2.
    for (const char* level : kHitStopLevels) {
        const Object entry = table.GetSlot(level);
        if (entry.GetType() == OT_TABLE) add(ReadHitStop(entry, level));
    }
    SqArray_ForEach(table.GetSlot("EX"), [&](int32_t, const Object& entry) {
        if (entry.GetType() == OT_TABLE) add(ReadHitStop(entry, kNoLevelName));
    });
}

BtlHitMarkEntry ReadHitMark(const Object& table) {
    BtlHitMarkEntry mark;
    mark.name = Text(table, "name", kNoMarkName);
    mark.word = Text(table, "word");
    mark.limit = Int(table, "limit", 0);
    mark.wordEx = Text(table, "wordex");
    return mark;
}

BtlHitMarkEntry PlainMark(const char* name, const char* word) {
    BtlHitMarkEntry mark;
    mark.name = name;
    mark.word = word;
    return mark;
}

// Clears the list first, so marks already read from a file never mix with the built-in ones.
void UseBuiltInMarks(BtlHitMarkList& list) {
    list = BtlHitMarkList{};
    for (const BuiltInMark& mark : kBuiltInMarks) list.list.push_back(PlainMark(mark.name, mark.word));
    list.guard = PlainMark("", "Eff_Hit_Guard");
    list.guardEx = PlainMark("", "Eff_Hit_GuardEx");
    list.counterHit = PlainMark("", "Eff_Hit_Counter");
}

// Takes the file's marks as a whole or not at all: "List" must have at least one entry, and
// "Guard", "GuardEx" and "CounterHit" must all be tables.
void ReadHitMarks(const Object& root, BtlHitMarkList& list) {
    list = BtlHitMarkList{};
    const Object table = root.GetSlot("HitMarkList");
    bool complete = false;
    if (table.GetType() == OT_TABLE) {
        SqArray_ForEach(table.GetSlot("List"), [&](int32_t, const Object& entry) {
            // An entry that is not a table becomes an empty mark instead of being skipped, which
            // keeps the indices of the marks after it.
            list.list.push_back(entry.GetType() == OT_TABLE ? ReadHitMark(entry) : BtlHitMarkEntry{});
        });
        complete = !list.list.empty();
        // Each key is paired with the address of its field, so the loop below writes straight into
        // list.
        const std::pair<const char*, BtlHitMarkEntry*> fixed[] = {
            {"Guard", &list.guard}, {"GuardEx", &list.guardEx}, {"CounterHit", &list.counterHit}};
        for (const auto& [key, mark] : fixed) {
            const Object entry = table.GetSlot(key);
            if (entry.GetType() == OT_TABLE) {
                *mark = ReadHitMark(entry);
            } else {
                // One missing fixed mark is enough to discard everything read so far, including a
                // full "List".
                complete = false;
            }
        }
    }
    if (!complete) UseBuiltInMarks(list);
}

}  // namespace

// Runs the script, then picks the tables it left in the root table. Returns false without touching
// table when vm is null or the script does not run, so earlier contents survive a failed load.
bool BtlVectorTable_Load(BtlVectorTable& table, CSquirrel* vm, const char* path) {
    if (!vm) return false;
    const bool ran = vm->LoadScriptFile(path, kScriptName) != 0;
    if (ran) {
        table = BtlVectorTable{};
        const sqbind::RootTable root(vm->GetVM());
        const Object list = root.GetSlot("VectorList");
        // Without "VectorList" the vectors and sets stay at their defaults, yet the load still
        // counts as done: hit stops and marks are read and loaded becomes 1.
        if (list.GetType() == OT_TABLE) {
            ReadVectors(list.GetSlot("Tbl"), table.set.vectors);
            ReadSets(list.GetSlot("SetTbl"), table.set.sets);
        }
        ReadHitStops(root, table.hitStops);
        ReadHitMarks(root, table.hitMarks);
        table.loaded = 1;
    }
    // Runs after a failed load too, and only once the values have been copied out of the script's
    // tables.
    vm->RemoveScript(kScriptName);
    return ran;
}
