/*
 * Owns the one current vector table and answers look-ups in it. Loading builds a separate table
 * and swaps it in at the end, which destroys the old one. Look-ups by number go through GetSet and
 * GetStep, whose null result each reader turns into its own default. Pointers to sets, steps and
 * names lie inside the table, so they hold only until it is replaced or freed.
 */
#include "chara/motion/vector_table.h"

#include <cstring>

#include "chara/objects/battle_object.h"
#include "platform/os/log.h"
#include "script/squirrel_host.h"

namespace {

constexpr const char* kVectorTablePath = "data/VectorTable.txt";
constexpr int32_t kReturnValueWhenMissing = 10000;

std::unique_ptr<BtlVectorTable> g_current;

}  // namespace

// The priorities drop from the default 100 to 0, so in ChoosePrio such a set loses to one with the
// default priority; downHitVector becomes 0 instead of -1.
BTLVECTORSTATUS BtlVectorStatus_Cleared() {
    BTLVECTORSTATUS set;
    set.prioVector = 0;
    set.downPrioVector = 0;
    set.downHitVector = 0;
    return set;
}

bool BtlVector_LoadTable() {
    auto table = std::make_unique<BtlVectorTable>();
    CSquirrel vm(CSquirrel::kDefaultStackSize);
    if (!BtlVectorTable_Load(*table, &vm, kVectorTablePath)) {
        Log_Line("talvorin: %s did not load; the hit reactions keep the table they had", kVectorTablePath);
        return false;
    }
    // An empty hit-stop list is only logged; the table is still taken into use.
    if (table->hitStops.count == 0) Log_Line("talvorin: %s gives no hit-stop levels", kVectorTablePath);
    g_current = std::move(table);
    return true;
}

void BtlVector_FreeTable() { g_current.reset(); }

const BtlVectorTable* BtlVectorTable_Current() { return g_current.get(); }

void BtlVectorTable_SetCurrent(std::unique_ptr<BtlVectorTable> table) { g_current = std::move(table); }

const BTLVECTORSTATUS* BtlVectorTable_GetSet(int32_t set) {
    if (!g_current || set < 0 || set == kBtlVectorNone) return nullptr;
    const std::vector<BTLVECTORSTATUS>& sets = g_current->set.sets;
    // A number past the end gives null, but an unfilled number within the list gives its empty
    // set, so callers cannot take non-null for a filled set.
    return size_t(set) < sets.size() ? &sets[size_t(set)] : nullptr;
}

const BtlVectorStep* BtlVectorTable_GetStep(int32_t set, int32_t step) {
    const BTLVECTORSTATUS* entry = BtlVectorTable_GetSet(set);
    if (!entry || step < 0 || size_t(step) >= entry->steps.size()) return nullptr;
    return &entry->steps[size_t(step)];
}

const BTLVECTORSTATUS* BtlVectorTable_FindSet(const char* name) {
    if (!g_current || !name) return nullptr;
    for (const BTLVECTORSTATUS& set : g_current->set.sets)
        if (set.name == name) return &set;
    return nullptr;
}

int32_t BtlVectorTable_GetSetNumber(const char* name) {
    const BTLVECTORSTATUS* set = BtlVectorTable_FindSet(name);
    return set ? set->number : -1;
}

BtlVectorValue BtlVectorTable_GetVector(int32_t set, int32_t step) {
    const BtlVectorStep* entry = BtlVectorTable_GetStep(set, step);
    if (!entry || entry->vectorNum < 0) return {};
    // A step was found, so a current table exists and needs no test here.
    const std::vector<BtlVectorValue>& vectors = g_current->set.vectors;
    return size_t(entry->vectorNum) < vectors.size() ? vectors[size_t(entry->vectorNum)] : BtlVectorValue{};
}

bool BtlVectorTable_TestStepFlags(int32_t set, int32_t step, uint32_t mask) {
    const BtlVectorStep* entry = BtlVectorTable_GetStep(set, step);
    return entry && (entry->flags & mask) != 0;
}

