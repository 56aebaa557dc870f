/*
 * Shows the found rooms and turns pad input into events for the room list, with one handler for
 * each active state. The usual path is opening, waiting until the row table has rows, letting them
 * slide in, then input. A decided room is sent out and the list waits for the answer: confirmed
 * closes it, refused returns to input. A renew event received while waiting for rows or taking
 * input empties the list until the new rows are ready. Everything that indexes the rows relies on
 * cursor and top staying within rowCount.
 */
#include "online/screens/player_match/search_result_list.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/dialogs/search_result_relay.h"
#include "online/ui/net_header_anim.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

namespace {
constexpr int32_t kDecideCue = 156;
constexpr int32_t kCancelCue = 143;
constexpr int32_t kMoveCue = 150;
// Compared with the whole direction value, so other directions, diagonals included, do not move
// the cursor. The 8 here is a direction and has nothing to do with kNewSearchButton, which is a
// button index.
constexpr uint8_t kDown = 2;
constexpr uint8_t kUp = 8;

void PlayCue(int32_t cue) { SoundEffect_GetManager().Play(kNormalSeListName, cue); }

bool NewSearchPressed(const PadState& pad) {
    return (pad.buttons[CPlayerMatchSearchResultProcess::kNewSearchButton] & kPadPressed) != 0;
}

PadState ReadPad() {
    PadState pad;
    NetMenuInput_ReadLocked(pad);
    return pad;
}
}  // namespace

void CPlayerMatchSearchResultProcess::Reset() {
    for (NetRoomSearchRow& row : rows) row.Clear();
    room.Clear();
    state = kPmResultIdle;
    result = pendingResult = kPmResultNone;
    caption = nullptr;
    pairPanel = nullptr;
    cursor = top = repeatCounter = 0;
    rowCount = 0;
    visual.Reset();
}

void CPlayerMatchSearchResultProcess::Open(NetCaption* withCaption, NetCharaPairPanel* withPairPanel) {
    Reset();
    caption = withCaption;
    pairPanel = withPairPanel;
    Send(kPmListCursor, cursor);
    visual.Open(0);
    state = kPmResultOpening;
}

void CPlayerMatchSearchResultProcess::Send(int32_t kind, int32_t value) {
    g_PlayerMatchSearchResultSwitch.MenuOut().Push(kind, value);
}

// Only rows below rowCount count as present; drawing, deciding and the room info all test against
// it.
void CPlayerMatchSearchResultProcess::CopyRows() { rowCount = g_NetRoomRowTable.Export(rows); }

void CPlayerMatchSearchResultProcess::StartRenewing() {
    // The old rows leave with the search that found them; the renewed ones
    // come in state 2.
    rowCount = 0;
    cursor = top = 0;
    visual.Scroll(0);
    PlayCue(kDecideCue);
    state = kPmResultRenewing;
}

void CPlayerMatchSearchResultProcess::Update() {
    switch (state) {
    case kPmResultOpening:
        UpdateVisual();
        if (visual.state == kNetSearchResultShown) state = kPmResultWaitingRows;
        break;
    case kPmResultWaitingRows: WaitForRows(); break;
    case kPmResultRowsAppearing:
        UpdateVisual();
        // Input waits for the rows to come to rest, so a press during the slide does not decide a
        // room.
        if (visual.rowSlide.AtRest()) state = kPmResultInput;
        break;
    case kPmResultInput: HandleInput(); break;
    case kPmResultRunToFirst: RunToFirst(); break;
    case kPmResultRunToLast: RunToLast(); break;
    case kPmResultRenewing: {
        int32_t kind = 0;
        while (g_PlayerMatchSearchResultSwitch.MenuIn().Pop(&kind, nullptr)) {
            if (kind == kPmOwnerReady) {
                state = kPmResultWaitingRows;
                // Leaves the loop at the ready event, so events queued behind it stay in the inbox
                // for WaitForRows in the next update.
                break;
            }
        }
        UpdateVisual();
        break;
    }
    case kPmResultClosing: StepClosing(); break;
    case kPmResultAnswer: TakeAnswer(); break;
    default: break;
    }
}

