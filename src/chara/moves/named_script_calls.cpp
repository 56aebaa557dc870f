/*
 * Calls functions of the owner's move list by name and turns their answers into decisions, changed
 * records or move requests. The object's entry is pushed on the list first, then the list's top
 * entry is pushed on g_BtlStatusStack, and scope guards undo both. For entrance and result motions
 * the script answers with a move name, which is posted as a request and carried out at once by the
 * move change loop.
 */
#include "chara/moves/named_script_calls.h"

#include <string>

#include "chara/moves/move_change.h"
#include "chara/objects/object_pools.h"
#include "script/move_list.h"
#include "sqbind/sqbind.h"

namespace {

// A decision the script does not make counts as a yes.
constexpr int32_t kNoDecision = 1;
constexpr const char* kScriptNeutralMove = "Mv_Neutral";

CBtlMoveList* ScriptMoveListOf(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner ? owner->moveList : nullptr;
}

BtlStatusEntry ScriptEntryOf(const CHARA_DATA& object) { return {BtlObj_GetHandle(&object), 0}; }

// The member of the list's table; an empty handle when it is missing or null.
sqbind::Object Member(const CBtlMoveList* list, const char* name) {
    if (!list || !name || !*name) return {};
    return list->ScriptTable().GetSlot(name);
}

template <class Info>
void CallWithInfo(CHARA_DATA& object, const char* name, Info& info) {
    CBtlMoveList* list = ScriptMoveListOf(object);
    if (!list) return;
    // This push has to come before the one on g_BtlStatusStack, which takes the list's top entry
    // and would otherwise get whatever object was current before.
    CBtlStatusStack_Auto own(*list, ScriptEntryOf(object));
    const sqbind::Object function = Member(list, name);
    if (function.IsNull()) return;
    CBtlStatusStack_Auto current(g_BtlStatusStack, list->Top());
    HSQUIRRELVM v = function.GetVM();
    sqbind::Push(v, info);  // null when the class is not bound on this VM
    // The handle keeps the instance referenced after the pop, so it can be pushed again after the
    // call to read back what the script changed.
    const sqbind::Object instance(v, -1);
    sq_pop(v, 1);
    sqbind::Function(list->ScriptTable(), function).Execute(instance);
    instance.Push();
    // The call's outcome is not consulted, so changes a script made before it failed are written
    // back too. A null pointer, as for an unbound class, leaves the caller's record as it was.
    if (const Info* changed = sqbind::ArgValue<const Info*>(v, -1, true).Get()) info = *changed;
    sq_pop(v, 1);
}

// Asks the list for a move name; requests the move when the script defines
// it. Answers whether it did.
bool RequestNamedMove(CHARA_DATA& object, CBtlMoveList* list, const char* question) {
    const std::optional<std::string> name = MoveList_CallString(list, question);
    // The name alone is not enough: a move the script names but does not define counts as missing,
    // and the caller takes its fallback.
    if (!name || !MoveList_HasMember(list, name->c_str())) return false;
    Chara_RequestMove(object, name->c_str(), 0);
    return true;
}

int32_t PlayNamedMotion(CHARA_DATA& object, const char* question, uint8_t missingFlag, const char* fallback) {
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    CBtlMoveList* list = ScriptMoveListOf(object);
    // Optional because there may be no list, yet the push must last until the move changes below
    // are done. Without a list the question finds no answer, so the fallback and the missing flag
    // apply.
    std::optional<CBtlStatusStack_Auto> own;
    if (list) own.emplace(*list, ScriptEntryOf(object));
    if (!RequestNamedMove(object, list, question)) {
        if (fallback) Chara_RequestMove(object, fallback, 0);
        if (owner) owner->resultFlags |= missingFlag;
    }
    // Runs even when nothing was requested; the current move then still gets its "Update".
    return Chara_RunMoveChanges(object, true);
}

}  // namespace

int32_t MoveList_HasMember(const CBtlMoveList* list, const char* name) {
    return Member(list, name).IsNull() ? 0 : 1;
}

// Pushes nothing on the list itself, so the caller must already have made the object its top
// entry.
std::optional<std::string> MoveList_CallString(CBtlMoveList* list, const char* name) {
    const sqbind::Object function = Member(list, name);
    if (function.IsNull()) return std::nullopt;
    CBtlStatusStack_Auto current(g_BtlStatusStack, list->Top());
    sqbind::Object result;
    if (!sqbind::Function(list->ScriptTable(), function).Evaluate(result) || result.GetType() != OT_STRING)
        return std::nullopt;
    return std::string(result.ToString());
}

int32_t Chara_CallIntByName(CHARA_DATA& object, const char* name) {
    CBtlMoveList* list = ScriptMoveListOf(object);
    if (!list) return kNoDecision;
    CBtlStatusStack_Auto own(*list, ScriptEntryOf(object));
    CBtlStatusStack_Auto current(g_BtlStatusStack, list->Top());
    const sqbind::Object function = Member(list, name);
    int32_t answer = kNoDecision;
    // A failed call returns the constant, so nothing depends on what the evaluation left in the
    // answer.
    if (function.IsNull() || !sqbind::Function(list->ScriptTable(), function).Evaluate(answer)) return kNoDecision;
    return answer;
}

void Chara_CallHitEffect(CHARA_DATA& object, const char* name, BtlMvFunc::MvHitEffectInfo& info) {
    // A name "Spark" looks up "Mv_Spark"; a null name looks up plain "Mv_".
    CallWithInfo(object, (std::string("Mv_") + (name ? name : "")).c_str(), info);
}

void Chara_CallHitImpact(CHARA_DATA& object, const char* name, BtlMvFunc::MvHitImpactInfo& info) {
    CallWithInfo(object, name, info);
}

void Chara_CallGeneralInterrupt(CHARA_DATA& object, BtlMvFunc::MvInterruptInfo& info) {
    CallWithInfo(object, "GeneralInterrupt", info);
}

int32_t Chara_PlayEntranceMotion(CHARA_DATA& object) {
    return PlayNamedMotion(object, "GetEntranceMvName", kResultNoEntranceMotion, kScriptNeutralMove);
}

int32_t Chara_PlayResultMotion(CHARA_DATA& object) {
    return PlayNamedMotion(object, "GetResultMvName", kResultNoResultMotion, nullptr);
}
