// The hit-reaction vector table: every knock-back of the game in one data
// file, "data/VectorTable.txt". A hit hands its victim a reaction as a vector
// set and a step in it; each step gives a speed vector, a duration, a motion
// to play, recovery times and behaviour flags. The same file carries the
// hit-stop levels and the hit marks (the sparks of a hit).
//
// The file is a script run once on a temporary script VM and copied into
// these records; the battle never keeps the script. One table is current at
// a time and is only replaced by a load that succeeded, so a missing or
// broken file keeps the table in use. Objects keep only set and step
// numbers, so the table is not part of the battle state.
//
// How the file is read (vector_table_loader.cpp):
// - "VectorList": "Tbl" first, then "SetTbl". A "Tbl" row [index, x speed,
//   y speed, x acceleration, y acceleration] is stored at its index; rows
//   with fewer than five numbers, a negative index or an index above
//   kBtlVectorIndexMax are skipped (an index sizes the array, so such rows
//   would write outside it or take all memory). A later row of the same
//   index wins.
// - "SetTbl": each table is stored at its "number" (at most
//   kBtlVectorIndexMax); tables without a number, or with a negative one,
//   are dropped and a later table of the same number wins. A number no table
//   fills holds an empty set: number -1, no name, no steps, every value 0
//   except the counter-hit, reflex-hit, wall-bound and hit-flag values, -1.
// - The keys of a step are read in this order: "vector_type", "vector_num",
//   "hit_pattern", "guard_pattern", "vector_time", "vector_returntime",
//   "vector_returnvalue", "ground_ukemi_num", "ukemitime", the thirteen
//   "flag_<name>" keys, the "flags" array, "out_effect_name". A step's
//   "ukemitime" of 5656565 counts as absent: the step takes its set's. An
//   element of "tbl" that is no table becomes a step with time 0 and the
//   other defaults.
// - "HitStopList": the levels "Light", "Middle", "Heavy", "None",
//   "S_Heavy", "SS_Heavy", "S_Light" in that order, each only when present,
//   then the tables of "EX"; at most 32 levels, names cut to 31 bytes.
// - "HitMarkList": "List", then the fixed marks "Guard", "GuardEx" and
//   "CounterHit". Unless "List" has elements and all three fixed marks are
//   there, the built-in list and marks are used instead.
//
// Look-ups (BtlVectorTable_*) answer none, zeros or the documented default
// for a missing table, the set number kBtlVectorNone, and numbers out of
// range. Of two competing reactions the set with the higher "prio_vector"
// wins, the second on a tie (BtlVectorTable_ChoosePrio).
//
// One loader serves the whole file, and where its readers could go two ways
// it takes these: the hit-stop and hit-mark lists, the order in which a
// step's keys are read and the 5656565 marker follow the reading rules
// above; an unfilled set number holds a set numbered -1 with priorities 0
// and no steps, so it is never found by name and plays nothing; sets are
// found by number and by exact name (the first one), and compared by
// "prio_vector" alone.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chara/objects/object_records.h"

class CHARA_DATA;
class CSquirrel;

// The set number of no reaction.
constexpr int32_t kBtlVectorNone = 0xFFFFFF;
// The largest vector and set number a file may use.
constexpr int32_t kBtlVectorIndexMax = 0xFFFF;

// Step flags, by their names in "flags" (and the "flag_<name>" keys).
enum BtlVectorStepFlag : uint32_t {
    kVecStep_BoundWall = 0x1,
    kVecStep_BoundWallEffect = 0x2,
    kVecStep_BoundGroundEffect = 0x4,
    kVecStep_EraseKasanari = 0x8,
    kVecStep_BoundEnd = 0x10,
    kVecStep_IsGroundVector = 0x20,
    kVecStep_GuardFloat = 0x80,
    kVecStep_IsViewHitBackTime = 0x100,
    kVecStep_NoBoundMutekiPlus = 0x200,
    kVecStep_UseComboPoint = 0x400,
    kVecStep_Down = 0x800,
    kVecStep_BoundWallStageSide = 0x1000,
    kVecStep_NextNoDown = 0x2000,
};

// A speed vector: the layout of an object's speed (x, x addition, y, y
// addition, and the two last-result words, 0 in the table).
using BtlVectorValue = ObjVector;

struct BtlVectorStep {
    int32_t vectorType = 1;
    int32_t vectorNum = 0;
    int32_t vectorTime = -1;
    int32_t returnTime = 0;
    int32_t returnValue = 100;
    uint32_t flags = 0;
    int32_t hitPatternNumber = 0;  // a motion number (non-zero wins), else
    std::string hitPatternName;    // a motion name
    int32_t guardPatternNumber = 0;
    std::string guardPatternName;
    int32_t groundUkemiNum = -1;
    int32_t ukemiTime = 0;
    std::string outEffectName;
};

struct BTLVECTORSTATUS {
    int32_t number = -1;
    std::string name;
    int32_t tblCount = 0;
    int32_t prioVector = 100;
    int32_t downPrioVector = 100;
    int32_t koVector = 0;  // 0: this set
    int32_t counterHitVector = -1;
    int32_t reflexHitVector = -1;
    int32_t wallBoundVector = -1;  // -1: the battle script decides
    int32_t downHitVector = -1;
    int32_t hitFlagOn = 0;
    int32_t hitFlagSet = -1;
    int32_t hitFlagCheck = -1;
    int32_t hitFlagVector = -1;
    int32_t power = 0;
    std::string finalizeHit;
    std::string finalizeGuard;
    int32_t isFailedGuardVec = 0;
    std::vector<BtlVectorStep> steps;
};

