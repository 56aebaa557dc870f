// The online menus' music list: the online theme (41), a random piece (-1)
// and silence (-2), named by system words 174, 176 and 177, then the pieces
// of "grpdat/CSel/bgmselect.txt" (read as the select screen reads it); the
// generator a random piece is drawn from; and the loader thread that changes
// the music in the background when the player picks another piece.
#pragma once
#include <cstdint>
#include <vector>

#include "charaselect/music_select.h"
#include "files/rand_gen.h"
#include "scene/scene_resource_thread.h"

using NetBgmListEntry = MusicSelectEntry;

// Music ids of the list: BGM numbers 0-199, and these two.
constexpr int32_t kNetBgmRandom = -1;
constexpr int32_t kNetBgmSilence = -2;
constexpr int32_t kNetBgmTheme = 41;
constexpr int32_t kSysStrNetBgmTheme = 174;
constexpr int32_t kSysStrNetBgmRandom = 176;
constexpr int32_t kSysStrNetBgmSilence = 177;

// Built on the online resource loader's thread; the game thread reads it
// once that loader has ended, and the music loader threads only read it.
struct NetBgmList {
    std::vector<NetBgmListEntry> entries;
    bool built = false;
    SyncRand random;
};
extern NetBgmList g_NetBgmList;

// Unless built: seeds the generator from the seconds clock (the pinned seed
// of a --seed run), then the three fixed entries and the file's pieces whose
// number the BGM table accepts. A missing file leaves the fixed three; the
// list counts as built either way.
void NetBgmList_Build();
// The next build reads the file again.
void NetBgmList_Invalidate();
// A piece of the list drawn with `random`, redrawn while it is random or
// silence; 0 without a draw for an empty list.
int32_t NetBgmList_DrawPiece(SyncRand& random);

// Stops and releases the music, then opens `number` unless it is silence.
// The game thread sets number, starts it (SceneResourceThread_Start), polls
// it and starts playback itself once it has ended.
class CBgmLoadThread : public CSceneResourceThread {
public:
    ~CBgmLoadThread() override;
    void Body() override;

    int32_t number = 0;
};
extern CBgmLoadThread g_BgmLoadThread;
