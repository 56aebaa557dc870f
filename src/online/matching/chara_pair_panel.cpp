/*
 * Holds the local player's choice and moves its pictures in and out with two movers that start and
 * play back together. The choice comes through one registered source and the loaded flag is one
 * too, both shared by all panels. Open takes the choice, loads the pictures and starts the movers;
 * Update then carries the panel to open and, once a close is requested, to closed.
 */
#include "online/matching/chara_pair_panel.h"

#include "online/matching/window_motion.h"

namespace {

constexpr int32_t kPanelSlideFrom = 70, kPanelSlideTo = 102;
constexpr int32_t kMostRounds = 65535;

NetCharaSelectionSource g_source = nullptr;
bool g_animLoaded = false;

}  // namespace

void NetCharaPairPanel_SetSelectionSource(NetCharaSelectionSource source) { g_source = source; }
void NetCharaPairPanel_MarkAnimLoaded() { g_animLoaded = true; }
void NetCharaPairPanel_ReleaseAnim() { g_animLoaded = false; }
bool NetCharaPairPanel_AnimLoaded() { return g_animLoaded; }

NetCharaPairPanel::NetCharaPairPanel(NetCharaPairPictures* withPictures) : pictures(withPictures) {}

void NetCharaPairPanel::Clear() {
    state = 0;
    mode = 0;
    closeRequested = false;
    selection = NetCharaSelection();
    slide.Reset();
    fade.Reset();
    if (pictures) pictures->Release();
}

// Without a source the choice is the empty one. A source that answers false may have written part
// of its output, so that is put back to empty as well.
bool NetCharaPairPanel::Refresh() {
    NetCharaSelection current;
    if (g_source && !g_source(current)) current = NetCharaSelection();
    const bool changed = !(current == selection);
    selection = current;
    return changed;
}

bool NetCharaPairPanel::Open() {
    // A running panel reads the choice first: the same one keeps it going.
    const bool running = state == 1 || state == 2;
    if (running && !Refresh()) {
        mode = kNetPairPanelMode;
        return false;
    }
    if (pictures) pictures->Release();
    closeRequested = false;
    slide.Reset();
    fade.Reset();
    // A running panel that gets here took the changed choice in the test above; only a panel at
    // rest still has to read it.
    if (!running) Refresh();
    mode = kNetPairPanelMode;
    if (pictures) pictures->Load(selection);
    Start();
    return true;
}

void NetCharaPairPanel::Start() {
    slide.StartInt(kPanelSlideFrom, kPanelSlideTo, kNetWindowSteps, kNetWindowEase);
    fade.StartInt(0, 255, kNetWindowSteps, kNetWindowEase);
    state = 1;
}

int32_t NetCharaPairPanel::Update() {
    if (state == 0 || !g_animLoaded) return 0;
    if (pictures) pictures->Step();
    switch (state) {
    case 1:
        fade.Update();
        slide.Update();
        if (NetMover_AtRest(fade)) state = 2;
        break;
    case 2:
        // A close is looked at only here, so one requested during the opening waits until the fade
        // has come to rest.
        if (closeRequested) {
            fade.PlayBack();
            slide.PlayBack();
            state = 3;
        } else {
            slide.Update();
        }
        break;
    case 3:
        fade.Update();
        slide.Update();
        if (NetMover_AtRest(fade)) state = 4;
        break;
    default: break;
    }
    return fade.state;
}

void NetCharaPairPanel::RunToEnd() {
    // The loaded test ends the loop early, since Update moves nothing without the animation set. A
    // panel that opens with a close pending stops at open; the next Update starts the closing.
    for (int32_t round = 0; round < kMostRounds && Moving() && g_animLoaded; ++round) Update();
}

void NetCharaPairPanel::Draw(int32_t x, int32_t y, int32_t layer) {
    if (state < 1 || state > 3 || !pictures) return;
    pictures->Draw(x + int32_t(slide.pos), y, int32_t(fade.pos), layer);
}
