/*
 * Keeps one looping background animation in a function-local static and builds, steps, draws and
 * releases it. Build must come first: until then the active flag makes drawing, stepping and
 * release do nothing. Update and Draw obey the view record, Step does not.
 */
#include "online/ui/net_network_bg.h"

#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"

namespace {

struct NetworkBg {
    CPaniData_AnimeManager set;
    bool active = false;
};

NetworkBg& Bg() {
    static NetworkBg bg;
    return bg;
}

}  // namespace

NetBgView& NetBgView_Instance() {
    static NetBgView view;
    return view;
}

// Assigned in place, so references from NetBgView_Instance stay valid.
NetBgView& NetBgView_Reset() { return NetBgView_Instance() = NetBgView{}; }

bool NetNetworkBg_Build(CPaniData* pattern) {
    // An earlier set is released before the new one is made in the same bg.set.
    NetNetworkBg_Release();
    NetworkBg& bg = Bg();
    CPaniData_Anime* main = PaniAnime_CreateNamed(&bg.set, pattern, "Main", kNetNetworkBgPictures);
    if (main) {
        // No end tag: the last picture leads back to the first.
        PaniAnime_AddNumberedFrames("network_bg_%03d", main, 0, kNetNetworkBgPictures, kNetNetworkBgPictureFrames);
        // Half of 1280 by 720, the screen's centre.
        main->offsetX = 640;
        main->offsetY = 360;
        main->priority = kNetNetworkBgLayer;
        main->visible = 1;
    }
    bg.active = true;
    return true;
}

void NetNetworkBg_Release() {
    NetworkBg& bg = Bg();
    if (!bg.active) return;
    bg.set.Release();
    bg.active = false;
}

bool NetNetworkBg_Active() { return Bg().active; }

void NetNetworkBg_Draw(const NetBgView& view) {
    if (Bg().active && view.hidden == 0) Bg().set.Draw();
}

void NetNetworkBg_Update(const NetBgView& view) {
    if (Bg().active && view.hidden == 0) Bg().set.Update();
}

void NetNetworkBg_Step() {
    if (Bg().active) Bg().set.Update();
}

const CPaniData_AnimeManager& NetNetworkBg_Set() { return Bg().set; }
