/*
 * Lets character scripts find other battle objects and make one of them the current object. The
 * finder natives start from the current object and answer a handle, which is a reference plus a
 * done mark; a handle that is not done names nothing usable. The reference is resolved again at
 * each use, so a handle can be kept by a script. Pushing a handle makes later natives act on its
 * object until the matching pop. An iterator class walks the children of the object that was
 * current when it was made, and one parameter object is set from outside the scripts.
 */
#include "chara/natives/core_natives.h"

#include <cmath>
#include <cstdlib>

#include "chara/natives/script_current.h"
#include "chara/natives/script_query_services.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_side_record.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

using BtlSqCoreFunc::CCharaData;
using BtlSqCoreFunc::CFindObject;

namespace {

// Kinds of distance of the enemy search.
enum EnemyDistanceKind : int32_t {
    kEnemyDistanceHorizontal = 0,
    kEnemyDistanceStraight = 1,
};

// Straight distances are taken on coordinates scaled down by this much, as
// single-precision floats.
constexpr float kDistanceScale = 1000.0f;

// Held as a reference and resolved each time GetParamCharaData reads it, not kept as a pointer.
BtlObjRef g_paramObject = kBtlObjRefNone;

const BtlScriptQueryServices& CoreQueries() { return BtlScriptQueries_Services(); }

CCharaData Handle(const CHARA_DATA* object, bool done) {
    CCharaData handle;
    handle.ref = BtlObjRef_Of(object);
    // Done needs a real reference as well as the caller's word, so an empty reference gives 0 even
    // when done is asked for.
    handle.IsDone = done && handle.ref != kBtlObjRefNone ? 1 : 0;
    return handle;
}

CCharaData Named(const CHARA_DATA* object) { return Handle(object, object != nullptr); }

// The object a handle names, when the script says it names one.
CHARA_DATA* Target(const CCharaData* handle) {
    return handle && handle->IsDone ? BtlObjRef_Resolve(handle->ref) : nullptr;
}

const BTL_PLAYER_RECORD* SideRecord(int32_t side) {
    return side >= 0 && side < kBtlSideCount ? &g_BtlPlayerRecords[side] : nullptr;
}

PLAYER_DATA* PoolFighter(int32_t index) {
    return index >= 0 && index < kBtlPlayerCount ? &g_BtlPlayerPool[index] : nullptr;
}

bool InTagMode(int32_t side) {
    const BTL_PLAYER_RECORD* record = SideRecord(side);
    return record && record->teamFlag == kSideTag;
}

// A fighter out of play: while its alive slot runs, its value says whether
// it is in play; otherwise the out-of-play byte does.
bool IsOutOfPlay(const CHARA_DATA& fighter) {
    if (fighter.aliveFlag.Runs()) return fighter.aliveFlag.value == 0;
    return fighter.outOfPlay == 1;
}

float Scaled(int64_t coordinate) { return float(coordinate) / kDistanceScale; }

// The distance between the visible positions of two objects.
int64_t Distance(const CHARA_DATA& from, const CHARA_DATA& to, int32_t kind) {
    const int64_t x0 = int64_t(from.posX) + from.originX;
    const int64_t x1 = int64_t(to.posX) + to.originX;
    if (kind != kEnemyDistanceStraight) return std::llabs(x0 - x1);
    // Differences of 3000 and 4000 scale to 3 and 4, give the root 5 and scale back to 5000. Float
    // arithmetic makes the result approximate for large coordinates, unlike the exact horizontal
    // distance above.
    const float dx = Scaled(x0) - Scaled(x1);
    const float dy = Scaled(int64_t(from.posY) + from.originY) - Scaled(int64_t(to.posY) + to.originY);
    const float distance = std::sqrt(dx * dx + dy * dy) * kDistanceScale;
    // Far beyond any stage; a float that leaves the range is taken as that.
    constexpr float kFarthest = 2147483520.0f;
    return distance < kFarthest ? int64_t(distance) : int64_t(kFarthest);
}

// The nearest active fighter of another side that is in play, by the kind
// of distance, no further than `limit` (0: no limit). The first one met
// wins a tie.
CHARA_DATA* NearestEnemy(const CHARA_DATA& object, int32_t kind, int32_t limit) {
    CHARA_DATA* nearest = nullptr;
    int64_t nearestDistance = 0;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* other = BtlCharaUpdateList_LiveAt(i);
        if (!other || other == &object || other->objectType != kObjectTypeFighter) continue;
        // Only the active fighter of another side can be chosen; its team mates are skipped
        // however near they stand.
        if (other->side == object.side || BtlSide_GetActiveFighter(other->side) != other) continue;
        if (IsOutOfPlay(*other)) continue;
        const int64_t distance = Distance(object, *other, kind);
        // The limit itself is still in reach: with 5000, a distance of 5000 passes and 5001 does
        // not. A negative limit shuts out every candidate.
        if (limit != 0 && distance > limit) continue;
        if (!nearest || distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    return nearest;
}

CCharaData GetMyCharaData() { return Named(BtlScript_CurrentObject()); }

CCharaData GetCaptureCharaData() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    // The player's link comes first; the object's own link counts only when the player holds none.
    CHARA_DATA* captured = object->GetPlayerOrSelf()->captureLink;
    return Named(captured ? captured : object->captureLink);
}

CCharaData GetParentCharaData() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Named(object->parentLink) : CCharaData{};
}

