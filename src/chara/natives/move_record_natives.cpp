/*
 * Gives scripts getters and setters over the move records of whichever object
 * BtlScript_CurrentObject answers at the moment of the call. Most natives hand a small lambda to
 * Read or Write, which look the object up and skip the lambda when there is none. A move change is
 * only requested here: the name goes into the object's nextMove record, while the running move's
 * record is left alone. The natives named ChangeMv_ read the separate changeMove record instead of
 * move. MoveRecordNatives_Bind puts them all into the script table.
 */
#include "chara/natives/move_record_natives.h"

#include <string>

#include "chara/natives/script_current.h"
#include "chara/objects/battle_object.h"
#include "script/slot_readers.h"
#include "sqbind/sqbind.h"

namespace {

// CheckMvUniqueID's choice of the object whose move it checks.
enum UniqueIdSubject : int32_t {
    kUniqueIdPlayer = 1,  // the player link, else the object itself
    kUniqueIdParent = 2,
};

// Runs `get` on the current object's record; 0 without one.
template <typename Get>
int32_t Read(Get&& get) {
    // The answer is converted to int32_t, so a native that returns text cannot use this helper and
    // looks the object up itself.
    CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? get(*object) : 0;
}

// The setter runs before this returns, so its lambda may hold pointers into the script's
// arguments, as RequestNext does with the name.
template <typename Set>
void Write(Set&& set) {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) set(*object);
}

// Starts from a default MvChangeRequest, so everything but the name keeps the struct's defaults.
void RequestNext(const char* name) {
    Write([name](CHARA_DATA& o) {
        MvChangeRequest request;
        request.mvName = name;
        o.nextMove.Assign(request, 1);
    });
}

// Only a string names a move.
void SetNextMoveTable(sqbind::Object name) {
    // Any other type, null included, leaves a request made earlier as it is.
    if (name.GetType() == OT_STRING) RequestNext(name.ToString());
}

// Deletion is asked for as a change to a reserved move name, so it shares the nextMove record with
// SetNextMoveTable.
void SetDeleteMoveTable() { RequestNext(kDeleteMoveName); }

// Stores the request and its code together. FromFinalize still answers 0 after this, because it
// waits for kFinalizeDone, which no native here sets.
void SetFinalize(int32_t code) {
    Write([code](CHARA_DATA& o) {
        o.move.finalizeState = kFinalizeRequested;
        o.move.finalizeCode = code;
    });
}

// Leaves finalizeState alone, so changing the code does not request a finalize.
void SetFinalizeCode(int32_t code) {
    Write([code](CHARA_DATA& o) { o.move.finalizeCode = code; });
}

int32_t GetFinalizeCode() {
    return Read([](CHARA_DATA& o) { return o.move.finalizeCode; });
}

int32_t FromFinalize() {
    return Read([](CHARA_DATA& o) { return o.move.finalizeState == kFinalizeDone ? 1 : 0; });
}

// The plain move code is entry 0 of the moveCodeEx array, written directly and without the index
// helper.
void SetMoveCode(int32_t value) {
    Write([value](CHARA_DATA& o) { o.move.moveCodeEx[0] = value; });
}

int32_t GetMoveCode() {
    return Read([](CHARA_DATA& o) { return o.move.moveCodeEx[0]; });
}

// The script's index is passed on as it came; MoveCode_Set decides what an index outside the array
// does.
void SetMoveCodeEx(int32_t index, int32_t value) {
    Write([index, value](CHARA_DATA& o) { MoveCode_Set(o.move.moveCodeEx, index, value); });
}

int32_t GetMoveCodeEx(int32_t index) {
    return Read([index](CHARA_DATA& o) { return MoveCode_Get(o.move.moveCodeEx, index); });
}

// The argument is accepted but ignored: the record holds a single cmdParam, so every argument
// gives the same answer.
int32_t GetCmdParam(int32_t) {
    return Read([](CHARA_DATA& o) { return o.move.cmdParam; });
}

int32_t GetCmdNumber() {
    return Read([](CHARA_DATA& o) { return o.move.cmdNumber; });
}

// skillLv sits on the object itself, not in its move record.
int32_t GetSkillLv() {
    return Read([](CHARA_DATA& o) { return o.skillLv; });
}

void SetSkillLv(int32_t value) {
    Write([value](CHARA_DATA& o) { o.skillLv = value; });
}

void SetMvAction(int32_t value) {
    Write([value](CHARA_DATA& o) { o.move.mvAction = value; });
}

