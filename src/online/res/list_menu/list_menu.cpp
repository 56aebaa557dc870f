/*
 * Drives a scrolling list that the player picks from, as a state machine stepped by Update. Owners
 * set request flags, and Update acts on them in the states that accept them; Input handles the
 * state in which rows take keys. A normal run is Attach, a restart request once the view is ready,
 * input, then a decision or a Close that slides the rows out. After the rows are gone the list
 * rests in the shown state until a restart, hold or close request moves it on. The view does the
 * sliding and drawing, and its state tells this class when a step has finished.
 */
#include "online/res/list_menu/list_menu.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/matching/chara_pair_panel.h"
#include "online/matching/matching_dialog.h"
#include "scene/menu_sound.h"

namespace {

// A held direction moves the cursor on its first frame, then every 4 frames
// once held for more than 20.
constexpr int32_t kRepeatDelay = 20;
constexpr int32_t kRepeatEvery = 4;
// Compared with the whole direction value, so any other value, a diagonal included, counts as no
// vertical press.
constexpr uint8_t kDirDown = 2, kDirUp = 8;
// The guide while the sub-menu has the keys: select, decide, back.
constexpr int32_t kSubMenuGuideMessage = 2;

bool MatchingDialogShowing() {
    return g_NetMatchingDialog.state != kNetMatchingIdle && g_NetMatchingDialog.state != kNetMatchingFinished;
}

}  // namespace

// Goes further than Reset: the state, requests and results return to their start values too, and
// the sub-menu is shut.
void NetListMenu::Clear() {
    state = kNetListIdle;
    result = closeCode = 0;
    closed = faded = false;
    cursorRow = scrollTop = repeatCount = 0;
    closeRequest = restartRequest = holdRequest = dropRequest = false;
    resumeRequest = fadeRequest = alternativeRequest = false;
    closeValue = 0;
    selectedId = -1;
    subMenuChoice = kNetSubMenuNoChoice;
    subMenu.Shut();
    closeReason = kNetListReasonNone;
    restarting = sourceChanged = false;
    attachedCaption = nullptr;
    picturePanel = nullptr;
    view.Reset();
    holder.Reset();
}

void NetListMenu::Reset() {
    attachedCaption = nullptr;
    picturePanel = nullptr;
    holder.Reset();
    view.Reset();
}

// Caption, panel and source are stored after Clear because Clear drops all three.
void NetListMenu::Attach(NetListTable* source, NetCaption* caption, NetCharaPairPanel* panel) {
    Reset();
    Clear();
    attachedCaption = caption;
    picturePanel = panel;
    holder.Attach(source);
    Open();
}

// The new table is in the holder at once; only the reaction to it waits. Without `now` that comes
// when the view has opened, when a hold is resumed or when the rows have slid out.
void NetListMenu::SetSource(NetListTable* source, bool now) {
    holder.Attach(source);
    sourceChanged = true;
    if (now) ApplySourceChange();
}

// `restarting` is set from the start of the slide-in until the rows have left, so then they are
// closed first; otherwise the view can be opened directly.
bool NetListMenu::ApplySourceChange() {
    if (!sourceChanged) return false;
    sourceChanged = false;
    if (restarting) Close(kNetListReasonSourceChanged);
    else Open();
    return true;
}

void NetListMenu::Open() {
    if (const NetListTable* table = Shown()) {
        // A lent caption is handed over once. Later Opens pass the view's own externalCaption back
        // to it.
        NetCaption* caption = attachedCaption ? attachedCaption : view.externalCaption;
        attachedCaption = nullptr;
        view.Open(table->word, table->param, caption);
    }
    state = kNetListOpening;
}

// Takes away only the rows. The whole list closes afterwards only if closeRequest is set, which
// the shown state then picks up.
int32_t NetListMenu::Close(int32_t reason) {
    subMenu.Shut();
    view.EndCaption();
    view.RequestCloseRows();
    closeReason = reason;
    state = kNetListRowsOut;
    return reason;
}