bool BtlVectorTable_HasHitPattern(const CHARA_DATA& object, int32_t set, int32_t step) {
    const BtlVectorStep* entry = BtlVectorTable_GetStep(set, step);
    if (!entry) return false;
    // A negative number answers false at once without trying the name. Only 0 leads to the name
    // look-up, where index 0 counts as missing just like the -1 default.
    if (entry->hitPatternNumber != 0) return entry->hitPatternNumber > 0;
    return object.FindMotionIndex(entry->hitPatternName.c_str(), -1) > 0;
}

int32_t BtlVectorTable_ChoosePrio(int32_t a, int32_t b) {
    if (a == kBtlVectorNone) return b;
    if (a < 0) return a;
    const BTLVECTORSTATUS* setA = BtlVectorTable_GetSet(a);
    const BTLVECTORSTATUS* setB = BtlVectorTable_GetSet(b);
    // When b has no set, a wins only if it has one, so two missing sets give b.
    if (!setB) return setA ? a : b;
    if (!setA) return b;
    // The comparison is strict: 100 against 100 gives b, 101 against 100 gives a.
    return setA->prioVector > setB->prioVector ? a : b;
}

int32_t BtlVectorTable_ReadSet(int32_t set, BtlVecSetField field) {
    const BTLVECTORSTATUS* s = BtlVectorTable_GetSet(set);
    switch (field) {
        case BtlVecSetField::Power: return s ? s->power : 0;
        case BtlVecSetField::IsFailedGuardVec: return s ? s->isFailedGuardVec : 0;
        case BtlVecSetField::HitFlagOn: return s ? s->hitFlagOn : 0;
        case BtlVecSetField::TblCount: return s ? s->tblCount : 0;
        case BtlVecSetField::HitFlagVector: return s ? s->hitFlagVector : -1;
        case BtlVecSetField::HitFlagCheck: return s ? s->hitFlagCheck : -1;
        case BtlVecSetField::HitFlagSet: return s ? s->hitFlagSet : -1;
        case BtlVecSetField::CounterHitVector: return s ? s->counterHitVector : -1;
        case BtlVecSetField::ReflexHitVector: return s ? s->reflexHitVector : -1;
        case BtlVecSetField::WallBoundVector: return s ? s->wallBoundVector : -1;
        case BtlVecSetField::DownHitVector: return s ? s->downHitVector : -1;
    }
    return 0;
}

int32_t BtlVectorTable_KoVector(int32_t set) {
    const BTLVECTORSTATUS* s = BtlVectorTable_GetSet(set);
    // The KO number is not looked up here, so a caller still has to handle a number for which the
    // table has no set.
    return s && s->koVector != 0 ? s->koVector : set;
}

const char* BtlVectorTable_SetName(int32_t set) {
    const BTLVECTORSTATUS* s = BtlVectorTable_GetSet(set);
    return s ? s->name.c_str() : "";
}

int32_t BtlVectorTable_ReadStep(int32_t set, int32_t step, BtlVecStepField field) {
    const BtlVectorStep* s = BtlVectorTable_GetStep(set, step);
    switch (field) {
        case BtlVecStepField::UkemiTime: return s ? s->ukemiTime : 0;
        // A missing step gives 10000, whereas a step record starts out with a returnValue of 100.
        case BtlVecStepField::ReturnValue: return s ? s->returnValue : kReturnValueWhenMissing;
        case BtlVecStepField::ReturnTime: return s ? s->returnTime : 0;
        case BtlVecStepField::VectorTime: return s ? s->vectorTime : 0;
    }
    return 0;
}

const char* BtlVectorTable_OutEffectName(int32_t set, int32_t step) {
    const BtlVectorStep* s = BtlVectorTable_GetStep(set, step);
    return s && !s->outEffectName.empty() ? s->outEffectName.c_str() : nullptr;
}

const BtlHitStopList* BtlVectorTable_HitStops() { return g_current ? &g_current->hitStops : nullptr; }

// Not const, unlike the hit stops, because the entries carry motion index caches that change after
// loading.
BtlHitMarkList* BtlVectorTable_HitMarks() { return g_current ? &g_current->hitMarks : nullptr; }