int32_t GetMvAction() {
    return Read([](CHARA_DATA& o) { return o.move.mvAction; });
}

void SetSparkDisableAttack(int32_t value) {
    Write([value](CHARA_DATA& o) { o.move.sparkDisableAttack = value; });
}

int32_t GetSparkDisableAttack() {
    return Read([](CHARA_DATA& o) { return o.move.sparkDisableAttack; });
}

void SetSparkDisableMove(int32_t value) {
    Write([value](CHARA_DATA& o) { o.move.sparkDisableMove = value; });
}

int32_t GetSparkDisableMove() {
    return Read([](CHARA_DATA& o) { return o.move.sparkDisableMove; });
}

int32_t ChangeMv_GetMoveCodeEx(int32_t index) {
    return Read([index](CHARA_DATA& o) { return MoveCode_Get(o.changeMove.moveCodeEx, index); });
}

// The result is a std::string of its own, so it stays valid when the record changes afterwards.
std::string ChangeMv_GetMvName() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->changeMove.mvName : std::string();
}

int32_t ChangeMv_GetMvAction() {
    return Read([](CHARA_DATA& o) { return o.changeMove.mvAction; });
}

std::string GetMvName() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->move.mvName : std::string();
}

// Any other datatype, including the 0 used when the slot is missing, names no subject. A null
// parentLink looks the same to the caller, which answers 0 for both.
CHARA_DATA* UniqueIdSubjectOf(CHARA_DATA& object, int32_t datatype) {
    if (datatype == kUniqueIdPlayer) return object.GetPlayerOrSelf();
    if (datatype == kUniqueIdParent) return object.parentLink;
    return nullptr;
}

// 1 once the script has remembered the subject's current move: on every
// later call during that move. With "setid" a new move's id is remembered.
int32_t CheckMvUniqueID(sqbind::Object args) {
    if (args.GetType() != OT_TABLE) return 0;
    return Read([&args](CHARA_DATA& o) {
        const CHARA_DATA* subject = UniqueIdSubjectOf(o, Sqrat_GetIntSlot(args, "datatype", 0));
        if (!subject || o.stateWords[kStateWordMoveId] == 0) return 0;
        const int32_t id = subject->stateWords[kStateWordMoveId];
        // With setid 1 and a subject in move id 12, the first call finds another id remembered,
        // stores 12 and answers 0; later calls during that move answer 1. Without setid nothing is
        // stored. The remembered id lives on the current object, so checks of its player and of
        // its parent share one word.
        if (id == o.stateWords[kStateWordSeenMoveId]) return 1;
        if (Sqrat_GetIntSlot(args, "setid", 0) != 0) o.stateWords[kStateWordSeenMoveId] = id;
        return 0;
    });
}

}  // namespace

void MoveRecordNatives_Bind(sqbind::Table& table) {
    // The strings are the names scripts call, so changing one breaks the scripts that use it,
    // while the C++ names are free to change.
    table.Func("SetNextMoveTable", SetNextMoveTable)
        .Func("SetDeleteMoveTable", SetDeleteMoveTable)
        .Func("SetFinalize", SetFinalize)
        .Func("SetFinalizeCode", SetFinalizeCode)
        .Func("GetFinalizeCode", GetFinalizeCode)
        .Func("FromFinalize", FromFinalize)
        .Func("SetMoveCode", SetMoveCode)
        .Func("GetMoveCode", GetMoveCode)
        .Func("SetMoveCodeEx", SetMoveCodeEx)
        .Func("GetMoveCodeEx", GetMoveCodeEx)
        .Func("GetCmdParam", GetCmdParam)
        .Func("GetCmdNumber", GetCmdNumber)
        .Func("GetSkillLv", GetSkillLv)
        .Func("SetSkillLv", SetSkillLv)
        .Func("SetMvAction", SetMvAction)
        .Func("GetMvAction", GetMvAction)
        .Func("SetSparkDisableAttack", SetSparkDisableAttack)
        .Func("GetSparkDisableAttack", GetSparkDisableAttack)
        .Func("SetSparkDisableMove", SetSparkDisableMove)
        .Func("GetSparkDisableMove", GetSparkDisableMove)
        .Func("ChangeMv_GetMoveCodeEx", ChangeMv_GetMoveCodeEx)
        .Func("ChangeMv_GetMvName", ChangeMv_GetMvName)
        .Func("ChangeMv_GetMvAction", ChangeMv_GetMvAction)
        .Func("CheckMvUniqueID", CheckMvUniqueID)
        .Func("GetMvName", GetMvName);
}
