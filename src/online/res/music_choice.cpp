/*
 * Handles the choice of online menu music, held in g_NetMenuBgm while choosing and in the save
 * data in a swapped form. NetMusic_SelectEntry may start a background load, and
 * NetMusic_PollChange must then be called until it returns false: it joins the loader, starts the
 * music and saves the choice.
 */
#include "online/res/music_choice.h"

#include "online/res/music_list.h"
#include "replay/save/net_save_block.h"
#include "scene/scene_resource_thread.h"
#include "sound/bgm_player.h"
#include "sound/bgm_table.h"

NetMenuBgmState g_NetMenuBgm;

namespace {
void Remember(int32_t choice) { g_NetSaveData.onlineMenuBgm = NetMusic_SwapForm(choice); }

bool InList(int32_t index) { return index >= 0 && size_t(index) < g_NetBgmList.entries.size(); }
}  // namespace

// Exchanges the random and silence ids and is its own inverse, so the same call serves for writing
// the saved value and for reading it back.
int32_t NetMusic_SwapForm(int32_t id) {
    if (id == kNetBgmRandom) return kNetBgmSilence;
    if (id == kNetBgmSilence) return kNetBgmRandom;
    return id;
}

int32_t NetMusic_Remembered() { return g_NetSaveData.onlineMenuBgm; }

bool NetMusic_IsRemembered() { return g_NetSaveData.onlineMenuBgmSet == 1; }

void NetMusic_BeginSelection() {
    NetMenuBgmState& s = g_NetMenuBgm;
    if (!NetMusic_IsRemembered()) {
        g_NetSaveData.onlineMenuBgmSet = 1;
        s.choice = kNetBgmTheme;
    } else {
        s.choice = NetMusic_SwapForm(NetMusic_Remembered());
        if (s.choice == kNetBgmRandom) NetMusic_RandomEntry();
        // A number the player does not accept falls back to the theme, and the Remember below then
        // replaces the saved value with it.
        if (!Bgm_IsValidNo(s.choice)) s.choice = kNetBgmTheme;
    }
    s.randomChosen = false;
    s.randomSlot = -1;
    Remember(s.choice);
}

void NetMusic_SelectEntry(int32_t slot, int32_t index) {
    NetMenuBgmState& s = g_NetMenuBgm;
    // A refused call leaves the state untouched. The running check also keeps the thread's number
    // from changing in the middle of a load.
    if (slot != 0 || !g_NetBgmList.built || !InList(index) || SceneResourceThread_IsRunning(&g_BgmLoadThread)) return;
    s.playingBeforeChange = Bgm_GetPlayingNo();
    const int32_t id = g_NetBgmList.entries[size_t(index)].number;
    int32_t music = id;
    s.randomChosen = id == kNetBgmRandom;
    if (s.randomChosen) music = NetMusic_RandomEntry();
    s.randomSlot = slot;
    s.loadStarted = false;
    // When the piece is already playing no load starts; PollChange then returns false without
    // saving, and NetMusic_StoreChoice is what saves the choice.
    if (music != s.playingBeforeChange) {
        g_BgmLoadThread.number = music;
        SceneResourceThread_Start(&g_BgmLoadThread);
        s.loadStarted = true;
    }
    // Keeps the list's id rather than the piece drawn, so a random choice is remembered as random.
    s.choice = id;
}

bool NetMusic_PollChange() {
    NetMenuBgmState& s = g_NetMenuBgm;
    // False means either idle or finished; true means the load is still running.
    if (!s.loadStarted) return false;
    if (SceneResourceThread_IsRunning(&g_BgmLoadThread)) return true;
    // Joined before the player is touched: what the thread opened is the
    // game thread's from here on.
    SceneResourceThread_Join(&g_BgmLoadThread);
    if (s.playingBeforeChange != Bgm_GetCurrentNo()) Bgm_Play();
    Remember(s.choice);
    s.loadStarted = false;
    return false;
}

int32_t NetMusic_StoreChoice() {
    Remember(g_NetMenuBgm.choice);
    return g_NetMenuBgm.choice;
}

int32_t NetMusic_RandomEntry() { return NetBgmList_DrawPiece(g_NetBgmList.random); }

int32_t NetMusic_GetChoicePosition() {
    for (size_t index = 0; index < g_NetBgmList.entries.size(); ++index)
        if (g_NetBgmList.entries[index].number == g_NetMenuBgm.choice) return int32_t(index);
    // A choice missing from the list gives 0, the same as the first entry.
    return 0;
}

const char* NetMusic_GetEntryName(int32_t index) {
    return InList(index) ? g_NetBgmList.entries[size_t(index)].name.c_str() : "";
}

void NetMusic_StopMenuMusic() {
    // Stopped first, so the music is no longer playing when it is unloaded.
    Bgm_Stop();
    Bgm_Unload();
}
