/*
 * Keeps one music list for the online menus, draws random pieces from it and changes the loaded
 * music on a thread. The built mark makes repeated builds return early, until an invalidation lets
 * the next one reseed and refill the list.
 */
#include "online/res/music_list.h"

#include "scene/sys_string.h"
#include "sound/bgm_player.h"
#include "sound/sync_rand.h"

NetBgmList g_NetBgmList;
CBgmLoadThread g_BgmLoadThread;

namespace {
constexpr size_t kListRoom = 100;
}  // namespace

void NetBgmList_Build() {
    NetBgmList& list = g_NetBgmList;
    if (list.built) return;
    SyncRand_Seed(list.random, SyncRand_SecondsSeed());
    list.entries.clear();
    list.entries.reserve(kListRoom);
    list.entries.push_back({kNetBgmTheme, SysString_Get(kSysStrNetBgmTheme)});
    list.entries.push_back({kNetBgmRandom, SysString_Get(kSysStrNetBgmRandom)});
    list.entries.push_back({kNetBgmSilence, SysString_Get(kSysStrNetBgmSilence)});
    MusicSelect_ReadFile(list.entries);
    list.built = true;
}

void NetBgmList_Invalidate() { g_NetBgmList.built = false; }

int32_t NetBgmList_DrawPiece(SyncRand& random) {
    const std::vector<NetBgmListEntry>& entries = g_NetBgmList.entries;
    const int32_t count = int32_t(entries.size());
    if (count == 0) return 0;
    // Starting at the random id forces a first draw. A built list always holds the theme, so some
    // entry can end the loop.
    int32_t id = kNetBgmRandom;
    while (id == kNetBgmRandom || id == kNetBgmSilence) id = entries[size_t(RandGen_Raw(random) % count)].number;
    return id;
}

// Body reads `number`, so the thread must end before this part of the object goes.
CBgmLoadThread::~CBgmLoadThread() { SceneResourceThread_Join(this); }

void CBgmLoadThread::Body() {
    Bgm_Unload();
    if (number != kNetBgmSilence) Bgm_Load(number);
}
