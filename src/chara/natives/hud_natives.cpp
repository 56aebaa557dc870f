// The natives of "BMvEff" that talk to the battle's presentation: the side's
// notices and hit labels, the cockpit's view, the combo display, the speech
// messages a fighter shows beside itself, the music and the stage
// background. The side of the notices is the side of the current object's
// player.
#include "chara/natives/hud_natives.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "chara/natives/effect_native_args.h"
#include "chara/natives/gauge_natives.h"
#include "chara/natives/pc_string.h"
#include "chara/natives/script_current.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/se_owner.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/object_render.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "sqbind/sqbind.h"

namespace {

// The natives read this table at call time, so they can be bound to scripts before the services
// are set.
BtlHudNativeServices g_hudNativeServices;

const BtlHudNativeServices& Hud() { return g_hudNativeServices; }

enum CockpitView : int32_t {
    kCockpitShown = 0,
    kCockpitHidden = 1,
    kCockpitThird = 2,
};
constexpr int32_t kCockpitUpperPriority = 706;
// Equals the initial priority in BtlCockpitLayer, so switching the upper layer off brings back the
// starting value.
constexpr int32_t kCockpitNormalPriority = 320;

enum HitNoticeKind : int32_t {
    kNoticeCounter = 1,
    kNoticePunish = 10,
};

enum MessageKind : int32_t {
    kMessageNormal = 0,
    kMessageBattle = 3,
};

// Any type other than these two makes the value a cap: the smaller of rate and value is kept.
enum ComboRateChange : int32_t {
    kComboRateScale = 1,
    kComboRateSubtract = 2,
};

// Index of the entry both sides share, behind the entries of side 0 and side 1.
constexpr int32_t kSharedBgPrio = 2;
constexpr const char* kCodePrefix = "@C";
constexpr const char* kNormalSeList = "normal_se";
constexpr int32_t kCounterSound = 131;

// The current object's player: the object behind its player link, else the
// object itself.
CHARA_DATA* Speaker() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? object->GetPlayerOrSelf() : nullptr;
}

// Falls back to side 0 without a current object, so callers that must do nothing in that case test
// the object first.
int32_t NoticeSide() {
    const CHARA_DATA* player = Speaker();
    return player ? player->side : 0;
}

void AttackInfoString_Set(sqbind::Object params) {
    if (!BtlScript_CurrentObject() || !EffIsTable(params)) return;
    const char* word = Sqrat_GetStringSlot(params, "word");
    // A null word still adds a notice, with an empty text.
    Hook_Call(Hud().addNotice, NoticeSide(), word ? word : "");
}

// Script modes and stored view words are numbered differently: mode 0 stores 1 (hidden), mode 1
// stores 0 (shown) and mode 2 stores 2. Any other mode changes nothing and only reports the view.
// A call without a table counts as mode 1 and shows the cockpit.
int32_t Cockpit_SetView(sqbind::Object params) {
    BtlCockpitLayer* cockpit = Hook_Ask(Hud().cockpit, static_cast<BtlCockpitLayer*>(nullptr));
    if (!cockpit) return 0;
    const int32_t mode = EffIsTable(params) ? Sqrat_GetIntSlot(params, "mode", 1) : 1;
    if (mode == 0) cockpit->view = kCockpitHidden;
    if (mode == 1) cockpit->view = kCockpitShown;
    if (mode == 2) cockpit->view = kCockpitThird;
    // Translates the stored word back to script numbering, so a stored 1 answers 0. The answer 0
    // also stands for a battle without a cockpit.
    if (cockpit->view == kCockpitThird) return 2;
    return cockpit->view == kCockpitHidden ? 0 : 1;
}

int32_t Cockpit_SetPrioU(int32_t on) {
    if (BtlCockpitLayer* cockpit = Hook_Ask(Hud().cockpit, static_cast<BtlCockpitLayer*>(nullptr))) {
        // Flag and priority are written together so that they cannot disagree.
        cockpit->upper = on != 0 ? 1 : 0;
        cockpit->priority = on != 0 ? kCockpitUpperPriority : kCockpitNormalPriority;
    }
    return 0;
}

void ComboView_Clear() {
    if (BtlScript_CurrentObject()) Hook_Call(Hud().resetComboView, NoticeSide());
}

// A value of 0 only reports the rate.
int32_t ComboView_Set(sqbind::Object params) {
    BtlComboDisplay* display = nullptr;
    if (BtlScript_CurrentObject())
        display = Hook_Ask(BtlGaugeNatives_Services().comboDisplay, display, NoticeSide());
    if (!display) return 100;
    // A rate below 1 counts as unset and becomes 100, even when the call only asks for the rate.
    if (display->rate < 1) display->rate = 100;
    // Without a table the value is 0 and the call is a query. A table without "val" gives 100,
    // which leaves the rate as it is when scaling.
    const int32_t value = EffIsTable(params) ? Sqrat_GetIntSlot(params, "val", 100) : 0;
    if (value != 0) {
        const int32_t type = Sqrat_GetIntSlot(params, "type", kComboRateScale);
        int32_t rate = display->rate;
        // The product is formed in 64 bits so that a large value cannot overflow before the
        // division, which drops the fraction: rate 75 with value 50 gives 37. Subtracting 50 from
        // 75 gives 25, and any other type with 50 gives min(75, 50) = 50.
        if (type == kComboRateScale) rate = int32_t(int64_t(rate) * value / 100);
        else if (type == kComboRateSubtract) rate -= value;
        else rate = std::min(rate, value);
        display->lastValue = value;
        // The floor of 1 matters: a stored 0 would be taken as unset by the next call and jump
        // back to 100.
        display->rate = std::max(rate, 1);
    }
    // An inactive display reports 100, although a change made above stays stored in it.
    return display->active ? display->rate : 100;
}

