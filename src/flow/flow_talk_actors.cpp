#include "flow/flow_talk_actors.h"

#include <string>

#include "battle/camera/object_drawing.h"
#include "battle/records/chara_table.h"
#include "chara/loop/character_loop.h"
#include "chara/motion/chara_animation.h"
#include "chara/moves/battle_data_loader.h"
#include "chara/moves/move_change.h"
#include "chara/moves/named_script_calls.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/talk_actor_slots.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_setup.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/select_records.h"
#include "gfx/draw_list.h"
#include "platform/os/log.h"
#include "script/move_list.h"
#include "script/skill_command_list.h"
#include "script/status_stack.h"
#include "shell/scene_state.h"
#include "sprite/chara_data_set.h"
#include "sqbind/sqbind.h"
#include "talk/talk_services.h"

namespace {

constexpr int32_t kActorSelection = 0;
constexpr const char* kActorTalkNeutral = "TalkMv_Neutral";
constexpr const char* kActorBattleNeutral = "Mv_Neutral";
// An actor keeps out of the fight around it: the camera does not follow it,
// nothing hits it or is hit by it, and nothing pushes it.
constexpr uint32_t kActorExistFlags = 0x1 | 0x100 | 0x200 | 0x400;

// The character a slot's actor plays: the loader's word for the slot, a
// character of the character table.
const char* ActorName(int32_t slot) { return BtlCharaTbl_GetNameShort(g_TalkNpcSlotTable[slot]); }

PLAYER_DATA* LiveActor(int32_t slot) {
    if (!BtlSlot_IsTalkActor(slot)) return nullptr;
    PLAYER_DATA& actor = g_BtlPlayerPool[slot];
    return actor.inUse ? &actor : nullptr;
}

// Loader thread: the character's pictures and palettes into the slot's data
// set (the data-set cache locks its own list), nothing else.
bool LoadTalkActor(int32_t slot, int32_t chara) {
    if (!BtlSlot_IsTalkActor(slot)) return false;
    g_TalkNpcSlotTable[slot] = chara;
    const char* name = ActorName(slot);
    CCharaDataSet* set = CharaDataSetTable_Get(slot);
    if (!name || !set) {
        Log_Line("talk: actor %d names character %d, which the game does not know", slot, chara);
        return false;
    }
    const std::string base = CharaData_MakePath(name) + "/" + name;
    if (!set->Load((base + ".kdx6").c_str(), false) || !set->LoadPalettes(base.c_str())) {
        Log_Line("talk: actor %d: %s.kdx6 or its palettes are missing or broken", slot, base.c_str());
        set->Release();
        return false;
    }
    return true;
}

// Game thread, once the loader is joined: the object takes the loaded
// character, its scripts go into the battle VM, and it stands in its talk
// neutral (a battle character without one stands in its battle neutral).
void FinishTalkActor(int32_t slot) {
    if (!BtlSlot_IsTalkActor(slot)) return;
    CCharaDataSet* set = CharaDataSetTable_Get(slot);
    const char* name = ActorName(slot);
    if (!set || !set->data.patterns || !name) return;
    const int32_t colour = g_BtlObjectColourTable[slot];
    set->character = g_TalkNpcSlotTable[slot];
    set->palette.Select(colour, 0);
    set->Rebuild();
    PLAYER_DATA& actor = g_BtlPlayerPool[slot];
    BtlCharaInitParam param;
    param.dataSet = set;
    param.playerNo = uint8_t(slot);
    param.setupByte = uint8_t(slot);
    param.charaNo = uint8_t(g_TalkNpcSlotTable[slot]);
    param.colorNo = uint8_t(colour);
    actor.ownerPlayer = &actor;
    const std::string folder = CharaData_MakePath(name);
    CharaSelect_LoadStatusScript(actor, folder.c_str(), name, kActorSelection);
    CharaSelect_LoadBattleData(actor, folder.c_str(), name, kActorSelection);
    param.life = actor.GetLifeMax();
    param.ApplyTo(actor);
    actor.existFlags |= kActorExistFlags;
    const bool talkNeutral = MoveList_HasMember(actor.moveList, kActorTalkNeutral) != 0;
    Chara_RequestMove(actor, talkNeutral ? kActorTalkNeutral : kActorBattleNeutral, 0);
}

// Game thread: every object the actor made ends, then the actor's scripts,
// records and pictures go and the slot is free.
void ReleaseTalkActor(int32_t slot) {
    if (!BtlSlot_IsTalkActor(slot)) return;
    PLAYER_DATA& actor = g_BtlPlayerPool[slot];
    CCharaDataSet* set = CharaDataSetTable_Get(slot);
    // A slot no talk used stays as it is.
    if (!actor.inUse && !actor.moveList && !actor.statusRecord && !(set && set->cacheStamp != -1)) return;
    if (actor.inUse) {
        for (PL_EFFECT& effect : g_BtlEffectPool) {
            if (!effect.inUse || effect.GetOwnerPlayer() != &actor) continue;
            BtlObj_ClearLinksTo(effect);
            Chara_ReleaseObjNum(effect);
            effect.Reset(kObjectTypeFreed);
        }
        BtlObj_ClearLinksTo(actor);
        Chara_ReleaseObjNum(actor);
    }
    actor.ReleaseOwned();
    Player_ReleaseScripts(actor);
    actor.Reset(kObjectTypeFreed);
    actor.dataSet = nullptr;
    actor.motionList = nullptr;
    actor.ownerPlayer = nullptr;
    if (set) {
        set->Release();
        set->paletteTexture.ReleaseTexture();
    }
    g_TalkNpcSlotTable[slot] = 0;
}

// Puts a loaded actor at a screen position (pixels) and facing; a negative
// facing turns it round.
void PlaceTalkActor(int32_t slot, int32_t x, int32_t y, int32_t facing) {
    PLAYER_DATA* actor = LiveActor(slot);
    if (!actor) return;
    actor->posX = x * 128;
    actor->posY = y * 128;
    const uint8_t muki = facing < 0 ? uint8_t(actor->muki ^ 1) : uint8_t(facing != 0 ? 1 : 0);
    if (muki == actor->muki) return;
    actor->muki = actor->mukiNext = muki;
    actor->turnDelay = 0;
}

void CallTalkActor(int32_t slot, const char* function) {
    PLAYER_DATA* actor = LiveActor(slot);
    if (!actor || !actor->moveList || !function || !*function) return;
    CBtlMoveList& list = *actor->moveList;
    const sqbind::Object member = list.ScriptTable().GetSlot(function);
    if (member.GetType() == OT_CLOSURE || member.GetType() == OT_NATIVECLOSURE) {
        CBtlStatusStack_Auto own(list, BtlStatusEntry{BtlObj_GetHandle(actor), 0});
        CBtlStatusStack_Auto current(g_BtlStatusStack, list.Top());
        sqbind::Function(list.ScriptTable(), member).Execute(0);
        return;
    }
    // The characters' scripts keep their moves as tables of the same
    // table: a name of a move starts that move.
    if (member.GetType() == OT_TABLE) Chara_RequestMove(*actor, function, 0);
}

// The command as if entered: its skill's move is requested.
void CommandTalkActor(int32_t slot, int32_t command) {
    PLAYER_DATA* actor = LiveActor(slot);
    if (!actor || !actor->commandData) return;
    CBtlSkillCommandList& commands = *actor->commandData;
    const int32_t index = commands.FindByNum(command);
    if (index >= commands.Count()) return;
    actor->nextMove.Assign(commands.At(index).updateRequest, 0);
}

void SetTalkActorAction(int32_t slot, int32_t action) {
    if (PLAYER_DATA* actor = LiveActor(slot)) Chara_SetActionFrame(*actor, action, 0);
}

// A battle object the talk waits for: the wait ends once it shows the
// pattern, or at once when the slot holds nobody.
bool TalkActorAtPattern(int32_t object, int32_t pattern) {
    if (object < 0 || object >= kBtlPlayerCount) return true;
    const PLAYER_DATA& actor = g_BtlPlayerPool[object];
    return !actor.inUse || actor.anim.action == pattern;
}

bool AnyTalkActor() {
    for (int32_t slot = kTalkActorFirstSlot; slot <= kTalkActorLastSlot; ++slot)
        if (g_BtlPlayerPool[slot].inUse) return true;
    return false;
}

// The winner demo runs no battle frames: the talk steps its actors there
// alone, through the character loop with the talk-demo filter on. In the
// battle its own frame steps and draws them with the fighters.
bool ActorsNeedTheTalk() { return g_SceneState.scene == kSceneWinDemo && AnyTalkActor(); }

void StepTalkActors() {
    if (!ActorsNeedTheTalk()) return;
    const int32_t filter = g_BtlTalkDemoFilter;
    g_BtlTalkDemoFilter = 1;
    BtlCharaUpdate_Loop();
    g_BtlTalkDemoFilter = filter;
}

void DrawTalkActors() {
    if (!ActorsNeedTheTalk()) return;
    for (int32_t slot = kTalkActorFirstSlot; slot <= kTalkActorLastSlot; ++slot) {
        const PLAYER_DATA& actor = g_BtlPlayerPool[slot];
        if (actor.inUse && BtlChara_IsDrawn(actor)) BtlChara_Draw(actor, DrawList_Default());
    }
}

}  // namespace

void Flow_FillTalkActorServices(TalkServices& services) {
    services.releaseActor = ReleaseTalkActor;
    services.placeActor = PlaceTalkActor;
    services.loadActor = LoadTalkActor;
    services.finishActor = FinishTalkActor;
    services.stepActors = StepTalkActors;
    services.drawActors = DrawTalkActors;
    services.showCharacters = [](bool shown) { g_BtlCharaHideFlag = shown ? 0 : 1; };
    services.setActorColour = [](int32_t object, int32_t colour) {
        if (object >= 0 && object < kBtlObjectColourCount) g_BtlObjectColourTable[object] = colour;
    };
    services.actorCall = CallTalkActor;
    services.actorCommand = CommandTalkActor;
    services.actorAction = SetTalkActorAction;
    services.actorAtPattern = TalkActorAtPattern;
}
