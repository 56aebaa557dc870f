/*
 * Runs a window piece's fade as a small state machine over one mover, and passes the online menus'
 * now-loading calls on to the one global cover. Open starts the fade, Update carries it on and
 * closes it on request, and Alpha gives the value to draw with.
 */
#include "online/matching/fade_item.h"

#include "boot/global_resources.h"
#include "online/matching/window_motion.h"
#include "scene/now_loading.h"

void NetFadeItem::Clear() {
    state = 0;
    active = false;
    closeRequested = false;
    fader.Reset();
}

void NetFadeItem::Open() {
    Clear();
    fader.StartInt(0, 255, kNetWindowSteps, kNetWindowLinear);
    active = true;
    state = 1;
}

void NetFadeItem::BeginClose() {
    fader.PlayBack();
    state = 3;
}

void NetFadeItem::Finish() {
    active = false;
    state = 4;
}

void NetFadeItem::Update() {
    if (!active) return;
    switch (state) {
    case 1:
        fader.Update();
        if (NetMover_AtRest(fader)) state = 2;
        break;
    case 2:
        if (closeRequested) BeginClose();
        break;
    case 3:
        fader.Update();
        if (NetMover_AtRest(fader)) Finish();
        break;
    default: break;
    }
}

void NetMenu_SetStatusAnimeValue(int32_t layer) {
    // The layer is stored even while the cover is not loaded; only the "data" animation's own
    // priority needs the loaded set, and it is skipped when there is no such animation.
    g_NowLoading.layer = layer;
    g_NowLoading.Restart();
    if (!g_NowLoading.loaded) return;
    if (CPaniData_Anime* data = g_NowLoading.animations.GetAnime("data")) data->priority = layer;
}

void NetMenu_UpdateStatusAnime() { g_NowLoading.Update(); }

void NetMenu_DrawStatusAnime() { g_NowLoading.Draw(); }
