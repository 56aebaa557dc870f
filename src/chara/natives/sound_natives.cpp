/*
 * Lets scripts play, stop and inspect sound effects and steer music and fades, by turning selector
 * tables into calls on the sound modules. A selector's "type" picks the list by name and its "num"
 * the element; player lists need a current object. Playing may draw from the synchronised random
 * generator, so the order of draws and refusals in SE_Play is part of its behaviour. Registration
 * binds the functions and the selector constants to the script machine.
 */
#include "chara/natives/sound_natives.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chara/natives/move_native_support.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/se_owner.h"
#include "script/slot_readers.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "sound/bgm_player.h"
#include "sound/sound_buffer.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_fades.h"
#include "sound/sync_rand.h"
#include "sqbind/sqbind.h"

namespace {

// Selector types.
enum SeType : int32_t {
    // ListFor sends this type to the common list like the normal one; SE_Stop is where the two are
    // told apart.
    kSeTypeAll = -2,
    kSeTypeNormal = -1,
    kSeTypePlayer = 0,
};

constexpr const char* kNormalList = "normal_se";
constexpr int32_t kChanceAlways = 100;
constexpr int32_t kMaxChoices = 10;
// Lies below -1 on purpose: SE_Stop takes any category from -1 upwards as a group request, so the
// absent value must be smaller.
constexpr int32_t kNoCategory = -2;
constexpr int32_t kEveryElement = -1;
constexpr int32_t kEffectVolumeType = 0;
constexpr int32_t kVoiceVolumeType = 1;

bool SoundParamsAreTable(const sqbind::Object& value) { return value.GetType() == OT_TABLE; }

std::string PlayerList(const CHARA_DATA& object) { return std::to_string(object.playerNo); }

// The list a play or a look-up uses; false when type 0 has no object.
bool ListFor(int32_t type, std::string& name) {
    // Every type other than the player's, unknown ones included, uses the common list.
    if (type != kSeTypePlayer) {
        name = kNormalList;
        return true;
    }
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return false;
    name = PlayerList(*object);
    return true;
}

// Finds the element for the two look-up natives. Only a single non-negative integer "num" is
// accepted here, not the array that SE_Play allows, and failures come back as null.
CSoundEffect_Element* ElementOf(const sqbind::Object& selector) {
    if (!SoundParamsAreTable(selector)) return nullptr;
    const sqbind::Object num = selector.GetSlot("num");
    if (num.GetType() != OT_INTEGER || num.ToInt() < 0) return nullptr;
    std::string list;
    if (!ListFor(Sqrat_GetIntSlot(selector, "type", kSeTypeNormal), list)) return nullptr;
    return SoundEffect_GetManager().GetElement(list.c_str(), int32_t(num.ToInt()));
}

// Answers 0 for a missing element, which a script cannot tell from a stored parameter of 0.
int32_t SE_GetUserParam(sqbind::Object selector) {
    const CSoundEffect_Element* element = ElementOf(selector);
    return element ? element->userParam : 0;
}

int32_t SE_GetBufferSize(sqbind::Object selector) {
    const CSoundEffect_Element* element = ElementOf(selector);
    return element && element->buffer ? int32_t(element->buffer->size) : 0;
}

// The index to play: an integer, or one of the usable indices among the
// first ten of an array, chosen by a draw. -1 when there is none.
int32_t ChooseIndex(const sqbind::Object& num) {
    // A negative integer is passed through; SE_Play refuses it together with the -1 used for no
    // choice.
    if (num.GetType() == OT_INTEGER) return int32_t(num.ToInt());
    if (num.GetType() != OT_ARRAY) return -1;
    std::vector<int32_t> usable;
    SQ_ObjectArray elements(num);
    // The limit counts positions, not usable entries: an eleventh element is ignored even when the
    // first ten hold nothing playable.
    const int32_t count = std::min(elements.Length(), kMaxChoices);
    sqbind::Object element;
    for (int32_t i = 0; i < count; ++i)
        if (elements.GetAt(element, i) && element.GetType() == OT_INTEGER && element.ToInt() >= 0)
            usable.push_back(int32_t(element.ToInt()));
    if (usable.empty()) return -1;
    // The draw is made even when one index is usable, and not at all for an integer or an empty
    // choice. From [5, -1, 9] the usable indices are 5 and 9, and a draw of 7 gives 7 % 2 = 1,
    // hence 9. The unsigned cast keeps the remainder from being negative.
    const uint32_t draw = uint32_t(SyncRand_Raw());
    return usable[draw % usable.size()];
}

// The draws come before every refusal after them, so a suppressed play
// moves the generator exactly as a real one.
void SE_Play(sqbind::Object selector) {
    if (!SoundParamsAreTable(selector)) return;
    const int32_t chance = Sqrat_GetIntSlot(selector, "avg", kChanceAlways);
    // With "avg" at 100 or more the test stops early and draws nothing. Below that, the draw is
    // reduced to 0..99 and the play is refused when it exceeds "avg": at 30, a draw of 30 plays
    // and 31 does not.
    if (chance < kChanceAlways && chance < int32_t(uint32_t(SyncRand_Raw()) % 100)) return;
    const int32_t index = ChooseIndex(selector.GetSlot("num"));
    if (index < 0) return;
    const int32_t type = Sqrat_GetIntSlot(selector, "type", kSeTypeNormal);
    // Stays null for the common list, so the record is then built without an owner.
    const CHARA_DATA* owner = nullptr;
    if (type == kSeTypePlayer) {
        owner = BtlScript_CurrentObject();
        if (!owner) return;
    }
    SePlayRecord record = BtlSeOwner_FromChara(owner);
    std::string list;
    if (!ListFor(type, list)) return;
    // Must stay behind both draws. Moved to the top, it would skip them while effects are
    // suppressed and the generator would run differently from a normal play.
    if (Hook_Ask(MoveTable_Services().effectsSuppressed, 0)) return;
    SoundEffect_GetManager().Play(list.c_str(), index, &record);
}

// A current object is required even for the common list, unlike in SE_Play.
void SE_Stop(sqbind::Object selector) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !SoundParamsAreTable(selector)) return;
    const int32_t type = Sqrat_GetIntSlot(selector, "type", kSeTypeNormal);
    const std::string list = type == kSeTypePlayer ? PlayerList(*object) : type == kSeTypeNormal ? kNormalList : "";
    const int32_t category = Sqrat_GetIntSlot(selector, "category", kNoCategory);
    const int32_t fade = Sqrat_GetIntSlot(selector, "fadetime", 0);
    // Without a category the stop goes by list and element, where an absent "num" passes -1. With
    // one it goes by group, and "num" is not read.
    if (category < -1) {
        SoundEffect_GetManager().StopListByName(list.c_str(), Sqrat_GetIntSlot(selector, "num", kEveryElement), fade);
        return;
    }
    SoundEffect_GetManager().StopGroupByName(list.c_str(), category, 0, -1, fade);
}

