/*
 * Fades a leaving screen out through the one shared g_SceneFade, whose colour and layer the draw
 * reads back, so NetFadeStep holds only its own state and request.
 */
#include "online/res/screen_fade_steps.h"

#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "scene/sys_window.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

}  // namespace

void NetMenu_StartScreenFadeKeepingLayer() {
    SceneFade_FadeOut(kNetScreenFadeFrames);
}

void NetMenu_StartScreenFade() {
    g_SceneFade.layer = kNetScreenFadeLayer;
    NetMenu_StartScreenFadeKeepingLayer();
}

void NetMenu_DrawScreenFade() {
    const uint32_t c = g_SceneFade.argb;
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, c, c, c, c, g_SceneFade.layer, 1);
}

void NetMenu_DrawBlackCover() {
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack,
                          kOpaqueBlack, kNetScreenFadeLayer, 1);
}

void NetFadeStep::Update() {
    switch (state) {
    case kNetFadeOpening: state = kNetFadeShown; break;
    case kNetFadeShown:
        // The request is never cleared here: one made while opening waits for this state, and a
        // return to shown without Clear fades again.
        if (fadeRequest) {
            NetMenu_StartScreenFade();
            state = kNetFadeFading;
        }
        break;
    case kNetFadeClosing: state = kNetFadeClosed; break;
    case kNetFadeFading:
        // SceneFade_Update returning false ends the fade, and from then on Draw covers the screen
        // without reading g_SceneFade.
        if (!SceneFade_Update()) state = kNetFadeFaded;
        break;
    default: break;
    }
}

void NetFadeStep::Draw() const {
    if (state == kNetFadeFading) NetMenu_DrawScreenFade();
    else if (state == kNetFadeFaded) NetMenu_DrawBlackCover();
}
