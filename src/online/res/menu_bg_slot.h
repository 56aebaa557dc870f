// The two background slots behind the online menus. A slot holds a numbered
// background pattern file ("./grpdat/MenuCommon/menu_bg%02d.pat") and one
// still animation, "Meinmenu_BG": its picture "menu_bg100" at the screen's
// centre on draw layer 8, held after its one frame. A missing file still
// gives a ready slot; it simply draws nothing.
//
// Threads: a load reads the file on the calling thread (the online resource
// load's, or the stage-background loader's) and leaves the slot loading; the
// pattern, whose pages become textures, is parsed and the animation built on
// the game thread, through the record's hand-over
// (CNetworkMenuResourceData::OnGameThread), or by a loader of its own
// calling NetMenuBgSlot_Install there. Everything else runs on the game
// thread, which updates and draws only the slots it reads as ready.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "sprite/pani_anime.h"

class CNetworkMenuResourceData;

constexpr int32_t kNetMenuBgSlots = 2;
constexpr const char* kNetMenuBgFormat = "./grpdat/MenuCommon/menu_bg%02d.pat";
constexpr const char* kNetMenuBgAnimation = "Meinmenu_BG";
constexpr const char* kNetMenuBgFrameFormat = "menu_bg%03d";
constexpr int32_t kNetMenuBgFrame = 100;
constexpr int32_t kNetMenuBgLayer = 8;

enum NetMenuBgLoadState : int32_t { kNetMenuBgFree = 0, kNetMenuBgLoading = 1, kNetMenuBgReady = 2 };

struct NetMenuBgSlot {
    // Stored ready with release once the game thread installed the
    // pattern, so a loader's thread may watch it.
    std::atomic<int32_t> loadState{kNetMenuBgFree};
    bool visible = false;
    CPaniData pattern;
    CPaniData_AnimeManager anims;
    int32_t number = -1;
};

// Slot n (0 or 1); null for any other n.
NetMenuBgSlot* NetMenuBgSlot_Get(int32_t slot);

// The bytes of background n's pattern file; empty when there is none. Any
// thread.
std::vector<uint8_t> NetMenuBgSlot_ReadFile(int32_t number);
// Game thread: the slot's old pattern let go of, background n's bytes
// parsed and the animation built over them; ready.
void NetMenuBgSlot_Install(int32_t slot, int32_t number, const std::vector<uint8_t>& bytes);
// Reads background n now and installs it into the slot through the record:
// at once outside a load, once the load has ended inside one. The slot is
// hidden and loading until then.
void NetMenuBgSlot_Load(CNetworkMenuResourceData& record, int32_t slot, int32_t number);
// Reads background n now; through the record, both slots are reset and it
// goes into the first free one (slot 0), shown.
void NetMenuBgSlot_LoadFirstFree(CNetworkMenuResourceData& record, int32_t number);

// Game thread: a ready slot's animation and pattern let go of; free.
void NetMenuBgSlot_Release(int32_t slot);
// Game thread: released, hidden, no number.
void NetMenuBgSlot_Reset(int32_t slot);
void NetMenuBgSlot_ReleaseAll();
// The first free slot, the first ready one; -1 for none.
int32_t NetMenuBgSlot_FirstFree();
int32_t NetMenuBgSlot_FirstReady();

// Game thread, once a frame: the animation of a ready, shown slot.
void NetMenuBgSlot_Update(int32_t slot);
void NetMenuBgSlot_UpdateAll();
void NetMenuBgSlot_Draw(int32_t slot);
void NetMenuBgSlot_DrawAll();