void CPlayerMatchSearchResultProcess::WaitForRows() {
    const PadState pad = ReadPad();
    bool renewed = false;
    int32_t kind = 0;
    while (g_PlayerMatchSearchResultSwitch.MenuIn().Pop(&kind, nullptr)) {
        if (kind == kPmOwnerRenew) {
            StartRenewing();
            renewed = true;
        }
    }
    // Tested after the inbox, so a cancel in the same frame as a renewal wins: BeginClose replaces
    // the renewing state.
    if (PadState_CheckCancel(pad, kPadTestPressed)) {
        pendingResult = kPmResultCancelled;
        PlayCue(kCancelCue);
        BeginClose();
        return;
    }
    if (NewSearchPressed(pad)) Send(kPmListNewSearch, 0);
    // Without the renewed test, rows still in the table could be copied at once and the renewing
    // state overwritten in the same frame.
    if (!renewed && g_NetRoomRowTable.count > 0) {
        CopyRows();
        cursor = top = 0;
        // An intro that is already under way is not started again.
        if (visual.phase != kNetSearchResultIntro) visual.StartIntro();
        state = kPmResultRowsAppearing;
    }
    UpdateVisual();
}

// Wrapping needs a fresh press; a held direction stops at the end. With 10 rows and six shown,
// holding down stops at cursor 9 and top 4, and a new press there goes to 0. Needs at least one
// row: with none, last is -1 and an upward press would store it in cursor.
bool CPlayerMatchSearchResultProcess::MoveCursor(int32_t step, bool firstPress) {
    const int32_t last = rowCount - 1;
    if (step > 0) {
        if (cursor >= last) {
            if (!firstPress) {
                cursor = last;
                top = LastTop();
                return false;
            }
            cursor = top = 0;
            return true;
        }
        ++cursor;
        // The window follows when the cursor leaves its last slot: with six rows shown and top 0,
        // moving from 5 to 6 makes top 1.
        if (cursor >= top + kNetSearchResultRows) ++top;
        return false;
    }
    if (cursor <= 0) {
        if (!firstPress) {
            cursor = 0;
            return false;
        }
        cursor = last;
        top = LastTop();
        return true;
    }
    --cursor;
    if (cursor < top) top = std::max(top - 1, 0);
    return false;
}

void CPlayerMatchSearchResultProcess::HandleInput() {
    CopyRows();
    const PadState pad = ReadPad();
    int32_t kind = 0;
    bool renewed = false;
    while (g_PlayerMatchSearchResultSwitch.MenuIn().Pop(&kind, nullptr)) {
        // The inbox is emptied even after a renewal, but the list is reset and its cue played just
        // once a frame.
        if (kind == kPmOwnerRenew && !renewed) {
            StartRenewing();
            renewed = true;
        }
    }
    // Leaves before the code below can act on the emptied list or replace the renewing state.
    if (renewed) {
        UpdateVisual();
        return;
    }
    // The rows may have become fewer since the last frame.
    cursor = std::clamp(cursor, 0, std::max(rowCount - 1, 0));
    // LastTop shrinks with the rows: with six shown, going from 12 rows to 8 lowers it from 6 to
    // 2.
    top = std::clamp(top, 0, LastTop());
    // Taken after the clamp, so a window moved by a shrinking list is not mistaken for a wrap.
    const int32_t oldTop = top;
    if (rowCount > 0) {
        const uint8_t dir = pad.dir.dir;
        if (dir == kDown || dir == kUp) {
            ++repeatCounter;
            const bool firstPress = repeatCounter == 1;
            // Moves on frame 1 of a held direction, then on frames 24, 28, 32 and so on; frame 20
            // fails because the count must exceed the delay.
            if (firstPress || (repeatCounter > kRepeatDelay && repeatCounter % kRepeatInterval == 0)) {
                const int32_t oldCursor = cursor;
                MoveCursor(dir == kDown ? 1 : -1, firstPress);
                // Sent for each accepted step, even if the cursor could not move; the cue below
                // needs a real change.
                Send(kPmListCursor, cursor);
                if (cursor != oldCursor) PlayCue(kMoveCue);
            }
        } else {
            repeatCounter = 0;
        }
    }
    visual.Scroll(top);
    const int32_t lastTop = LastTop();
    // A top that jumps from one end to the other means a wrap. MoveCursor has already set cursor
    // and top to the far end, so the run state finds them in place and returns to input in the
    // next update. Lists that fit the window have a lastTop of 0 and skip this.
    if (lastTop > 0 && oldTop != top && ((oldTop == 0 && top == lastTop) || (oldTop == lastTop && top == 0))) {
        state = top == 0 ? kPmResultRunToFirst : kPmResultRunToLast;
    } else if (rowCount > 0 && PadState_CheckDecide(pad, kPadTestPressed) &&
               rows[size_t(cursor)].Choosable()) {
        PlayCue(kDecideCue);
        // Sends the room's search-result index instead of the cursor, as a row's place in the list
        // need not equal it.
        Send(kPmListDecided, rows[size_t(cursor)].resultIndex);
        state = kPmResultAnswer;
    } else if (PadState_CheckCancel(pad, kPadTestPressed)) {
        pendingResult = kPmResultCancelled;
        PlayCue(kCancelCue);
        BeginClose();
    } else if (NewSearchPressed(pad)) {
        Send(kPmListNewSearch, 0);
    }
    UpdateVisual();
}

