/*
 * Runs the room's stamp menu through opening, running and closing, one step per update call.
 * Opening and closing end only when the second mover has arrived and the caption has followed;
 * between them the picker runs and decides when to close. A chosen stamp is collected after the
 * state step and handed to the send callback. The remaining functions tell whether a window is up
 * over the room and shut the menu at once, whatever its state.
 */
#include "online/rooms/stamp_menu.h"

#include "net/dialog/net_common_dialog.h"
#include "online/rooms/overlay_menu.h"

namespace {

constexpr int32_t kCueOpen = 156;
// The stamp menu's caption stands on the guide bar, in style 3.
constexpr bool kCaptionOnBar = true;
constexpr int32_t kCaptionStyle = 3;

// A press during the closing slide is ignored, since open stays set until the movers and caption
// are done.
bool MayOpen(const NetRoomStampMenu& menu, const NetStampMenuInput& input) {
    return input.battlePhase == 0 && !input.othersBusy && input.subKind != 2 && input.subKind != 3 &&
           !input.entryOffer && input.pressed && !menu.open;
}

void Open(NetRoomStampMenu& menu) {
    for (CPowPosMover& mover : menu.movers) mover.Reset();
    if (menu.picker) menu.picker->Reset();
    if (menu.caption) menu.caption->Show(kStampCaptionRow, menu.captionVariant + 1, kCaptionOnBar, kCaptionStyle);
    for (int32_t i = 0; i < 2; ++i)
        menu.movers[i].Start(0.0f, kStampMoverTargets[i], kStampMoverSteps, kStampMoverCurve);
    menu.open = true;
    menu.state = kStampOpening;
    if (menu.cue) menu.cue(kCueOpen);
}

// Without a caption the menu does not wait for one.
bool CaptionShown(const NetRoomStampMenu& menu) { return !menu.caption || menu.caption->state == kNetCaptionShown; }
bool CaptionHidden(const NetRoomStampMenu& menu) {
    return !menu.caption || menu.caption->state == kNetCaptionClosed || menu.caption->state == kNetCaptionIdle;
}

void StepMovers(NetRoomStampMenu& menu) {
    if (menu.caption) menu.caption->Update();
    for (CPowPosMover& mover : menu.movers) mover.Update();
}

bool Arrived(const CPowPosMover& mover) { return mover.state == kPosMoverArrived || mover.state == kPosMoverDone; }

}  // namespace

int32_t NetRoomStampMenu_Update(NetRoomStampMenu& menu, const NetStampMenuInput& input) {
    // A menu opened here goes on into the opening case below, so its movers take their first step
    // in the same frame.
    if (MayOpen(menu, input)) Open(menu);
    if (!menu.open) return menu.state;
    switch (menu.state) {
        case kStampOpening:
            StepMovers(menu);
            // Both movers are started with the same step count and curve, so only the second is
            // asked.
            if (Arrived(menu.movers[1]) && CaptionShown(menu)) menu.state = kStampRunning;
            break;
        case kStampRunning:
            if (menu.picker && menu.picker->Step()) {
                if (menu.caption) menu.caption->Finish();
                for (CPowPosMover& mover : menu.movers) mover.PlayBack();
                menu.state = kStampClosing;
            }
            break;
        case kStampClosing:
            StepMovers(menu);
            if (Arrived(menu.movers[1]) && CaptionHidden(menu)) {
                menu.open = false;
                menu.state = kStampClosed;
            }
            break;
        default: break;
    }
    int32_t category = 0, item = 0;
    // Placed after the switch so that a choice made on the frame the picker asks to close is still
    // sent. TakeChosen runs before send is tested, so without a callback the choice is taken and
    // dropped.
    if (menu.picker && menu.picker->TakeChosen(&category, &item) && menu.send) menu.send(category, item);
    return menu.state;
}

// An unset callback or a null overlay counts as not busy.
bool NetRoom_AnySubMenuBusy(const NetRoomStampMenu& stamp, const NetRoomWindows& windows) {
    const NetRoomExtraMenu* overlay = NetOverlayMenu_Menu();
    return stamp.open || (windows.busy && windows.busy()) || (overlay && overlay->IsOpen());
}

void NetRoom_CloseSubMenus(NetRoomStampMenu& stamp, const NetRoomWindows& windows) {
    if (windows.close) windows.close();
    NetCommonDlg_Close();
    NetRoomStampMenu_Close(stamp);
}

// Skips the closing slide and leaves state 0, whereas a slide that runs to its end leaves 4.
void NetRoomStampMenu_Close(NetRoomStampMenu& menu) {
    for (CPowPosMover& mover : menu.movers) mover.Reset();
    if (menu.picker) menu.picker->Reset();
    menu.open = false;
    menu.state = kStampClosedAtRest;
}
