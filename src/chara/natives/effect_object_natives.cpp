// The natives of "BMvEff" that create effect objects, set and test their
// flag words and effect class, look patterns and frames up and set palette
// words on an object and everything it spawned.
#include "chara/effects/effect_create.h"
#include "chara/motion/chara_animation.h"
#include "chara/natives/effect_family.h"
#include "chara/natives/effect_native_args.h"
#include "chara/natives/script_current.h"
#include "chara/objects/object_pools.h"
#include "script/slot_readers.h"
#include "sqbind/sqbind.h"

using BtlSqCoreFunc::CCharaData;

namespace {

// The four processing flags scripts may touch. Both natives below apply it, so a script value of
// 0x1F acts as 0xF and the higher bits of procFlags stay as they are.
constexpr uint32_t kProcFlagsMask = 0xF;

// Mode 0, plain replacement, has no entry here because SetExist handles it in its default case.
enum ExistMode : int32_t {
    kExistAdd = 1,
    kExistErase = 2,
    kExistReverse = 3,
};

// Hands on -1 in place of a pattern, where GetFrameIDNum_Pat hands on the one the script gave.
// Both answer -1 without a current object.
int32_t GetFrameIDNum(int32_t id) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Chara_FindFrameById(*object, -1, id) : -1;
}

int32_t GetFrameIDNum_Pat(int32_t pattern, int32_t id) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Chara_FindFrameById(*object, pattern, id) : -1;
}

// "datatype" matters only when "pat" is a string. An integer comes back unchanged, without a check
// that such a pattern exists.
int32_t GetPatternNum(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return -1;
    return EffResolvePattern(params.GetSlot("pat"), *object, Sqrat_GetIntSlot(params, "datatype", kEffDataMe));
}

// Everything that can be refused is settled before BtlEffect_Create runs, so a bad start pattern
// never leaves a half-prepared object behind. Scripts see each failure as a handle whose IsDone is
// 0.
CCharaData CreateObject(sqbind::Object params) {
    CHARA_DATA* owner = BtlScript_CurrentObject();
    if (!owner || !EffIsTable(params)) return {};
    BtlEffectCreateRequest request;
    request.owner = owner;
    request.dataType = Sqrat_GetIntSlot(params, "datatype", kEffDataMe);
    // -1 stands for "no start pattern given" and later keeps Chara_SetActionFrame from being
    // called.
    int32_t startPattern = -1;
    int32_t startFrame = -1;
    const sqbind::Object start = params.GetSlot("start_pat");
    // A slot holding null counts as not given, so the object is created without a start pattern
    // being set.
    if (!start.IsNull()) {
        // A start pattern that does not resolve creates nothing.
        startPattern = EffResolvePattern(start, *owner, request.dataType);
        // This also refuses a negative number: "start_pat" = -1 creates nothing, while leaving the
        // slot out creates the object.
        if (startPattern < 0) return {};
        // Read only together with "start_pat"; a "start_frame" on its own has no effect.
        startFrame = Sqrat_GetIntSlot(params, "start_frame", -1);
    }
    request.flags = Sqrat_GetIntSlot(params, "flags", 0);
    request.x = Sqrat_GetIntSlot(params, "x", 0);
    request.y = Sqrat_GetIntSlot(params, "y", 0);
    const char* name = Sqrat_GetStringSlot(params, "mvname");
    request.moveName = name ? name : "";
    request.teamId = Sqrat_GetIntSlot(params, "id", 0);
    CHARA_DATA* created = BtlEffect_Create(request);
    // Creation may yield no object even for a valid request, hence the test. EffHandle then turns
    // the null into an empty handle.
    if (created && startPattern >= 0) Chara_SetActionFrame(*created, startPattern, startFrame);
    return EffHandle(created);
}

int32_t SetObjectFlags(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    BtlObj_SetFlags(*object, uint32_t(Sqrat_GetIntSlot(params, "flags", 0)));
    return 1;
}

// Returns the matching bits, not 0 or 1. With objectFlags 0x44 and "flags" 0x41 the answer is
// 0x40, so nonzero means at least one flag is set; a script that needs all of them has to compare
// the answer with its mask.
int32_t CheckObjectFlags(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    return int32_t(object->objectFlags & uint32_t(Sqrat_GetIntSlot(params, "flags", 0)));
}

int32_t EraseObjectFlags(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    BtlObj_EraseFlags(*object, uint32_t(Sqrat_GetIntSlot(params, "flags", 0)));
    return 1;
}

// Adds to the flags already set and leaves the others on; clearing takes ObjProcFlags_Erase.
int32_t ObjProcFlags_Set(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    object->procFlags |= uint32_t(Sqrat_GetIntSlot(params, "flags", 0)) & kProcFlagsMask;
    return 1;
}

int32_t ObjProcFlags_Erase(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 0;
    // The mask is applied before the inversion, so every bit above the low four is 1 in the result
    // and survives. For example, procFlags 7 with "flags" 2 becomes 5.
    object->procFlags &= ~(uint32_t(Sqrat_GetIntSlot(params, "flags", 0)) & kProcFlagsMask);
    return 1;
}

