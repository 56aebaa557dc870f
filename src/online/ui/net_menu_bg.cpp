/*
 * Keeps two separate backgrounds, each with its own set of animations. The first follows a small
 * record that selects either the shared network background or the room picture; updating and
 * drawing both branch on its state. The second picks one numbered file at each build and owns the
 * pattern data it loads from it. Each has a flag set by its build and cleared by its release, and
 * nothing is stepped or drawn while that flag is off.
 */
#include "online/ui/net_menu_bg.h"

#include <cstdio>

#include "online/ui/net_network_bg.h"
#include "sound/sync_rand.h"
#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr int32_t kCentreX = 640, kCentreY = 360;
constexpr int32_t kRoomPictureFrames = 5;
constexpr const char* kRandomMenuBgFormat = "./grpdat/MenuCommon/menu_bg%02d.pat";

struct RoomBackground {
    CPaniData_AnimeManager room;
    bool loaded = false;
};

RoomBackground& Room() {
    static RoomBackground bg;
    return bg;
}

struct RandomBackground {
    CPaniData pattern;
    CPaniData_AnimeManager set;
    bool active = false;
    int32_t number = 0;
};

// Made with the program, not on its first use: a pattern data object takes
// a number among the ones battle states save, and one that appeared only
// once the replay list had loaded would shift the numbers of a replay's
// battle from those of its recording.
RandomBackground g_random;

RandomBackground& Random() { return g_random; }

void Place(CPaniData_Anime* anime, int32_t layer) {
    anime->offsetX = kCentreX;
    anime->offsetY = kCentreY;
    anime->priority = layer;
    anime->visible = 1;
}

}  // namespace

void NetMenuBg::EnterRoom() {
    state = kNetMenuBgRoom;
    roomShown = 1;
}

void NetMenuBg::RequestLeave() {
    // Without a room shown the request is dropped, so it cannot linger and end a later visit to
    // the room.
    if (roomShown) leaveRequested = 1;
}

void NetMenuBg::Clear(bool onlyWhenMain) {
    if (onlyWhenMain && state != kNetMenuBgMain) return;
    *this = NetMenuBg{};
}

NetMenuBg& NetMenuBg_Get() {
    static NetMenuBg bg;
    return bg;
}

NetMenuBg& NetMenuBg_Reset() { return NetMenuBg_Get() = NetMenuBg{}; }

bool NetMenuBg_Load(CPaniData* pattern) {
    // Letting go first makes a second load replace the room set instead of adding to it.
    NetMenuBg_Release();
    RoomBackground& bg = Room();
    if (CPaniData_Anime* room = PaniAnime_CreateNamed(&bg.room, pattern, "Room", 1)) {
        PaniAnime_AddNumberedFrames("room_bg%02d", room, 0, 1, kRoomPictureFrames);
        Place(room, kNetRoomBgLayer);
    }
    // Set even when "Room" could not be created, because the flag also lets the main background
    // run.
    bg.loaded = true;
    return true;
}

void NetMenuBg_Release() {
    RoomBackground& bg = Room();
    if (!bg.loaded) return;
    bg.room.Release();
    bg.loaded = false;
}

bool NetMenuBg_Loaded() { return Room().loaded; }

void NetMenuBg_Update(NetMenuBg& bg) {
    // This holds back the network background as well, although it is not part of the room set.
    if (!Room().loaded) return;
    if (bg.state == kNetMenuBgMain) return NetNetworkBg_Step();
    if (bg.state != kNetMenuBgRoom) return;
    Room().room.Update();
    // The whole record is replaced, which also clears both flags; a draw later in the same frame
    // already shows the main background.
    if (bg.leaveRequested) bg = NetMenuBg{};
}

void NetMenuBg_Draw(const NetMenuBg& bg) {
    if (!Room().loaded) return;
    if (bg.state == kNetMenuBgMain) return NetNetworkBg_Draw(NetBgView{});
    if (bg.state == kNetMenuBgRoom) Room().room.Draw();
}

const CPaniData_AnimeManager& NetMenuBg_RoomSet() { return Room().room; }

bool NetRandomMenuBg_Build() {
    NetRandomMenuBg_Release();
    RandomBackground& bg = Random();
    // The remainder is 0 to 8 and the added 1 makes it a file number: a raw value of 13 gives 4,
    // then 5, and so menu_bg05.pat.
    bg.number = SyncRand_RawOf(kNetRandomMenuBgRand) % kNetRandomMenuBgCount + 1;
    char path[64];
    std::snprintf(path, sizeof path, kRandomMenuBgFormat, bg.number);
    bg.pattern.Reset();
    bg.pattern.Load(path);
    if (CPaniData_Anime* still = PaniAnime_CreateNamed(&bg.set, &bg.pattern, "Meinmenu_BG", 1)) {
        PaniAnime_AddNumberedFrames("menu_bg%03d", still, 100, 1, 1);
        still->AddEndTag(1);
        Place(still, kNetRandomMenuBgLayer);
    }
    bg.active = true;
    return true;
}

void NetRandomMenuBg_Release() {
    RandomBackground& bg = Random();
    if (!bg.active) return;
    // The set was built over this pattern data, so it goes before the data is freed. The number
    // stays readable after the release.
    bg.set.Release();
    bg.pattern.Free();
    bg.active = false;
}

bool NetRandomMenuBg_Active() { return Random().active; }

int32_t NetRandomMenuBg_Number() { return Random().number; }

void NetRandomMenuBg_Update() {
    if (Random().active) Random().set.Update();
}

void NetRandomMenuBg_Draw() {
    if (Random().active) Random().set.Draw();
}
