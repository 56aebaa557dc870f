/*
 * Steps two small state machines once a frame: one fades the room's view in and out, the other
 * plays a battle's result for one member slot. NetRoomViewFade must be put into waiting by Wait
 * before Step can fade anything in, and its events pile up until TakeEvents collects them.
 * NetRoomResultRequests links the battle to the slots: SetBattle files a request for each fighter,
 * and NetRoomSlotResult takes it and later marks it shown.
 */
#include "online/rooms/room_view_fade.h"

#include "online/res/room_member/room_member_screen.h"
#include "online/rooms/room_member_lines.h"

void NetRoomViewFade::Reset() {
    state_ = kViewFadeIdle;
    value_ = 0;
    events_ = NetRoomViewEvents();
    mover_.Reset();
}

// Going through Reset also drops events that nobody has taken yet.
void NetRoomViewFade::Wait() {
    Reset();
    state_ = kViewFadeWaiting;
}

void NetRoomViewFade::FadeIn() {
    mover_.StartInt(0, 255, kFadeSteps, 1.0f);
    state_ = kViewFadeShown;
}

// The way back from where the fade is: a fade still coming in goes back
// over the steps it has made, one that has arrived over the whole way.
void NetRoomViewFade::TurnBack() {
    if (mover_.state == kPosMoverForward) {
        // With 7 steps, a fade turned back after 2 resumes at step 5, leaving 2 to go.
        mover_.step = mover_.steps - mover_.step;
        mover_.state = kPosMoverBack;
    } else if (mover_.state == kPosMoverArrived) {
        mover_.PlayBack();
    }
}

void NetRoomViewFade::Step(const NetRoomViewFadeInput& input) {
    // The mover runs before the state is examined, so a fade started in this step first shows in
    // the value on the next one.
    mover_.Update();
    value_ = int32_t(mover_.pos);
    g_NetRoomViewFade = value_;
    switch (state_) {
    case kViewFadeWaiting:
    case kViewFadeHidden:
        // A view the room hid comes back only once the room shows it again.
        if (!input.viewReady || (state_ == kViewFadeHidden && input.hidesView)) return;
        events_.shown = true;
        FadeIn();
        return;
    case kViewFadeShown:
        // The popup is tested first: if the room hides its view in the same frame, popupOpened is
        // reported and not hidden.
        if (input.popupShown) {
            events_.popupOpened = true;
            TurnBack();
            state_ = kViewFadePopup;
        } else if (input.hidesView) {
            events_.hidden = true;
            TurnBack();
            state_ = kViewFadeHidden;
        }
        return;
    case kViewFadePopup:
        if (input.cardShown) {
            events_.hidden = true;
            state_ = kViewFadeCard;
        } else if (!input.popupShown) {
            events_.popupClosed = true;
            // hidesView is not looked at here; if it is still set, the next step turns this fade
            // back and reports hidden.
            FadeIn();
        }
        return;
    case kViewFadeCard:
        // Back to the popup the card stood over, still hidden.
        if (input.cardShown) return;
        events_.shown = true;
        state_ = kViewFadePopup;
        return;
    default: return;
    }
}

NetRoomViewEvents NetRoomViewFade::TakeEvents() {
    const NetRoomViewEvents taken = events_;
    events_ = NetRoomViewEvents();
    return taken;
}

void NetRoomResultRequests::Reset() {
    requests.fill(kNone);
    shown.fill(0);
}

void NetRoomResultRequests::SetBattle(const int32_t (&fighterSlots)[2], int32_t winner) {
    // Leaving early keeps earlier requests and shown marks as they are.
    if (winner != 0 && winner != 1) return;
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t slot = fighterSlots[side];
        if (slot < 0 || slot >= kNetRoomMembers) continue;
        requests[size_t(slot)] = side == winner ? kWin : kLose;
        shown[size_t(slot)] = 0;
    }
}

void NetRoomSlotResult::Start(int32_t member) {
    member_ = int16_t(member);
    state_ = kSlotResultWaiting;
}

void NetRoomSlotResult::Reset() {
    state_ = kSlotResultIdle;
    member_ = -1;
}

void NetRoomSlotResult::Step(NetRoomResultRequests& results, const NetRoomLinesSource& order,
                             NetRoomMemberScreen* screen) {
    const bool inTable = member_ >= 0 && member_ < kNetRoomMembers;
    switch (state_) {
    case kSlotResultWaiting: {
        if (!inTable) return;
        int32_t position = -1;
        for (int32_t p = 0; p < kRoomLineCount && position < 0; ++p)
            if (NetRoomLines_MemberAt(order, p) == uint16_t(member_)) position = p;
        const int32_t request = results.requests[size_t(member_)];
        // Taken out before it is examined, so one battle is played once however often the slot
        // steps.
        results.requests[size_t(member_)] = NetRoomResultRequests::kNone;
        if (request != NetRoomResultRequests::kWin && request != NetRoomResultRequests::kLose) return;
        const bool won = request == NetRoomResultRequests::kWin;
        if ((position == 0 || position == 1) && screen) {
            screen->RequestPlayerState(position, won ? kWinnerPose : kLoserPose);
            screen->ShowResult(position, won ? kPopupWin : kPopupLose);
        }
        state_ = kSlotResultShowing;
        return;
    }
    case kSlotResultShowing:
        // Without a screen there is nothing to wait for. The slot then passes through showing and
        // done on successive steps before its shown mark is set.
        if (!screen || !screen->ResultRunning()) state_ = kSlotResultDone;
        return;
    case kSlotResultDone:
        if (inTable) results.shown[size_t(member_)] = 1;
        // Waiting again lets the same member's next battle be picked up without another Start.
        state_ = kSlotResultWaiting;
        return;
    default: return;
    }
}
