#include "online/flow/match_handover.h"

#include <mutex>

#include "battle/records/chara_table.h"
#include "battle/records/mode_info.h"
#include "battle/records/net_session_state.h"
#include "battle/records/player_record.h"
#include "boot/mode_start.h"
#include "boot/scene_requests.h"
#include "charaselect/colour_rules.h"
#include "charaselect/select_records.h"
#include "net/screens/match_overlays.h"
#include "online/dialogs/menu_input.h"
#include "platform/os/log.h"
#include "sound/bgm_table.h"
#include "sound/sound_settings.h"
#include "sound/sync_rand.h"
#include "stage/stage_list.h"

namespace {

int32_t DefaultChara() {
    const std::vector<int32_t>& defaults = g_BtlCharaTable.selectDefaults;
    return defaults.empty() ? 0 : defaults.front();
}

bool MusicUsable(int32_t music) {
    return music == kNetMusicNone || music == kNetMusicRandom || (music >= 0 && Bgm_GetEntry(music) != nullptr);
}

}  // namespace

NetMatchChoice NetMatchChoice_Checked(const NetMatchChoice& choice) {
    NetMatchChoice checked = choice;
    if (!BtlCharaTbl_IsSelectable(choice.chara)) checked.chara = DefaultChara();
    if (choice.colour < 0 || choice.colour > kNetMatchMaxColour) checked.colour = 0;
    checked.control = choice.control == 1 ? 1 : 0;
    if (choice.stage < 0 || !BtlBg_StageExists(choice.stage)) checked.stage = 0;
    if (!MusicUsable(choice.music)) checked.music = kNetMusicNone;
    return checked;
}

bool NetMatchBattle_FromSession(NetManager& manager, NetMatchBattle* out, std::string* why) {
    NetMatchSelection host;
    if (!manager.SetupRecord(&host)) {
        *why = "the session has no host's selection yet";
        return false;
    }
    OnlineMatchSetup setup;
    if (!OnlineMatchSetup_FromSelection(host, &setup, why)) return false;
    NetMatchBattle battle;
    NetMatchSelection own;
    NetMatchSelection peer;
    {
        std::lock_guard lock(manager.SessionMutex());
        battle.localSide = manager.Relay().local_side;
        own = manager.local_selection;
        peer = manager.peer_selection;
    }
    if (battle.localSide != 0 && battle.localSide != 1) {
        *why = "the session has no sides yet";
        return false;
    }
    battle.opponentId = manager.Relay().PeerId();
    // Each side's own selection names its character and colour (the whole
    // colour from the set-up it carries, as its colour word keeps only four
    // bits); the rest of the side's choice is the host's set-up.
    const NetMatchSelection* bySide[2] = {battle.localSide == 0 ? &own : &peer, battle.localSide == 0 ? &peer : &own};
    for (int32_t side = 0; side < 2; ++side) {
        NetMatchChoice choice;
        OnlineMatchSetup brought;
        std::string unused;
        choice.chara = int32_t(bySide[side]->words[kNetSelectionCharacter]);
        choice.colour = OnlineMatchSetup_FromSelection(*bySide[side], &brought, &unused)
                            ? brought.color[side]
                            : int32_t(bySide[side]->words[kNetSelectionColour]);
        choice.control = setup.control[side];
        choice.stage = setup.stage;
        battle.sides[side] = NetMatchChoice_Checked(choice);
    }
    // The host's record decides the stage and the music.
    battle.stage = battle.sides[0].stage;
    battle.music = battle.sides[0].music;
    battle.seed = setup.seed;
    battle.rounds = setup.rounds;
    battle.ranked = setup.ranked != 0;
    *out = battle;
    return true;
}

NetMatchBattle NetMatchBattle_FromSetup(const OnlineMatchSetup& setup, int32_t localSide, uint64_t opponentId) {
    NetMatchBattle battle;
    for (int32_t side = 0; side < 2; ++side) {
        NetMatchChoice choice;
        choice.chara = setup.chara[side];
        choice.colour = setup.color[side];
        choice.control = setup.control[side];
        choice.stage = setup.stage;
        battle.sides[side] = NetMatchChoice_Checked(choice);
    }
    battle.localSide = localSide == 0 || localSide == 1 ? localSide : -1;
    battle.stage = battle.sides[0].stage;
    battle.music = battle.sides[0].music;
    battle.seed = setup.seed;
    battle.rounds = setup.rounds;
    battle.ranked = setup.ranked != 0;
    battle.opponentId = opponentId;
    return battle;
}