void NetListMenu::ClosePath() {
    view.RequestClose(closeValue);
    state = kNetListClosing;
}

void NetListMenu::PendingSourceStep() {
    if (!ApplySourceChange()) state = kNetListShown;
}

void NetListMenu::StartRestart() {
    cursorRow = scrollTop = 0;
    view.RequestStartRows();
    restarting = true;
    state = kNetListRowsIn;
}

// An idle list counts as live too: this turns false only when both the list and its view are
// closed or faded.
bool NetListMenu::IsLive() const {
    const bool viewDone = view.state == kNetListViewClosed || view.state == kNetListViewFaded;
    return !(viewDone && (state == kNetListClosed || state == kNetListFaded));
}

bool NetListMenu::OpenSubMenu(const char* title, const NetListSubMenuItem* items, int32_t count) {
    if (state != kNetListInput || subMenu.IsShown()) return false;
    subMenu.Open(title, items, count);
    return subMenu.IsShown();
}

int32_t NetListMenu::Update() {
    if (picturePanel) picturePanel->Update();
    // The sub-menu is stepped first, and a choice ends the frame here, so the key press that made
    // it is not read again by the rows. The view is still updated to keep its animation going.
    if (const int32_t chosen = subMenu.Update(); chosen != kNetSubMenuNoChoice) {
        subMenuChoice = chosen;
        if (state == kNetListInput) view.Update();
        return kNetListSubMenuChosen;
    }
    if (state == kNetListInput) return Input();
    // Input updates the view itself, which is why its state returns before this line; a second
    // update would step the view twice in a frame.
    if (state != kNetListClosed && state != kNetListFaded) view.Update();
    const bool viewDone = view.state == kNetListViewClosed || view.state == kNetListViewFaded;
    switch (state) {
    case kNetListOpening:
        if (closeRequest) ClosePath();
        else if (view.ready) PendingSourceStep();
        break;
    case kNetListShown:
        // Hold goes before restart and restart before close. A close that loses to a restart stays
        // set and is taken when the rows reach input.
        if (holdRequest) {
            holdRequest = false;
            state = kNetListHolding;
        } else if (restartRequest) {
            restartRequest = false;
            StartRestart();
        } else if (closeRequest) {
            ClosePath();
        }
        break;
    case kNetListRowsIn:
        if (view.state == kNetListViewShown) {
            cursorRow = scrollTop = 0;
            selectedId = -1;
            state = kNetListInput;
        }
        break;
    case kNetListHolding:
        // Resuming does not lead straight back to input: the list goes to the shown state, or
        // reacts to a waiting source change, and needs a restart request to take keys again.
        if (resumeRequest) {
            resumeRequest = false;
            PendingSourceStep();
        } else if (closeRequest) {
            Close(kNetListReasonCancel);
        } else if (fadeRequest) {
            view.RequestFadeOut();
            state = kNetListFading;
        }
        break;
    case kNetListRowsOut:
        if (view.state != kNetListViewHidden) break;
        if (!ApplySourceChange()) state = kNetListShown;
        restarting = false;
        return kNetListRowsGone;
    case kNetListClosing:
        if (viewDone) {
            result = closeCode;
            closed = true;
            state = kNetListClosed;
        }
        break;
    case kNetListFading:
        if (viewDone) {
            faded = true;
            state = kNetListFaded;
        }
        break;
    default: break;
    }
    return kNetListNothing;
}

