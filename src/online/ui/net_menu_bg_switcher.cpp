/*
 * Changes one menu background for another as a state machine that Update steps once per call. A
 * raised change flag in g_NetMenuBgRequest leads from waiting through loading, fade-out and
 * fade-in back to waiting, and Draw lays the veil over the slots from the same fade. Pictures are
 * reached only through the registered slot operations, each tested for null first. Init has to
 * come first, because Update and Draw ignore the idle state.
 */
#include "online/ui/net_menu_bg_switcher.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "net/rooms/versus_tally.h"

namespace {

constexpr int32_t kScreenW = 1280, kScreenH = 720;

NetMenuBgSlotOps g_slots;

int32_t FirstReady() { return g_slots.firstReady ? g_slots.firstReady() : -1; }
int32_t FirstFree() { return g_slots.firstFree ? g_slots.firstFree() : -1; }

void ResetSlot(int32_t slot) {
    if (slot >= 0 && g_slots.reset) g_slots.reset(slot);
}

void InstallShown(int32_t slot, int32_t number, const std::vector<uint8_t>& bytes) {
    if (slot < 0 || !g_slots.install) return;
    g_slots.install(slot, number, bytes);
    if (g_slots.show) g_slots.show(slot);
}

}  // namespace

void NetMenuBgSwitcher_SetSlots(const NetMenuBgSlotOps& ops) { g_slots = ops; }

// slot and number are written before the thread starts and bytes is read only after the join, so
// no lock is needed.
void CNetworkMenuSelectStageBGThread::Body() {
    bytes.clear();
    if (slot < 0 || !g_slots.readFile) return;
    bytes = g_slots.readFile(number);
}

void NetMenuBgSwitcher::Init() {
    SceneResourceThread_Join(&loader);
    state = kNetBgSwitchIdle;
    stop = false;
    incoming = outgoing = -1;
    fade.Reset();
    fade.solve = true;
    // Started but not stepped: it stays transparent until the first switch
    // replays the run.
    fade.StartInt(0, 255, kNetBgSwitchFadeFrames, 0.0f);
    state = kNetBgSwitchWaiting;
}

// shownStage takes the new number before the load, so a request for that same stage is already
// ignored, while one for another stage raises the flag again for the next waiting state.
void NetMenuBgSwitcher::StartSwitch() {
    NetMenuBgRequest& request = g_NetMenuBgRequest;
    request.shownStage = request.requestedStage;
    request.changed = 0;
    // Asked before the install, which makes a second slot ready.
    outgoing = FirstReady();
    incoming = FirstFree();
    loader.slot = incoming;
    loader.number = request.shownStage;
    SceneResourceThread_Start(&loader);
    state = kNetBgSwitchLoading;
}

void NetMenuBgSwitcher::FinishLoad() {
    // The loader has ended (or never ran): the slot is the game thread's
    // again, and its picture is built here.
    SceneResourceThread_Join(&loader);
    if (incoming >= 0 && g_slots.install) {
        ResetSlot(incoming);
        g_slots.install(incoming, loader.number, loader.bytes);
    }
    loader.bytes.clear();
    // The fade starts only now, so the old picture stays visible during the read.
    fade.Replay();
    state = kNetBgSwitchFadingOut;
}

void NetMenuBgSwitcher::Swap() {
    ResetSlot(outgoing);
    if (incoming >= 0 && g_slots.show) g_slots.show(incoming);
    incoming = outgoing = -1;
    fade.PlayBack();
    state = kNetBgSwitchFadingIn;
}

bool NetMenuBgSwitcher::Update() {
    if (state < kNetBgSwitchWaiting || state > kNetBgSwitchFadingIn) return false;
    if (g_slots.updateAll) g_slots.updateAll();
    switch (state) {
    case kNetBgSwitchWaiting:
        // stop is looked at only here, so a running switch finishes both fades first; it wins over
        // a pending request.
        if (stop) state = kNetBgSwitchStopped;
        else if (g_NetMenuBgRequest.changed) StartSwitch();
        break;
    case kNetBgSwitchLoading:
        if (!SceneResourceThread_IsRunning(&loader)) FinishLoad();
        break;
    case kNetBgSwitchFadingOut:
        fade.Update();
        if (fade.state != kPosMoverForward) Swap();
        break;
    case kNetBgSwitchFadingIn:
        fade.Update();
        if (fade.state != kPosMoverBack) state = kNetBgSwitchWaiting;
        break;
    default: break;
    }
    return true;
}

int32_t NetMenuBgSwitcher::FadeAlpha() const { return std::clamp(int32_t(fade.pos), 0, 255); }

void NetMenuBgSwitcher::Draw() const {
    if (state < kNetBgSwitchWaiting || state > kNetBgSwitchFadingIn) return;
    if (g_slots.drawAll) g_slots.drawAll();
    if (state != kNetBgSwitchFadingOut && state != kNetBgSwitchFadingIn) return;
    // Alpha goes in the top byte with the colour left at zero: 128 gives 0x80000000.
    const uint32_t black = uint32_t(FadeAlpha()) << 24;
    DrawList_AddColorRect(nullptr, 0, 0, kScreenW, kScreenH, black, black, black, black, kNetBgSwitchFadeLayer, 1);
}

void NetStageBg_SetCurrent(int32_t n) {
    NetMenuBgRequest& request = g_NetMenuBgRequest;
    request.shownStage = request.requestedStage = n;
    request.changed = 0;
}

void NetStageBg_Request(int32_t n) {
    NetMenuBgRequest& request = g_NetMenuBgRequest;
    if (n == request.shownStage) return;
    // If two requests come before one is served, only the last is loaded: 5 then 7 loads 7.
    request.requestedStage = n;
    request.changed = 1;
}

void NetStageBg_LoadNow() {
    // Both slots are emptied first so that one is free for the install; the read then runs on the
    // calling thread and blocks it.
    ResetSlot(0);
    ResetSlot(1);
    const int32_t number = g_NetMenuBgRequest.shownStage;
    InstallShown(FirstFree(), number, g_slots.readFile ? g_slots.readFile(number) : std::vector<uint8_t>{});
}