CCharaData GetPlayerCharaData() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Named(object->GetPlayerOrSelf()) : CCharaData{};
}

CCharaData GetNearEnemyCharaData() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Named(NearestEnemy(*object, kEnemyDistanceHorizontal, 0)) : CCharaData{};
}

CCharaData GetEnemyCharaData(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return {};
    // An argument that is not a table gives the same search as GetNearEnemyCharaData, and slots
    // left out of a table fall back to the same values.
    const bool table = params.GetType() == OT_TABLE;
    const int32_t kind = table ? Sqrat_GetIntSlot(params, "type", 0) : kEnemyDistanceHorizontal;
    const int32_t limit = table ? Sqrat_GetIntSlot(params, "length", 0) : 0;
    return Named(NearestEnemy(*object, kind, limit));
}

// One of the last-contact links, or with toPlayer that object's player;
// the handle is done while the object is live.
template <CHARA_DATA* CHARA_DATA::*Link>
CCharaData GetLastLink(int32_t toPlayer) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !(object->*Link)) return {};
    CHARA_DATA* other = object->*Link;
    if (toPlayer && other->playerLink) other = other->playerLink;
    // When the linked object is no longer live, the handle still carries the reference but is not
    // done, so Target refuses it.
    return Handle(other, other->IsLive() != 0);
}

void SetLastDamageCharaData(const CCharaData* handle) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    // A handle that is not done changes nothing, nor does one whose reference fails to resolve.
    // Only a handle marked done with an empty reference clears the link; scripts can get one
    // because IsDone is bound as a variable of the class.
    if (!object || !handle || !handle->IsDone) return;
    if (handle->ref == kBtlObjRefNone) {
        object->lastDamageLink = nullptr;
        return;
    }
    CHARA_DATA* attacker = BtlObjRef_Resolve(handle->ref);
    if (!attacker) return;
    // A sub-character that fights for its player passes the blame on.
    constexpr uint32_t kActsForPlayer = 0x8000;
    if (attacker->IsSubChara() && (attacker->objectFlags & kActsForPlayer) && attacker->playerLink)
        attacker = attacker->playerLink;
    object->lastDamageLink = attacker;
}

int32_t CallEntryBCCachePreTransfer(sqbind::Object) { return 1; }

int32_t Vostrel_CallSwitch() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !InTagMode(object->side)) return 0;
    return Hook_Ask(CoreQueries().tagSwitch, 0, int32_t(object->side));
}

// -1 outside tag mode; else whether the object is the member of the current
// position (the members of a side stand two pool slots apart).
int32_t GetTagStatus() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    const BTL_PLAYER_RECORD* record = SideRecord(object->side);
    if (!record) return 0;
    if (record->teamFlag == kSideSingle) return -1;
    return PoolFighter(BtlSide_ActiveSlot(object->side)) == object ? 1 : 0;
}