// The empty set that stands at a number no "SetTbl" table fills.
BTLVECTORSTATUS BtlVectorStatus_Cleared();

struct BTLVECTORSET {
    std::vector<BtlVectorValue> vectors;  // by "Tbl" index
    std::vector<BTLVECTORSTATUS> sets;    // by "number"
};

constexpr int32_t kBtlHitStopCapacity = 32;
constexpr size_t kBtlHitStopNameMax = 31;

struct BtlHitStopEntry {
    std::string name;
    int32_t value = 0;
    int32_t counterValue = 0;
};

// An attack's hit-stop level indexes the list.
struct BtlHitStopList {
    int32_t count = 0;
    std::array<BtlHitStopEntry, kBtlHitStopCapacity> entries;
};

// A hit mark: the hit-spark motion of the common effect data (none when
// empty), how many of its sparks may live at once (0 any number) and the
// motion used instead once they do. The caches remember the motion index
// found at the last look-up.
struct BtlHitMarkEntry {
    std::string name;
    std::string word;
    int32_t wordCache = -1;
    int32_t limit = 0;
    std::string wordEx;
    int32_t wordExCache = -1;
};

struct BtlHitMarkList {
    std::vector<BtlHitMarkEntry> list;
    BtlHitMarkEntry guard;
    BtlHitMarkEntry guardEx;
    BtlHitMarkEntry counterHit;
};

struct BtlVectorTable {
    uint8_t loaded = 0;
    BTLVECTORSET set;
    BtlHitStopList hitStops;
    BtlHitMarkList hitMarks;
};

// Runs the file at `path` on `vm` under the script name "VectorTable" and
// fills `table` from it; the script record is removed again. False, with
// the table untouched, without a VM or when the script does not run.
bool BtlVectorTable_Load(BtlVectorTable& table, CSquirrel* vm, const char* path);
// Loads "data/VectorTable.txt" on a temporary VM; the result becomes the
// current table only when it loaded. Answers whether it did.
bool BtlVector_LoadTable();
// No table afterwards.
void BtlVector_FreeTable();
// The current table, or none.
const BtlVectorTable* BtlVectorTable_Current();
// Makes `table` the current one (tests and the loader).
void BtlVectorTable_SetCurrent(std::unique_ptr<BtlVectorTable> table);

const BTLVECTORSTATUS* BtlVectorTable_GetSet(int32_t set);
const BtlVectorStep* BtlVectorTable_GetStep(int32_t set, int32_t step);
// The first set named exactly `name`; its number, or -1.
const BTLVECTORSTATUS* BtlVectorTable_FindSet(const char* name);
int32_t BtlVectorTable_GetSetNumber(const char* name);
// The speed vector of a step; zeros for a missing step or vector.
BtlVectorValue BtlVectorTable_GetVector(int32_t set, int32_t step);
bool BtlVectorTable_TestStepFlags(int32_t set, int32_t step, uint32_t mask);
// A step's hit motion exists for the object: a number above 0, or a name of
// its motion list at an index above 0.
bool BtlVectorTable_HasHitPattern(const CHARA_DATA& object, int32_t set, int32_t step);
// Of two sets, the one with the higher priority; `b` on a tie or when `a`
// is kBtlVectorNone; `a` when it is negative.
int32_t BtlVectorTable_ChoosePrio(int32_t a, int32_t b);

// Values of a set, with their defaults for a missing set.
// The character-specific bits a set may set or check ("HitFlagSet",
// "HitFlagCheck"): bit numbers 0 to 31 of the owner's vecHitFlags.
constexpr int32_t kVecHitFlagBits = 32;

enum class BtlVecSetField : int32_t {
    Power,             // 0
    IsFailedGuardVec,  // 0
    HitFlagOn,         // 0
    TblCount,          // 0
    HitFlagVector,     // -1
    HitFlagCheck,      // -1
    HitFlagSet,        // -1
    CounterHitVector,  // -1
    ReflexHitVector,   // -1
    WallBoundVector,   // -1
    DownHitVector,     // -1
};
int32_t BtlVectorTable_ReadSet(int32_t set, BtlVecSetField field);
// The KO set of a set: the set itself when its value is 0 (or it is missing).
int32_t BtlVectorTable_KoVector(int32_t set);
// A set's name; "" when missing.
const char* BtlVectorTable_SetName(int32_t set);

// Values of a step, with their defaults for a missing step.
enum class BtlVecStepField : int32_t {
    UkemiTime,    // 0
    ReturnValue,  // 10000
    ReturnTime,   // 0
    VectorTime,   // 0
};
int32_t BtlVectorTable_ReadStep(int32_t set, int32_t step, BtlVecStepField field);
// A step's out effect; none when missing or empty.
const char* BtlVectorTable_OutEffectName(int32_t set, int32_t step);

// The lists of the current table; none without one.
const BtlHitStopList* BtlVectorTable_HitStops();
BtlHitMarkList* BtlVectorTable_HitMarks();