void BGM_Mute(int32_t) {}

void BGM_SetNum(int32_t number) { Bgm_SetBattleNo(number); }

struct FadeRequest {
    int32_t frames = 0;
    int32_t percent = 100;
};

// Absent slots give 0 frames and 100 percent. The music, effect and voice fades all read their
// table through here.
FadeRequest FadeOf(const sqbind::Object& table) {
    return {Sqrat_GetIntSlot(table, "time", 0), Sqrat_GetIntSlot(table, "val", 100)};
}

void BGM_SetFade(sqbind::Object table) {
    const FadeRequest fade = FadeOf(table);
    BgmFade_Start(fade.frames, fade.percent);
}

// The volume type is a template argument because the bound function receives just the table;
// SE_SetFade and Voice_SetFade are its two instances.
template <int32_t VolumeType>
void SetTypeFade(sqbind::Object table) {
    const FadeRequest fade = FadeOf(table);
    SeFade_Start(VolumeType, fade.frames, fade.percent);
}

}  // namespace

void SoundNatives_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);
    table.Func("SE_Play", SE_Play)
        .Func("SE_Stop", SE_Stop)
        .Func("SE_GetUserParam", SE_GetUserParam)
        .Func("SE_GetBufferSize", SE_GetBufferSize)
        .Func("BGM_Mute", BGM_Mute)
        .Func("BGM_SetNum", BGM_SetNum)
        .Func("BGM_SetFade", BGM_SetFade)
        .Func("SE_SetFade", SetTypeFade<kEffectVolumeType>)
        .Func("Voice_SetFade", SetTypeFade<kVoiceVolumeType>);
    sqbind::RootTable root(v);
    root.Bind("BSound", table);
    sqbind::Enumeration constants(v);
    constants.Const("_SeType_All", kSeTypeAll).Const("_SeType_Normal", kSeTypeNormal).Const("_SeType_Player", kSeTypePlayer);
    // The constants are bound twice: Squirrel's compiler resolves names from the const table, so
    // scripts compiled earlier do not see them there, while the root table entry is found at run
    // time.
    sqbind::ConstTable(v).Enum("BMvSoundConst", constants);
    root.Bind("BMvSoundConst", constants);
}
