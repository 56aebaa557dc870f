/*
 * Gives the CPU scripts their natives and constants. A native that raises a request takes the
 * reader on top of the context stack and stores the request in that reader's fields; nothing is
 * carried out here, so the reader has to pick it up after the script returns. Status flows the
 * other way, as a copied block that the script queries through small accessors. Registration fills
 * one table with the functions and the status class, places it in the VM's root table, and then
 * defines the constants from two name lists.
 */
#include "chara/cpu/cpu_com_script_api.h"

#include <cstdint>
#include <string>

#include "chara/cpu/cpu_com_data.h"
#include "chara/cpu/cpu_com_dummy.h"
#include "chara/cpu/cpu_com_reader.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

namespace {

// What "GetStatus" hands a script: a copy of the reader's status block.
class ComUpdateStView {
public:
    // Stands in when no reader is running: the block's defaults, so zeros apart from character -1
    // and full hit points.
    ComUpdateStView() { st.hpp = 100; }
    explicit ComUpdateStView(const CComUpdateSt& status) : st(status) {}

    int32_t GetLevel() { return st.level; }
    int32_t GetSkill() { return st.skill; }
    int32_t GetMove() { return st.move; }
    int32_t GetSkillTime() { return st.skillTime; }
    int32_t GetMoveTime() { return st.moveTime; }
    int32_t GetELenX() { return st.eLenX; }
    int32_t GetELenY() { return st.eLenY; }
    int32_t GetHPP() { return st.hpp; }
    int32_t GetEXG() { return st.exg; }
    int32_t GetTobiTime() { return st.jumpTime; }
    int32_t GetComJumpLen() { return st.jumpLength; }
    int32_t IsPMoveable() { return st.state & kComStateMoveable; }
    // Being grabbed outranks the other two states: a state word of 12 (grabbed and damage) gives
    // 2, while 4 (damage alone) gives 1.
    int32_t IsPBound() {
        if (st.state & kComStateGrabbed) return 2;
        return st.state & (kComStateGuard | kComStateDamage) ? 1 : 0;
    }
    // The words are signed 16-bit, so one with bit 15 set widens to a negative int. Narrowing the
    // mask to 16 unsigned bits keeps the widened sign bits out of the result: mask 0x8000 still
    // finds bit 15, while mask 0x10000 becomes 0 and never matches. The three checks below work
    // the same way.
    bool CheckPosState(int32_t mask) { return (st.posBit & uint16_t(mask)) != 0; }
    bool CheckPosState_Enemy(int32_t mask) { return (st.enemyPosBit & uint16_t(mask)) != 0; }
    bool CheckPState(int32_t mask) { return (st.state & uint16_t(mask)) != 0; }
    bool CheckEState(int32_t mask) { return (st.enemyState & uint16_t(mask)) != 0; }
    // Only kind 1 selects throw invulnerability; every other value falls back to strike
    // invulnerability.
    int32_t GetPlayerMuteki(int32_t kind) { return kind == 1 ? st.throwInvul : st.strikeInvul; }

private:
    // Held by value, so an object that a script keeps goes on showing the moment GetStatus was
    // called.
    CComUpdateSt st;
};

// The value is 64 bits wide so that a 32-bit flag word fits whether its enumerator is signed or
// unsigned; FlagValue brings it back to 32 bits.
struct NamedValue {
    const char* name;
    int64_t value;
};

// These are name endings: RegisterConstants defines each one under two prefixes. CancelEnd and
// CancelNext join the normal and special bits, so a script sets both with one name.
constexpr NamedValue kMoveFlags[] = {
    {"MoveEnd", kComMoveEnd},
    {"ThroughEnd", kComThroughEnd},
    {"HitNext", kComHitNext},
    {"DamageNext", kComDamageNext},
    {"HitObjNext", kComHitObjNext},
    {"DamageObjNext", kComDamageObjNext},
    {"HitEnd", kComHitEnd},
    {"DamageEnd", kComDamageEnd},
    {"AirNext", kComAirNext},
    {"GroundNext", kComGroundNext},
    {"MoveableNext", kComMoveableNext},
    {"MovedisableNext", kComMovedisableNext},
    {"AirEnd", kComAirEnd},
    {"GroundEnd", kComGroundEnd},
    {"MoveableEnd", kComMoveableEnd},
    {"MovedisableEnd", kComMovedisableEnd},
    {"NmCancelEnd", kComNmCancelEnd},
    {"SpCancelEnd", kComSpCancelEnd},
    {"CancelEnd", kComNmCancelEnd | kComSpCancelEnd},
    {"NmCancelNext", kComNmCancelNext},
    {"SpCancelNext", kComSpCancelNext},
    {"CancelNext", kComNmCancelNext | kComSpCancelNext},
    {"EnemyBoundNext", kComEnemyBoundNext},
    {"GuardNext", kComGuardNext},
    {"GuardEnd", kComGuardEnd},
    {"EnemyAirNext", kComEnemyAirNext},
    {"EnemyGroundNext", kComEnemyGroundNext},
    {"EnemyAirEnd", kComEnemyAirEnd},
    {"EnemyGroundEnd", kComEnemyGroundEnd},
    {"NoHitstopNext", kComNoHitstopNext},
    {"StickHold", kComStickHold},
    {"ButtonHold", kComButtonHold},
};

// Unlike the move flags, these names are complete and are defined once, as written. Bound joins
// guard and damage (2 | 4 = 6), the same pair for which IsPBound answers 1.
constexpr NamedValue kOtherConstants[] = {
    {"_eComSkillType_Interrupt", kComSkillInterrupt},
    {"_eComSkillType_NoInterrupt", kComSkillNoInterrupt},
    {"_eComButton_A", 1},
    {"_eComButton_B", 2},
    {"_eComButton_C", 4},
    {"_eComButton_D", 8},
    {"_eComState_MoveAble", kComStateMoveable},
    {"_eComState_Guard", kComStateGuard},
    {"_eComState_Damage", kComStateDamage},
    {"_eComState_Grapped", kComStateGrabbed},
    {"_eComState_Bound", kComStateGuard | kComStateDamage},
    {"_eComState_Chance", kComStateChance},
    {"_eComState_Attack", kComStateAttack},
};

// The flags are words of 32 bits: the two top ones read as negative script
// integers, as the scripts' own bit operations give them.
SQInteger FlagValue(int64_t value) { return SQInteger(int32_t(uint32_t(value))); }

// An integer, or the index a tag names in `find` (-1 when not found);
// `found` tells whether the argument named anything.
int32_t IndexArgument(const sqbind::Object& argument, int32_t (CBtlComDat_Reader::*find)(const char*) const,
                      const CBtlComDat_Reader& reader, bool& found) {
    // A number counts as found whatever its value, even when negative, and its range is not
    // checked here. Only tags can fail the lookup.
    found = true;
    if (argument.GetType() == OT_INTEGER || argument.GetType() == OT_FLOAT) return int32_t(argument.ToInt());
    if (argument.GetType() == OT_STRING) {
        const int32_t index = (reader.*find)(argument.ToString());
        found = index >= 0;
        return index;
    }
    // Null, tables and other types name nothing. MoveEnd relies on this to tell a plain end from
    // an end with a follow-up skill.
    found = false;
    return -1;
}

int32_t MoveJump(sqbind::Object target) {
    CBtlComDat_Reader* reader = BtlCom_CurrentReader();
    if (!reader) return 0;
    bool found = false;
    // The found result is not used: an unknown tag stores -1, which IsBusy counts as no pending
    // move, and so replaces an earlier move request. The script still gets 1.
    reader->pendingMove = IndexArgument(target, &CBtlComDat_Reader::FindMoveByTag, *reader, found);
    return 1;
}

int32_t MoveNext() {
    CBtlComDat_Reader* reader = BtlCom_CurrentReader();
    if (!reader) return 0;
    // Counts from the move the reader is in now, not from a move already requested, so calling it
    // twice in move 2 requests move 3 both times.
    reader->pendingMove = reader->moveIndex + 1;
    return 1;
}

int32_t MoveEnd(sqbind::Object target) {
    CBtlComDat_Reader* reader = BtlCom_CurrentReader();
    if (!reader) return 0;
    bool found = false;
    const int32_t index = IndexArgument(target, &CBtlComDat_Reader::FindSkillByTag, *reader, found);
    // A known tag or any number requests that skill and leaves endRequest as it was; an unknown
    // tag or a null argument raises endRequest instead. The number -1 counts as found, so it
    // stores -1 in pendingSkill and raises no end.
    if (found)
        reader->pendingSkill = index;
    else
        reader->endRequest = 1;
    return 1;
}

std::string GetMoveTag() {
    const CBtlComDat_Reader* reader = BtlCom_CurrentReader();
    const CBtlComDat_Skill* skill = reader ? reader->GetCurrentSkill() : nullptr;
    // A null skill also covers the missing reader, so this test must come first, before moveIndex
    // is read. The index can lie outside the skill's move list, and then the tag is empty.
    if (!skill || reader->moveIndex < 0 || size_t(reader->moveIndex) >= skill->moves.size()) return "";
    const CBtlComDat_Move* move = skill->moves[size_t(reader->moveIndex)].get();
    return move ? move->tag : "";
}

int32_t SetReversalID(int32_t id) {
    CBtlComDat_Reader* reader = BtlCom_CurrentReader();
    if (!reader || !reader->valid) return 0;
    // A negative id changes nothing, so a script can pass -1 to read the current id.
    if (id >= 0) reader->reversalId = id;
    return reader->reversalId;
}

// The position word of the current lesson.
int32_t TutorialGetSkillPos() { return g_BtlComLesson.skillPos; }

ComUpdateStView GetStatus() {
    const CBtlComDat_Reader* reader = BtlCom_CurrentReader();
    return reader ? ComUpdateStView(reader->st) : ComUpdateStView();
}

void BindClass(HSQUIRRELVM v, sqbind::Table& table) {
    sqbind::Class<ComUpdateStView> view(v);
    view.Func("GetLevel", &ComUpdateStView::GetLevel)
        .Func("GetSkill", &ComUpdateStView::GetSkill)
        .Func("GetMove", &ComUpdateStView::GetMove)
        .Func("GetSkillTime", &ComUpdateStView::GetSkillTime)
        .Func("GetMoveTime", &ComUpdateStView::GetMoveTime)
        .Func("GetELenX", &ComUpdateStView::GetELenX)
        .Func("GetELenY", &ComUpdateStView::GetELenY)
        .Func("GetHPP", &ComUpdateStView::GetHPP)
        .Func("GetEXG", &ComUpdateStView::GetEXG)
        .Func("GetTobiTime", &ComUpdateStView::GetTobiTime)
        .Func("GetComJumpLen", &ComUpdateStView::GetComJumpLen)
        .Func("IsPMoveable", &ComUpdateStView::IsPMoveable)
        .Func("IsPBound", &ComUpdateStView::IsPBound)
        .Func("CheckPosState", &ComUpdateStView::CheckPosState)
        .Func("CheckPosState_Enemy", &ComUpdateStView::CheckPosState_Enemy)
        .Func("CheckPState", &ComUpdateStView::CheckPState)
        .Func("CheckEState", &ComUpdateStView::CheckEState)
        .Func("GetPlayerMuteki", &ComUpdateStView::GetPlayerMuteki);
    // The same class goes under two names: UpdateSt inside the BCom table and CComUpdateSt in the
    // root table.
    table.Bind("UpdateSt", view);
    sqbind::RootTable(v).Bind("CComUpdateSt", view);
}

void RegisterConstants(HSQUIRRELVM v) {
    // Squirrel resolves constants while it compiles, so this has to run before the scripts that
    // use these names are compiled.
    sqbind::ConstTable constants(v);
    for (const NamedValue& flag : kMoveFlags) {
        constants.Const((std::string("_eComMoveFlag_") + flag.name).c_str(), FlagValue(flag.value));
        constants.Const((std::string("_eCMF_") + flag.name).c_str(), FlagValue(flag.value));
    }
    for (const NamedValue& constant : kOtherConstants) constants.Const(constant.name, FlagValue(constant.value));
    // Also makes the constants reachable as an ordinary root slot, which a script can look up at
    // run time.
    sqbind::RootTable(v).Bind("BMvCoreConst", constants);
}

}  // namespace

void BtlCom_RegisterScriptApi(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);
    table.Func("Move_Jump", MoveJump)
        .Func("Move_Next", MoveNext)
        .Func("Move_End", MoveEnd)
        .Func("GetMoveTag", GetMoveTag)
        .Func("SetReversalID", SetReversalID)
        .Func("Tutorial_GetSkillPos", TutorialGetSkillPos)
        .Func("GetStatus", GetStatus);
    BindClass(v, table);
    sqbind::RootTable(v).Bind("BCom", table);
    RegisterConstants(v);
}