// Goes up by at most eight rows a frame, so from 20 the cursor passes 12 and 4 to reach 0. The
// inbox is not read during a run; events wait there for the input state.
void CPlayerMatchSearchResultProcess::RunToFirst() {
    cursor = std::max(cursor - kRunRows, 0);
    if (cursor < top) top = cursor;
    if (cursor == 0 && top == 0) state = kPmResultInput;
    visual.Scroll(top);
    UpdateVisual();
}

void CPlayerMatchSearchResultProcess::RunToLast() {
    const int32_t last = std::max(rowCount - 1, 0);
    cursor = std::min(cursor + kRunRows, last);
    // Puts the cursor on the window's last slot. With 20 rows and six shown, a run from 0 gives
    // cursors 8, 16 and 19 with tops 3, 11 and 14, the last being LastTop.
    if (cursor >= top + kNetSearchResultRows) top = cursor - kNetSearchResultRows + 1;
    if (cursor == last && top == LastTop()) state = kPmResultInput;
    visual.Scroll(top);
    UpdateVisual();
}

void CPlayerMatchSearchResultProcess::TakeAnswer() {
    int32_t kind = 0;
    // Stops at the first answer, so later events are left for the next state. Other kinds taken
    // out before it are dropped.
    while (state == kPmResultAnswer && g_PlayerMatchSearchResultSwitch.MenuIn().Pop(&kind, nullptr)) {
        if (kind == kPmOwnerConfirmed) {
            pendingResult = kPmResultChosen;
            BeginClose();
        } else if (kind == kPmOwnerRefused) {
            pendingResult = kPmResultNone;
            state = kPmResultInput;
        }
    }
    UpdateVisual();
}

// Set pendingResult before calling: StepClosing picks the closing event and the published result
// from it.
void CPlayerMatchSearchResultProcess::BeginClose() {
    visual.Close();
    NetHeaderAnim::Instance().LatchPendingShown();
    state = kPmResultClosing;
}

void CPlayerMatchSearchResultProcess::StepClosing() {
    UpdateVisual();
    // The event and the result wait until the visual has closed. A pending result of none finishes
    // without a closing event.
    if (visual.state != kNetSearchResultClosed) return;
    if (pendingResult == kPmResultChosen) Send(kPmListClosedChosen, 0);
    else if (pendingResult == kPmResultCancelled) Send(kPmListClosedCancelled, 0);
    result = pendingResult;
    state = kPmResultFinished;
}

void CPlayerMatchSearchResultProcess::FillRoomInfo() {
    // With no rows the record keeps the last room's details.
    if (rowCount > 0) NetRoomSearchRow_FillInfo(rows[size_t(cursor)], room);
}

void CPlayerMatchSearchResultProcess::UpdateVisual() {
    // Filled before the visual's step, so that it works with the room now under the cursor.
    FillRoomInfo();
    visual.Update(room);
}

void CPlayerMatchSearchResultProcess::Draw() {
    visual.DrawCaption();
    if (rowCount <= 0) return;
    for (int32_t slot = 0; slot < kNetSearchResultRows; ++slot) {
        // A slot is a place on the screen, an index a place in the list: with top 3, slot 2 shows
        // row 5.
        const int32_t index = top + slot;
        if (index >= rowCount) break;
        visual.DrawRoomRow(slot, index, &rows[size_t(index)], index == cursor);
    }
    FillRoomInfo();
    visual.DrawRoomInfo(room);
    visual.DrawScrollBar(top, rowCount);
}