OnlineMatchSetup NetMatchBattle_Setup(const NetMatchBattle& battle) {
    OnlineMatchSetup setup;
    for (int32_t side = 0; side < 2; ++side) {
        setup.chara[side] = battle.sides[side].chara;
        setup.color[side] = battle.sides[side].colour;
        setup.control[side] = battle.sides[side].control;
    }
    setup.stage = battle.stage;
    setup.rounds = battle.rounds;
    setup.seed = battle.seed;
    setup.ranked = battle.ranked ? 1 : 0;
    return setup;
}

void NetMatchBattle_Start(const NetMatchBattle& battle) {
    const int32_t local = battle.localSide;
    const bool watching = local != 0 && local != 1;
    // The menu pad plays the local side; the other side is the other
    // machine's.
    NetOverlays_SetOperatingPad(NetMenuInput_OwnerPad());
    // The mode's record is in the battle's state, which both machines must
    // hold alike: its side is 0 on both (the session names the local side).
    SceneProc_StartMode(0, kPlayKindVersusPlayers, -1, kSubModeNone, 0, 0, 0);
    // A versus start keeps the sub-mode the machine's last single-play mode
    // or online character select left; the battle's state holds it, so it
    // is set alike here.
    g_BtlModeInfo.subMode = kSubModeNone;
    g_BtlModeInfo.modeSet = 0;
    // A colour is moved off the other side's fighter and colour: both sides
    // are cleared first, so that side 0's is not moved off what this
    // machine's last character select left in side 1, which the other
    // machine does not hold.
    for (int32_t side = 0; side < 2; ++side) CharaSel_ResetSide(side);
    for (int32_t side = 0; side < 2; ++side) {
        const NetMatchChoice& choice = battle.sides[side];
        BtlPcInfo_Reset(g_BtlPlayerRecords[side], 1);
        CharaSel_ApplyColor(side, choice.chara, choice.colour);
        BtlSelectSlot& slot = g_BtlSelectSlots[side];
        slot.control = choice.control;
        slot.side = side;
        slot.musicSet = battle.music >= 0 ? 1 : 0;
        slot.musicNo = battle.music;
        g_BtlPlayerRecords[side].chara = slot.chara;
        g_BtlPlayerRecords[side].color = slot.color;
    }
    g_CharaSelWords.stage = battle.stage;
    g_NetSession = NetSessionState();
    g_NetSession.onlineBattle = 1;
    g_NetSession.modeKind = battle.roomBattle ? kNetModeRoom : kNetModeRanked;
    g_NetSession.onlineState = battle.ranked ? kOnlineStateRanked : kOnlineStateOwnRule;
    g_NetSession.onlineSubState = battle.ranked ? kOnlineSubStateRanked : 0;
    // The room's queue: its two fighters first, then who watches.
    g_NetSession.localSide = watching ? -1 : local;
    g_NetSession.remoteSide = watching ? 1 : 1 - local;
    g_NetSession.roomPlace = watching ? 2 : local;
    g_NetSession.sharedSeed = battle.seed;
    g_OnlineMatchSetting.rounds = battle.rounds;
    g_OnlineMatchSetting.timeKind = battle.timeKind;
    SyncRand_SeedAll(battle.seed);
    SoundSetting_ApplyBgmVolume();
    SoundSetting_ApplySeVolume();
    Log_Line("online: the match hands over to the battle: side 0 chara %d colour %d, side 1 chara %d colour %d, "
             "stage %d, music %d, %d rounds, round time kind %d, seed %d",
             battle.sides[0].chara, battle.sides[0].colour, battle.sides[1].chara, battle.sides[1].colour,
             battle.stage, battle.music, battle.rounds, battle.timeKind, battle.seed);
    // The fighters load at the VS screen, as no character select ran.
    SceneReq_VsScreen(1, 0);
}