int32_t ObjType_Set(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    // Object types below the first sub-character type have no effect class to set and get 0.
    if (!object || !EffIsTable(params) || object->objectType < kObjectTypeSubCharaFirst) return 0;
    // Without "type" the class becomes 1, which is neither of the named _ObjType_ constants (2 and
    // 3).
    object->effectClass = Sqrat_GetIntSlot(params, "type", 1);
    return 1;
}

// With existFlags 0x003 and "level" 0x102, adding gives 0x103, erasing 0x001, reversing 0x101 and
// replacing 0x102.
void SetExist(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return;
    const uint32_t level = uint32_t(Sqrat_GetIntSlot(params, "level", 0));
    switch (Sqrat_GetIntSlot(params, "mode", 0)) {
        case kExistAdd: object->existFlags |= level; break;
        case kExistErase: object->existFlags &= ~level; break;
        case kExistReverse: object->existFlags ^= level; break;
        // Catches mode 0, a missing mode and unknown numbers alike. As a missing "level" reads as
        // 0, an empty table clears every existence flag.
        default: object->existFlags = level; break;
    }
}

// Stores a palette word in the object and, with `tree`, in every live
// object of its spawn tree, depth first. No tree is deeper than the pools,
// so a broken link that loops cannot run the walk away.
void SetPaletteWord(CHARA_DATA& object, int32_t CHARA_DATA::*word, int32_t value, bool tree, int32_t depth = 0) {
    // Written before the depth test, so the object itself gets the word even when the walk goes no
    // further.
    object.*word = value;
    if (!tree || depth > kBtlEffectCount) return;
    // Entries can be null, and an object that is not live is passed over together with everything
    // below it.
    for (CHARA_DATA* child : object.myObjects)
        if (child && child->IsLive()) SetPaletteWord(*child, word, value, true, depth + 1);
}

// The pointer to member picks the field, so this native and SetOtherPalette share one tree walk.
// Any nonzero `tree` includes the spawned objects.
void SetPaletteSlot(int32_t slot, int32_t tree) {
    if (CHARA_DATA* object = BtlScript_CurrentObject())
        SetPaletteWord(*object, &CHARA_DATA::paletteSlot, slot, tree != 0);
}

// Reads the current object alone; 0 can mean slot 0 or no current object.
int32_t GetPaletteSlot() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->paletteSlot : 0;
}

void SetOtherPalette(int32_t value, int32_t tree) {
    if (CHARA_DATA* object = BtlScript_CurrentObject())
        SetPaletteWord(*object, &CHARA_DATA::otherPalette, value, tree != 0);
}

// The flag lives in the owner's PLAYER_DATA, not in the object, so an effect object that happens
// to be current is refused before the owner is looked up.
void SetPositionBufferFlag(int32_t value) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || object->objectType != kObjectTypeFighter) return;
    if (PLAYER_DATA* owner = object->GetOwnerPlayer()) owner->positionBufferFlag = value;
}

// Reports the stored counter and does not walk myObjects, so it relies on that counter being kept
// in step with the list.
int32_t GetMyObjectCount() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->myObjectCount : 0;
}

void SetDefaultExtendedEffectDrawing(int32_t on) {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) object->extendedEffectDrawing = on != 0 ? 1 : 0;
}

}  // namespace

// The integer test comes first, so `dataType` is looked at only for names; a number passes through
// even with an unknown data type, and callers that need a usable index must check for negatives,
// as CreateObject does.
int32_t EffResolvePattern(const sqbind::Object& value, const CHARA_DATA& object, int32_t dataType) {
    if (value.GetType() == OT_INTEGER) return int32_t(value.ToInt());
    if (value.GetType() != OT_STRING) return -1;
    const char* name = value.ToString();
    if (dataType == kEffDataMe) return object.FindMotionIndex(name, -1);
    if (dataType == kEffDataCommon) return g_BtlStandalonePlayer.FindMotionIndex(name, -1);
    return -1;
}

// The strings are the names scripts call, so renaming one breaks those scripts even if the C++
// function keeps its name.
void EffectObjectNatives_Bind(sqbind::Table& table) {
    table.Func("GetFrameIDNum", GetFrameIDNum)
        .Func("GetFrameIDNum_Pat", GetFrameIDNum_Pat)
        .Func("GetPatternNum", GetPatternNum)
        .Func("CreateObject", CreateObject)
        .Func("SetObjectFlags", SetObjectFlags)
        .Func("CheckObjectFlags", CheckObjectFlags)
        .Func("EraseObjectFlags", EraseObjectFlags)
        .Func("ObjProcFlags_Set", ObjProcFlags_Set)
        .Func("ObjProcFlags_Erase", ObjProcFlags_Erase)
        .Func("ObjType_Set", ObjType_Set)
        .Func("SetExist", SetExist)
        .Func("SetPaletteSlot", SetPaletteSlot)
        .Func("GetPaletteSlot", GetPaletteSlot)
        .Func("SetOtherPalette", SetOtherPalette)
        .Func("SetPositionBufferFlag", SetPositionBufferFlag)
        .Func("GetMyObjectCount", GetMyObjectCount)
        .Func("SetDefaultExtendedEffectDrawing", SetDefaultExtendedEffectDrawing);
}