void BGM_Set(sqbind::Object params) {
    const int32_t number = EffIsTable(params) ? Sqrat_GetIntSlot(params, "num", -1) : -1;
    // Tested before the stop, so a missing, zero or negative number leaves the current music
    // alone.
    if (number <= 0) return;
    Bgm_Stop();
    Bgm_Load(number);
    Bgm_Play();
}

int32_t BG_GetNum() { return Hook_Ask(Hud().stageNo, 0); }

// Bound under two script names, GetEntranceCallCount and IsReplayEntrance, which therefore both
// answer a constant 0.
int32_t NoEntrance() { return 0; }

BtlStageWords* Stage() { return Hook_Ask(Hud().stageWords, static_cast<BtlStageWords*>(nullptr)); }

void SetBgPrioEx(sqbind::Object params) {
    BtlStageWords* stage = Stage();
    if (!stage || !EffIsTable(params)) return;
    const int32_t value = Sqrat_GetIntSlot(params, "val", 0);
    const int32_t side = NoticeSide();
    // A non-zero type writes the shared entry. Otherwise the side is the index, and it is checked
    // because a side of 2 would hit the shared entry and a larger one would leave the array.
    if (Sqrat_GetIntSlot(params, "type", 0) != 0) stage->bgPrio[kSharedBgPrio] = value;
    else if (side == 0 || side == 1) stage->bgPrio[side] = value;
}

void SetBgColor(sqbind::Object params) {
    // The slot is read as a signed integer and its bits are passed on as unsigned; a table without
    // "color" sends 0.
    if (EffIsTable(params)) Hook_Call(Hud().setStageColour, uint32_t(Sqrat_GetIntSlot(params, "color", 0)));
}

void SetBgSpeculer(sqbind::Object params) {
    if (EffIsTable(params)) Hook_Call(Hud().setStageSpecular, uint32_t(Sqrat_GetIntSlot(params, "color", 0)));
}

// A "@C" text names a string of the owner's character strings: one past
// the list's end or empty shows an empty text, and so does a code the list
// cannot resolve (a negative or missing number) or a missing list.
const char* MessageText(const PLAYER_DATA& owner, const char* text) {
    // The answer is never null, which matters because a null text in BtlMessageShow means that the
    // old text stays.
    if (!text) return "";
    if (std::strncmp(text, kCodePrefix, std::strlen(kCodePrefix)) != 0) return text;
    const char* entry = owner.messageCodeList ? owner.messageCodeList->Resolve(text) : nullptr;
    return entry ? entry : "";
}

// The message object belongs to the speaker's owner player. Without an
// owner the answer is 1, without a message object 0.
int32_t SetMessage(int32_t x, int32_t y, const char* text, int32_t time, int32_t sound, int32_t kind) {
    CHARA_DATA* speaker = Speaker();
    PLAYER_DATA* owner = speaker ? speaker->GetOwnerPlayer() : nullptr;
    if (!owner) return 1;
    if (!owner->messageList) return 0;
    BtlTalk& message = *owner->messageList;
    // Following is dropped on each call, so a script that wants the message to move with the
    // speaker has to call Chara_JoinMessage after this, not before.
    Hook_Call(Hud().messageFollow, message, static_cast<CHARA_DATA*>(nullptr));
    // A negative time takes the message away instead of showing one; the text and the place are
    // then ignored.
    if (time < 0) {
        Hook_Call(Hud().messageClear, message);
    } else {
        const BtlMessageShow show{x, y, MessageText(*owner, text), time, kind};
        Hook_Call(Hud().messageShow, message, show);
    }
    // Independent of the branch above: clearing a message can play a sound too. A negative number
    // means no sound.
    if (sound >= 0 && !Hook_Ask(Hud().soundSuppressed, 0)) {
        // The speaker's sound list is named by its player number in decimal, so player 3 plays
        // from list "3". The temporary string lives until Play returns.
        const SePlayRecord record = BtlSeOwner_FromChara(speaker);
        SoundEffect_GetManager().Play(std::to_string(speaker->playerNo).c_str(), sound, &record);
    }
    return 1;
}

int32_t Chara_SetMessage(int32_t x, int32_t y, const char* text, int32_t time, int32_t sound) {
    return SetMessage(x, y, text, time, sound, kMessageNormal);
}

int32_t Chara_SetMessageBattle(int32_t x, int32_t y, const char* text, int32_t time, int32_t sound) {
    return SetMessage(x, y, text, time, sound, kMessageBattle);
}