int32_t CoreCharaNo() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Hook_Ask(CoreQueries().sideCharaNo, 0, int32_t(object->side)) : 0;
}

int32_t GetBossFlag() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Hook_Ask(CoreQueries().sideBossFlag, 0, int32_t(object->side)) : 0;
}

int32_t GetBossRushFlag() { return Hook_Ask(CoreQueries().bossRush, 0); }

int32_t VsScreen_GetCharaNo() { return Hook_Ask(CoreQueries().vsScreenCharaNo, -1); }

CCharaData GetActiveCharaData() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    // Uses the side of the object's player, not the side stored in the object itself.
    return object ? Named(BtlSide_GetActiveFighter(object->GetPlayerOrSelf()->side)) : CCharaData{};
}

// The tag partner of a fighter: for the partner itself the member on the
// field, for the member on the field the other one.
CCharaData GetPertnerCharaData() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || object->objectType != kObjectTypeFighter || !InTagMode(object->side)) return {};
    // Indexed without a range check because InTagMode has already refused a side outside the
    // array.
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[object->side];
    const PLAYER_DATA* owner = object->GetOwnerPlayer();
    const bool isPartner = owner && (owner->playerFlags & kPlayerFlag_TagPartner);
    // The flip turns member 0 into 1 and 1 into 0. With activeMember 0, the partner gets the
    // fighter of memberSlot[0] and the one on the field gets that of memberSlot[1]. An
    // activeMember of -1 stays negative after the flip and is caught by the range check.
    const int32_t position = isPartner ? record.activeMember : record.activeMember ^ 1;
    if (position < 0 || position >= kBtlSideMemberMax) return {};
    const PLAYER_DATA* partner = PoolFighter(record.memberSlot[position]);
    return partner ? Handle(partner, partner->IsLive() != 0) : CCharaData{};
}

// A push that names no object repeats the current entry, so that the
// script's matching pop still leaves the stack as it was.
int32_t PushCharaData(const CCharaData* handle) {
    if (const CHARA_DATA* target = Target(handle)) {
        // Pushed with extra 0, so IsAddCommand answers 0 while this entry is on top; the repeated
        // entry below keeps the extra value it had.
        g_BtlStatusStack.Push({BtlObj_GetHandle(target), 0});
        return 1;
    }
    g_BtlStatusStack.Push(g_BtlStatusStack.Top());
    return 0;
}

// Takes off whatever entry is on top and answers 1 in every case, so scripts must pair each call
// with a push.
int32_t PopCharaData() {
    g_BtlStatusStack.Pop();
    return 1;
}

CCharaData GetParamCharaData(int32_t index) {
    // There is a single parameter object, so any index but 0 gives an empty handle.
    if (index != 0) return {};
    return Named(BtlObjRef_Resolve(g_paramObject));
}

int32_t IsKdx6Squirrel() { return 0; }

void BindNatives(sqbind::Table& table) {
    table.Func("GetMyCharaData", GetMyCharaData)
        .Func("GetCaptureCharaData", GetCaptureCharaData)
        .Func("GetParentCharaData", GetParentCharaData)
        .Func("GetPlayerCharaData", GetPlayerCharaData)
        .Func("GetNearEnemyCharaData", GetNearEnemyCharaData)
        .Func("GetEnemyCharaData", GetEnemyCharaData)
        .Func("GetLastDamageCharaData", GetLastLink<&CHARA_DATA::lastDamageLink>)
        .Func("SetLastDamageCharaData", SetLastDamageCharaData)
        .Func("GetLastHitCharaData", GetLastLink<&CHARA_DATA::lastHitLink>)
        .Func("GetLastCatchCharaData", GetLastLink<&CHARA_DATA::lastCatchLink>)
        .Func("CallEntryBCCachePreTransfer", CallEntryBCCachePreTransfer)
        .Func("Vostrel_CallSwitch", Vostrel_CallSwitch)
        .Func("GetTagStatus", GetTagStatus)
        .Func("GetCharaNo", CoreCharaNo)
        .Func("GetBossFlag", GetBossFlag)
        .Func("GetBossRushFlag", GetBossRushFlag)
        .Func("VsScreen_GetCharaNo", VsScreen_GetCharaNo)
        .Func("GetActiveCharaData", GetActiveCharaData)
        .Func("GetPertnerCharaData", GetPertnerCharaData)
        .Func("PushCharaData", PushCharaData)
        .Func("PopCharaData", PopCharaData)
        .Func("GetParamCharaData", GetParamCharaData)
        .Func("IsKdx6Squirrel", IsKdx6Squirrel);
}

