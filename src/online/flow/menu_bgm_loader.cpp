/*
 * Chooses and opens the online menus' music off the game thread. Start fills the thread's pick and
 * sets it running, Body picks a number and replaces the piece, and the Update that finds the
 * thread ended calls Finish, which publishes the result and starts playback. Shared records are
 * written only in Finish, after the join, so Update has to be called until it returns false.
 */
#include "online/flow/menu_bgm_loader.h"

#include "boot/global_resources.h"
#include "online/matching/chara_pair_panel.h"
#include "online/matching/fade_item.h"
#include "online/res/caption.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "replay/save/net_save_block.h"
#include "sound/bgm_player.h"
#include "sound/bgm_table.h"

NetMenuBgmLoader g_NetMenuBgmLoader;

namespace {
// The now-loading cover's layer while the music loads.
constexpr int32_t kMusicLoadingLayer = 1005;
constexpr int32_t kOtherSlotBgm = 0;

}  // namespace

int32_t NetMenuBgm_ChooseId(NetMenuBgmPick& pick, int32_t slot) {
    int32_t n = kOtherSlotBgm;
    if (slot == 0) {
        if (!pick.settingSet) {
            pick.settingSet = true;
            n = kNetBgmTheme;
        } else {
            n = pick.setting;
        }
    }
    if (!Bgm_IsValidNo(n)) n = kNetBgmTheme;
    pick.drawn = false;
    int32_t choice = n;
    // The setting's -1 is no music, its -2 random.
    if (n == kNetBgmRandom) {
        n = kNetBgmSilence;
        choice = kNetBgmSilence;
    } else if (n == kNetBgmSilence) {
        n = NetBgmList_DrawPiece(pick.random);
        pick.drawn = true;
        choice = kNetBgmRandom;
    }
    pick.choiceWritten = slot == 0;
    if (pick.choiceWritten) pick.choice = choice;
    return n;
}

// Joined here because Body still uses slot and pick, which are destroyed right after this
// destructor's body.
CNetworkMenuBgmLoadThread::~CNetworkMenuBgmLoadThread() { SceneResourceThread_Join(this); }

void CNetworkMenuBgmLoadThread::Body() {
    pick.loaded = false;
    pick.changed = false;
    const int32_t n = NetMenuBgm_ChooseId(pick, slot);
    // A random piece chosen before for this slot goes on playing.
    if (pick.drawn && slot == 0 && pick.randomChosen && pick.randomSlot == 0) return;
    // Leaving early keeps changed false, so Finish leaves the saved setting and the random marks
    // as they were.
    if (n == Bgm_GetPlayingNo()) return;
    Bgm_Stop();
    Bgm_Unload();
    if (n != kNetBgmSilence) pick.loaded = Bgm_Load(n) == 1;
    // Set even for silence or a failed open, since the old piece is gone either way.
    pick.changed = true;
}

void NetMenuBgmLoader::Start(NetCaption* withCaption, NetCharaPairPanel* withPanel) {
    Start(withCaption, withPanel, g_NetBgmList.random);
}

void NetMenuBgmLoader::Start(NetCaption* withCaption, NetCharaPairPanel* withPanel, SyncRand& random) {
    state = kNetBgmLoaderIdle;
    caption = withCaption;
    panel = withPanel;
    // The last run is joined before its record is refilled.
    SceneResourceThread_Join(&thread);
    NetMenuBgmPick& pick = thread.pick;
    pick = NetMenuBgmPick{};
    pick.setting = g_NetSaveData.onlineMenuBgm;
    pick.settingSet = g_NetSaveData.onlineMenuBgmSet == 1;
    pick.randomChosen = g_NetMenuBgm.randomChosen;
    pick.randomSlot = g_NetMenuBgm.randomSlot;
    pick.random = random;
    random_ = &random;
    thread.slot = 0;
    playingAtStart = Bgm_GetPlayingNo();
    NetMenu_SetStatusAnimeValue(kMusicLoadingLayer);
    SceneResourceThread_Start(&thread);
    state = kNetBgmLoaderLoading;
}

bool NetMenuBgmLoader::Update() {
    if (caption) caption->Update();
    if (panel) panel->Update();
    if (state != kNetBgmLoaderLoading) return false;
    g_NowLoading.Update();
    // The frame that runs Finish still returns true; the next call returns false.
    if (SceneResourceThread_IsRunning(&thread)) return true;
    Finish();
    return true;
}

void NetMenuBgmLoader::Finish() {
    SceneResourceThread_Join(&thread);
    const NetMenuBgmPick& pick = thread.pick;
    // The thread's decisions become the shared ones only now.
    if (random_) *random_ = pick.random;
    if (pick.settingSet) g_NetSaveData.onlineMenuBgmSet = 1;
    if (pick.choiceWritten) g_NetMenuBgm.choice = pick.choice;
    if (pick.changed) {
        g_NetMenuBgm.lastSlot = thread.slot;
        // The choice goes back to the saved form here, so a silent setting survives the round
        // trip.
        g_NetSaveData.onlineMenuBgm = NetMusic_SwapForm(g_NetMenuBgm.choice);
        if (thread.slot == 0) {
            g_NetMenuBgm.randomChosen = pick.drawn;
            g_NetMenuBgm.randomSlot = 0;
        }
    }
    // A piece that simply plays on has the same number as at Start and is not started again.
    if (playingAtStart != Bgm_GetCurrentNo()) Bgm_Play();
    state = kNetBgmLoaderFinished;
}

void NetMenuBgmLoader::Draw() {
    if (caption) caption->Draw();
    if (state == kNetBgmLoaderLoading) g_NowLoading.Draw();
}

// Only joins: after this alone, a loading state lets the next Update publish the result.
void NetMenuBgmLoader::Release() { SceneResourceThread_Join(&thread); }

void NetMenuBgmLoader::Clear() {
    Release();
    state = kNetBgmLoaderIdle;
    caption = nullptr;
    panel = nullptr;
}