BtlTalk* OwnersMessage() {
    CHARA_DATA* speaker = Speaker();
    PLAYER_DATA* owner = speaker ? speaker->GetOwnerPlayer() : nullptr;
    return owner ? owner->messageList : nullptr;
}

void Chara_SetMessageFontSize(int32_t size) {
    if (BtlTalk* message = OwnersMessage()) Hook_Call(Hud().messageFontSize, *message, size);
}

void Chara_SetMessageDelay(int32_t delay) {
    if (BtlTalk* message = OwnersMessage()) Hook_Call(Hud().messageDelay, *message, delay);
}

int32_t Chara_JoinMessage(int32_t on) {
    // Zero passes no speaker, which detaches the message. The answer is 1 even when there is no
    // message object.
    if (BtlTalk* message = OwnersMessage()) Hook_Call(Hud().messageFollow, *message, on != 0 ? Speaker() : nullptr);
    return 1;
}

// Walks the whole update list, so it clears the messages of both sides' fighters and needs no
// current object.
void Chara_ClearMessageAll() {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object || object->objectType != kObjectTypeFighter) continue;
        PLAYER_DATA* owner = object->GetOwnerPlayer();
        if (owner && owner->messageList) Hook_Call(Hud().messageClear, *owner->messageList);
    }
}

int32_t GetSeType() {
    CHARA_DATA* speaker = Speaker();
    const PLAYER_DATA* owner = speaker ? speaker->GetOwnerPlayer() : nullptr;
    return owner ? owner->seType : -1;
}

// Looks at the active fighter of each side through its owner player; a side without a fighter or
// owner counts as not knocked out.
bool AnySideKnockedOut() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
        const PLAYER_DATA* owner = fighter ? fighter->GetOwnerPlayer() : nullptr;
        if (owner && owner->koFlag) return true;
    }
    return false;
}

void SetCounterAnnounce() {
    if (!BtlScript_CurrentObject()) return;
    Hook_Call(Hud().startHitNotice, NoticeSide(), int32_t(kNoticeCounter));
    // Only the sound is dropped after a knockout; the label has already been started above.
    if (AnySideKnockedOut()) return;
    const SePlayRecord record = BtlSeOwner_FromChara(Speaker());
    // Played from the common list, not from the list named by the player number as in SetMessage.
    SoundEffect_GetManager().Play(kNormalSeList, kCounterSound, &record);
}

void SetPunishAnnounce() {
    if (BtlScript_CurrentObject()) Hook_Call(Hud().startHitNotice, NoticeSide(), int32_t(kNoticePunish));
}

// Takes the side of the object itself, not of its player as the notices do.
void SetObjectRender(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (object && EffIsTable(params)) BtlObjRender_Set(Sqrat_GetIntSlot(params, "type", 0), object->side);
}

void SetTugBreakAnnounce() {
    if (BtlScript_CurrentObject()) Hook_Call(Hud().showTugBreakNotice, NoticeSide());
}

}  // namespace

// Replaces the whole table, so entries left empty in the new one are lost. To change a single
// entry, copy BtlHudNatives_Services first and pass the altered copy back.
void BtlHudNatives_SetServices(const BtlHudNativeServices& services) { g_hudNativeServices = services; }

const BtlHudNativeServices& BtlHudNatives_Services() { return g_hudNativeServices; }

// The strings are the names scripts call, so renaming one breaks the scripts that use it.
// Chara_SetMessagePC is the same function as Chara_SetMessage.
void HudNatives_Bind(sqbind::Table& table) {
    table.Func("AttackInfoString_Set", AttackInfoString_Set)
        .Func("Cockpit_SetView", Cockpit_SetView)
        .Func("Cockpit_SetPrioU", Cockpit_SetPrioU)
        .Func("ComboView_Clear", ComboView_Clear)
        .Func("ComboView_Set", ComboView_Set)
        .Func("BGM_Set", BGM_Set)
        .Func("BG_GetNum", BG_GetNum)
        .Func("GetEntranceCallCount", NoEntrance)
        .Func("IsReplayEntrance", NoEntrance)
        .Func("SetBgPrioEx", SetBgPrioEx)
        .Func("Chara_SetMessage", Chara_SetMessage)
        .Func("Chara_SetMessageBattle", Chara_SetMessageBattle)
        .Func("Chara_SetMessagePC", Chara_SetMessage)
        .Func("Chara_SetMessageFontSize", Chara_SetMessageFontSize)
        .Func("Chara_SetMessageDelay", Chara_SetMessageDelay)
        .Func("Chara_JoinMessage", Chara_JoinMessage)
        .Func("Chara_ClearMessageAll", Chara_ClearMessageAll)
        .Func("SetBgColor", SetBgColor)
        .Func("SetBgSpeculer", SetBgSpeculer)
        .Func("GetSeType", GetSeType)
        .Func("SetCounterAnnounce", SetCounterAnnounce)
        .Func("SetPunishAnnounce", SetPunishAnnounce)
        .Func("SetTugBreakAnnounce", SetTugBreakAnnounce)
        .Func("SetObjectRender", SetObjectRender);
}