void BindClasses(sqbind::Table& table) {
    HSQUIRRELVM v = table.GetVM();
    sqbind::Class<CCharaData> handle(v);
    handle.Var("IsDone", &CCharaData::IsDone).Prop("data", &CCharaData::Data, &CCharaData::SetData);
    handle.Func("push", &CCharaData::push)
        .Func("pop", &CCharaData::pop)
        .Func("isdone", &CCharaData::isdone)
        .Func("isPlayer", &CCharaData::isPlayer);
    table.Bind("CCharaData", handle);

    sqbind::Class<CFindObject> finder(v);
    finder.Func("SetFirst", &CFindObject::SetFirst).Func("Get", &CFindObject::Get);
    table.Bind("CFindObject", finder);
}

}  // namespace

namespace BtlSqCoreFunc {

// Leaves the stack alone when it answers 0, unlike PushCharaData, which repeats the top entry. A
// script may therefore pop only after an answer of 1; otherwise it removes an entry that is not
// its own.
int32_t CCharaData::push() const {
    const CHARA_DATA* object = Target(this);
    if (!object) return 0;
    g_BtlStatusStack.Push({BtlObj_GetHandle(object), 0});
    return 1;
}

int32_t CCharaData::pop() const { return PopCharaData(); }

int32_t CCharaData::isPlayer() const {
    const CHARA_DATA* object = Target(this);
    return object && object->ownerPlayer ? 1 : 0;
}

// The creator is fixed here, so pushing another object later does not change whose children are
// walked. It has to be set before SetFirst runs, which resolves it.
CFindObject::CFindObject() : creator_(BtlObjRef_Of(BtlScript_CurrentObject())) { SetFirst(); }

void CFindObject::SetFirst() {
    const CHARA_DATA* creator = BtlObjRef_Resolve(creator_);
    index_ = 0;
    count_ = 0;
    done_ = !creator || creator->myObjectCount == 0 ? 1 : 0;
}

CCharaData CFindObject::Get(int32_t teamId) {
    // Resolved on every call because the creator may be gone since the last one; the walk then
    // stays ended until SetFirst finds a creator with children.
    const CHARA_DATA* creator = BtlObjRef_Resolve(creator_);
    if (!creator) done_ = 1;
    // index_ is the position in the list, which may hold null entries, and count_ the number of
    // real children met. For the list A, null, B with myObjectCount 2, the first call answers A
    // and leaves both at 1; the second skips the null, answers B and ends the walk with count_ 2.
    while (!done_) {
        const std::vector<CHARA_DATA*>& children = creator->myObjects;
        const int32_t size = int32_t(children.size());
        auto atEnd = [&] { return count_ >= creator->myObjectCount || index_ >= size; };
        while (!atEnd() && !children[size_t(index_)]) ++index_;
        if (atEnd()) {
            done_ = 1;
            break;
        }
        const CHARA_DATA* child = children[size_t(index_)];
        ++count_;
        ++index_;
        if (atEnd()) done_ = 1;
        // A negative teamId accepts every child. Children of other teams are used up as the loop
        // goes on, so a later call with another id does not see them until SetFirst.
        if (teamId < 0 || child->teamId == teamId) return Named(child);
    }
    return {};
}

}  // namespace BtlSqCoreFunc

// The object stays set until the next call, so a caller that wants no parameter object afterwards
// has to pass null.
void BtlCore_SetParamObject(const CHARA_DATA* object) { g_paramObject = BtlObjRef_Of(object); }

void CoreNatives_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);
    BindNatives(table);
    BindClasses(table);
    sqbind::RootTable(v).Bind("BMvCore", table);
}
