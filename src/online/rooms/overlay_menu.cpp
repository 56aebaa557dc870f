#include "online/rooms/overlay_menu.h"

#include <algorithm>

#include "battle/loop/pause_pre_step.h"
#include "battle/records/net_session_state.h"
#include "net/dialog/net_common_dialog.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kCueOpen = 156;
constexpr int32_t kCueClose = 143;
// The gauge shows from the fourth held frame, for hold lengths of 4 on.
constexpr int32_t kGaugeFrom = 4;
// Directions the button needs beside it while a training wait runs, and
// those that an open owner-grant offer keeps for itself.
bool SideDirection(int32_t d) { return d == 4 || d == 6; }
bool OfferDirection(int32_t d) { return d == 2 || d == 8; }

NetRoomExtraMenu* g_menu = nullptr;
NetOverlayMenuServices g_services;
NetOverlayMenu g_state;

bool Ask(const std::function<bool()>& query) { return query && query(); }

void Cue(int32_t cue) {
    if (g_services.cue) g_services.cue(cue);
}

void CloseOwnDialog(const NetRoomExtraMenu& menu) {
    if (NetCommonDlg_IsCurrentSerial(menu.DialogSerial())) NetCommonDlg_Close();
}

// Counts the hold of the open button; the request once it was held long
// enough, or closing an open menu that is not locked.
void ReadButton(NetRoomExtraMenu& menu, const NetOverlayPad& pad, bool training, bool trainingRestriction,
                int32_t holdLength) {
    const int32_t button = g_state.buttonVariant == 1 ? 1 : 0;
    const bool counts = !(training && trainingRestriction && !SideDirection(pad.direction));
    const bool pressed = counts && pad.pressed[button];
    const bool held = counts && pad.held[button];
    if (menu.IsOpen()) {
        if (pressed && !menu.Locked()) g_state.request = kOverlayClose;
        return;
    }
    if (training && Ask(g_services.pauseMenuOpen)) return;
    if (Ask(g_services.ownerGrantOffer) && OfferDirection(pad.direction)) return;
    if (pressed)
        g_state.holdFrames = 1;
    else if (held)
        g_state.holdFrames = std::min(g_state.holdFrames + 1, holdLength);
    else
        g_state.holdFrames = 0;
    if (g_state.holdFrames >= holdLength) {
        g_state.holdFrames = 0;
        g_state.request = kOverlayOpen;
    }
}

void RunRequest(NetRoomExtraMenu& menu) {
    switch (g_state.request) {
        case kOverlayOpen:
            menu.Open();
            Cue(kCueOpen);
            break;
        case kOverlayClose:
            menu.Close();
            Cue(kCueClose);
            break;
        case kOverlayReset:
            CloseOwnDialog(menu);
            menu.Reset();
            break;
        default: break;
    }
    g_state.request = kOverlayNone;
}

// The leave item: a training wait's leave, or the link-loss reason of a
// member who left by the menu (not from a room screen, and only the first
// reason counts).
void Leave(bool fromRoomScreen, bool training) {
    if (training) {
        if (g_services.setLeaveFlag) g_services.setLeaveFlag();
    } else if (fromRoomScreen || (g_services.linkLoss && g_services.linkLoss() != 0)) {
        return;
    } else if (g_services.setLinkLoss) {
        g_services.setLinkLoss(Ask(g_services.isHost) ? kReasonHostLeftByMenu : kReasonGuestLeftByMenu);
    }
    if (g_services.checkState) g_services.checkState();
}

// A window of the room screen has the pad.
bool g_screenWindowOpen = false;

}  // namespace

void NetOverlayMenu_SetMenu(NetRoomExtraMenu* menu) { g_menu = menu; }
NetRoomExtraMenu* NetOverlayMenu_Menu() { return g_menu; }

void NetOverlayMenu_ShowAllRows() {
    if (g_menu) g_menu->ShowAllRows();
}
void NetOverlayMenu_SetServices(const NetOverlayMenuServices& services) { g_services = services; }
NetOverlayMenu& NetOverlayMenu_State() { return g_state; }

uint32_t NetOverlayMenu_GaugeAlpha(int32_t held, int32_t total) {
    return total <= 0 ? 0 : uint32_t(std::clamp((held - total) * 255 / total + 255, 0, 255));
}

int32_t NetOverlayMenu_Update(bool fromRoomScreen, bool allowOpen, int32_t holdLength, bool trainingRestriction) {
    const bool training = Ask(g_services.trainingWait);
    const bool blocked = Ask(g_services.inputBlocked) || (training && fromRoomScreen);
    const NetOverlayPad pad = !blocked && g_services.pad ? g_services.pad() : NetOverlayPad();
    int32_t result = kOverlayResultNone;
    if (NetRoomExtraMenu* menu = g_menu) {
        if (allowOpen && !NetCommonDlg_IsOpen() && !Ask(g_services.windowsOpen) && !NetOverlayMenu_ScreenWindowOpen())
            ReadButton(*menu, pad, training, trainingRestriction, std::max(holdLength, 1));
        RunRequest(*menu);
        if (menu->IsOpen()) {
            menu->Step();
            const uint64_t shown = menu->MemberShown();
            if (shown != 0 && g_services.inQueue && !g_services.inQueue(shown)) menu->CloseMemberWindow();
        }
        result = menu->TakeResult();
        if (result == kOverlayResultLeave) Leave(fromRoomScreen, training);
    }
    g_NetSession.roomOverlayOpen = g_menu && g_menu->IsOpen() ? 1 : 0;
    if (holdLength < 2) return result;
    if (holdLength >= kGaugeFrom && g_state.holdFrames >= kGaugeFrom && g_state.holdFrames <= holdLength &&
        g_services.drawGauge)
        g_services.drawGauge(g_state.holdFrames, holdLength, NetOverlayMenu_GaugeAlpha(g_state.holdFrames, holdLength));
    return holdLength < kGaugeFrom ? 0 : 1;
}

void NetOverlayMenu_Reset() {
    if (g_menu) {
        CloseOwnDialog(*g_menu);
        g_menu->Reset();
    }
    g_state = NetOverlayMenu();
    g_NetSession.roomOverlayOpen = 0;
}

void NetOverlayMenu_SetScreenWindow(bool open) { g_screenWindowOpen = open; }
bool NetOverlayMenu_ScreenWindowOpen() { return g_screenWindowOpen; }

void NetOverlayMenu_SetButtonVariant(int32_t value) { g_state.buttonVariant = value; }

void NetOverlayMenu_ResetPanels() {
    if (g_menu) g_menu->SetPanels(kOverlayPanelX[0], kOverlayPanelX[1]);
}

void NetOverlayMenu_Draw() {
    if (g_menu && g_menu->IsOpen()) g_menu->Draw();
}

void NetOverlayMenu_BattleStep() {
    if (g_NetSession.modeKind != kNetModeRoom) return;
    const bool longHold = Hook_Ask(BtlPauseMenu_Services().holdToPauseOption, false);
    // The battle is one of the menu's hosts: its layers are the battle's.
    NetOverlayMenu_ResetPanels();
    NetOverlayMenu_Update(false, true, longHold ? kOverlayHoldLong : 1, true);
    NetOverlayMenu_Draw();
}

void NetOverlayMenu_SelectStep() {
    // The select is one of the menu's hosts too.
    NetOverlayMenu_ResetPanels();
    NetOverlayMenu_Update(false, true, 1, false);
    NetOverlayMenu_Draw();
}

bool NetOverlayMenu_Shown() { return g_menu && g_menu->IsOpen(); }