// Returns whether anything moved, so a held key at either end makes no sound. With 12 entries and
// 8 visible rows the last scroll is 4: a fresh press up on row 0 goes to row 11 with scroll 4, a
// held one stays. Input has ruled out an empty table before calling.
bool NetListMenu::MoveCursor(uint8_t direction) {
    const int32_t count = EntryCount();
    const bool firstFrame = repeatCount == 1;
    const int32_t lastScroll = std::max(count - kNetListVisibleRows, 0);
    const int32_t oldRow = cursorRow, oldScroll = scrollTop;
    if (direction == kDirDown) {
        ++cursorRow;
        if (cursorRow >= count) {
            // A fresh press wraps to the top; a held one stops at the end.
            cursorRow = firstFrame ? 0 : count - 1;
            scrollTop = firstFrame ? 0 : lastScroll;
        }
    } else {
        --cursorRow;
        if (cursorRow < 0) {
            cursorRow = firstFrame ? count - 1 : 0;
            scrollTop = firstFrame ? lastScroll : 0;
        }
        if (cursorRow < scrollTop) --scrollTop;
        scrollTop = std::max(scrollTop, 0);
    }
    // The cursor moves one row at a time, so one scroll step is enough: row 8 with scroll 0 gives
    // scroll 1.
    if (cursorRow >= scrollTop + kNetListVisibleRows) ++scrollTop;
    return cursorRow != oldRow || scrollTop != oldScroll;
}

int32_t NetListMenu::Input() {
    view.Update();
    // Owner requests are handled before the empty-table return below, so they work even when there
    // is nothing to select.
    if (holdRequest) {
        holdRequest = false;
        view.EndCaption();
        state = kNetListHolding;
        return kNetListNothing;
    }
    if (closeRequest) {
        Close(kNetListReasonCancel);
        return kNetListNothing;
    }
    if (alternativeRequest) {
        alternativeRequest = false;
        Close(kNetListReasonAltRequest);
        MenuSound_Play(kMenuSoundConfirm);
        return kNetListNothing;
    }
    if (dropRequest) {
        dropRequest = false;
        view.EndCaption();
        Close(kNetListReasonDrop);
        return kNetListNothing;
    }
    const int32_t count = EntryCount();
    if (count == 0) return kNetListNothing;
    if (subMenu.IsShown()) {
        view.ShowHelpCaption(kSubMenuGuideMessage);
        return kNetListNothing;
    }
    if (!view.keepCaption) view.ShowHelpCaption();
    if (MatchingDialogShowing()) return kNetListNothing;

    PadState pad;
    PadState_Init(pad);
    NetMenuInput_Read(pad);
    const uint8_t direction = pad.dir.dir;
    if (direction == kDirDown || direction == kDirUp) {
        ++repeatCount;
        // Moves on frames 1, 24, 28, 32 and so on. Going from down to up with no other value
        // between keeps the count running, so the reversal is not a fresh press.
        const bool moves = repeatCount == 1 || (repeatCount > kRepeatDelay && repeatCount % kRepeatEvery == 0);
        if (moves && MoveCursor(direction)) MenuSound_Play(kMenuSoundMove);
    } else {
        repeatCount = 0;
    }

    // A table whose count shrank under the cursor has no entry to decide.
    const bool onEntry = cursorRow >= 0 && cursorRow < count;
    if (PadState_CheckDecide(pad, kPadTestPressed)) {
        if (onEntry) {
            const NetListEntry& entry = Shown()->entries[size_t(cursorRow)];
            // A locked entry is passed over without leaving input, and the cancel key is still
            // tested below.
            if (entry.words[kNetListWordLocked] == 0) {
                selectedId = entry.words[kNetListWordId];
                state = kNetListHolding;
                view.EndCaption();
                return kNetListDecided;
            }
        }
    } else if (pad.buttons[kNetListAltButton] & kPadPressed) {
        Close(kNetListReasonAltButton);
        MenuSound_Play(kMenuSoundConfirm);
        view.EndCaption();
        return kNetListNothing;
    }
    if (PadState_CheckCancel(pad, kPadTestPressed)) {
        closeCode = kNetListCancelCode;
        // Close alone would stop at the shown state. With this flag the list goes on from there to
        // closing and then closed, where result takes the cancel code 2.
        closeRequest = true;
        Close(kNetListReasonCancel);
        view.EndCaption();
        MenuSound_Play(kMenuSoundBack);
        return kNetListCancelled;
    }
    return kNetListNothing;
}

void NetListMenu::Draw() {
    // The view gets the cursor and scroll on each draw, and the sub-menu is drawn last, after the
    // rows.
    view.Draw(cursorRow, scrollTop, Shown());
    subMenu.Draw();
}
