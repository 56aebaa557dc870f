/*
 * Runs the room's member list as a state machine that Update steps once per call and Draw reads.
 * Open builds the frame and waits; a show request slides the list in, and browsing then leads to a
 * member's card, the removal question or closing. Card and question both return to browsing, while
 * closing returns to the waiting state, ready to be shown again without another Open. The selected
 * row, the slide's offset and the state are shared by input and drawing. Members, cards and
 * removal are reached through services and a removal object, and most absent ones are simply
 * passed over.
 */
#include "online/screens/room/room_member_list.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_input.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kFrameAnime = "Window";
constexpr const char* kFrameFormat = "room_memlist%02d";
constexpr int32_t kFrameX = 640, kFrameY = 360;
constexpr int32_t kCloseButton = 5;
constexpr int32_t kRemoveButton = 9;
constexpr int32_t kDecideCue = 156, kCancelCue = 143, kMoveCue = 150;
// Mode kinds and the role during which the player's hands are off the list.
constexpr int32_t kBlockingModeKinds[] = {20, 21, 22, 26};
constexpr int32_t kBlockingRole = 1;
// The shade over the room while the list is open: the chat window and the
// table behind the list's frame would otherwise read through it.
constexpr int32_t kShadeAlpha = 192;
constexpr int32_t kScreenW = 1280, kScreenH = 720;
// Enough steps for any walk over nine rows, turning round included.
constexpr int32_t kSkipStepLimit = 4 * kNetRoomMemberRows;

void Cue(int32_t element) { SoundEffect_GetManager().Play(kNormalSeListName, element); }

bool Stopped(const CPosMoverBase& mover) {
    return mover.state == kPosMoverArrived || mover.state == kPosMoverDone;
}

}  // namespace

// Turns a list row into its position in the member order, which is what the card and removal calls
// take, or -1 when the row is not there. A count of 1 still searches two places: with ids {0, 3},
// row 3 gives 1.
int32_t NetRoomMemberOrder_Find(const NetRoomMemberOrder& order, int32_t row) {
    const int32_t count = order.count == 1 ? 2 : order.count;
    for (int32_t p = 0; p < count && p < kNetRoomMemberRows; ++p)
        if (order.ids[size_t(p)] != kNetRoomNoMember && order.ids[size_t(p)] == row) return p;
    return -1;
}

// Leaves showRequest and closeRequest as they are, so a request raised beforehand is still acted
// on once its state is reached.
void NetRoomMemberList::Open(CPaniData* pattern, bool allowRemoval) {
    Reset();
    if (pattern) {
        if (CPaniData_Anime* window = PaniAnime_CreateNamed(&frame_, pattern, kFrameAnime, 1))
            PaniAnime_AddNumberedFrames(kFrameFormat, window, 0, 1, 1);
        frameLoaded_ = true;
    }
    removalAllowed = allowRemoval;
    frameLayer = kFrameLayer;
    shown = false;
    slide.StartInt(kSlideFrom, 0, kSlideSteps, 1.0f);
    state = kMemberListFrame;
}

// Drops the resources and stops the slide but leaves the state and the request flags alone; Clear
// is the one that returns those to idle, and it does not touch the slide, the frame or the
// removal.
void NetRoomMemberList::Reset() {
    slide.Stop();
    frame_.Release();
    frameLoaded_ = false;
    if (removal_) removal_->Reset();
    cursor.Clear();
    for (NetCharaImage& picture : pictures_) picture.Release();
}

void NetRoomMemberList::Clear() {
    state = kMemberListIdle;
    showRequest = closeRequest = shown = removalAllowed = false;
    cursor.ReleaseRows();
    for (NetCharaImage& picture : pictures_) picture.Release();
}

void NetRoomMemberList::Update(const std::array<bool, kNetRoomMemberRows>& occupied) {
    if (frameLoaded_) frame_.Update();
    switch (state) {
    case kMemberListFrame:
        slide.Update();
        // This is the only state that takes a show request. One raised while the list is open
        // stays pending and shows the list again after it has closed.
        if (!showRequest) break;
        showRequest = false;
        shown = true;
        // The row is kept from the last showing. If it has emptied since, the first browsing step
        // moves off it.
        cursor.Open(kCursorX, CursorY(list.row));
        slide.Replay();
        state = kMemberListSlidingIn;
        break;
    case kMemberListSlidingIn:
        slide.Update();
        if (Stopped(slide)) state = kMemberListBrowsing;
        break;
    case kMemberListBrowsing: Browse(occupied); break;
    case kMemberListCard:
        cursor.Update();
        // A missing service counts as no card shown, so the list goes back to browsing instead of
        // waiting forever.
        if (!(services_.memberCardShown && services_.memberCardShown())) state = kMemberListBrowsing;
        break;
    case kMemberListRemoval:
        cursor.Update();
        // Step answers false while the question is still running. Afterwards panelClosed balances
        // the panelOpened call made in AskRemoval.
        if (removal_ && !removal_->Step()) break;
        if (removal_) removal_->Reset();
        if (services_.panelClosed) services_.panelClosed();
        state = kMemberListBrowsing;
        break;
    case kMemberListClosing:
        cursor.Update();
        slide.Update();
        // Both the cursor's closing and the slide have to finish, in whichever order; leaving
        // earlier would cut the other one short.
        if (cursor.state != kNetFloatClosed || !Stopped(slide)) break;
        shown = false;
        slide.StartInt(kSlideFrom, 0, kSlideSteps, 1.0f);
        state = kMemberListFrame;
        break;
    default: break;
    }
}

void NetRoomMemberList::StartClosing() {
    cursor.RequestClose();
    slide.PlayBack();
    state = kMemberListClosing;
}

void NetRoomMemberList::SkipEmptyRows(const std::array<bool, kNetRoomMemberRows>& occupied) {
    bool any = false;
    for (bool held : occupied) any = any || held;
    // With no row held the walk could never succeed, so the row stays where it is.
    if (!any) return;
    auto empty = [&] { return !occupied[size_t(list.row)]; };
    // Skip gets up to 36 tries (4 x 9) to reach a held row; only if the row is still empty do
    // steps of -1 follow, with 36 tries of their own. The row must already lie within the array,
    // as it indexes occupied directly.
    for (int32_t n = 0; n < kSkipStepLimit && empty(); ++n) list.Skip(kNetRoomMemberRows, kNetRoomMemberRows);
    for (int32_t n = 0; n < kSkipStepLimit && empty(); ++n) list.Step(-1, kNetRoomMemberRows, kNetRoomMemberRows);
}

void NetRoomMemberList::FollowRow() {
    if (cursor.targetX != kCursorX) cursor.MoveToX(kCursorX);
    // MoveToY lets the old row's flash play its leave frames.
    cursor.MoveToY(CursorY(list.row));
    cursor.Update();
}

bool NetRoomMemberList::InputBlocked() const {
    const int32_t kind = services_.modeKind ? services_.modeKind() : 0;
    for (int32_t blocking : kBlockingModeKinds)
        if (kind == blocking) return true;
    return services_.localRole && services_.localRole() == kBlockingRole;
}

void NetRoomMemberList::Browse(const std::array<bool, kNetRoomMemberRows>& occupied) {
    // Honoured only while browsing, so a request made during a card or question waits for it to
    // end. Unlike the player's cancel, it plays no cue.
    if (closeRequest) {
        closeRequest = false;
        StartClosing();
        return;
    }
    const int32_t oldRow = list.row;
    list.mode = kNetCursorVertical;
    // The list's own sound is off because the cue depends on where the row ends up after skipping:
    // from row 3 over empty 4 and 5 to 6 is one cue, and ending on row 3 again is none.
    list.playSound = false;
    list.Update(kNetRoomMemberRows, kNetRoomMemberRows);
    SkipEmptyRows(occupied);
    if (list.row != oldRow) Cue(kMoveCue);
    FollowRow();
    // The row and cursor have already been updated here, so a block holds back only the buttons
    // below.
    if (InputBlocked()) return;

    PadState view;
    NetMenuInput_ReadLocked(view);
    // One action per frame: decide goes before cancel or close, and removal comes last.
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        Decide();
    } else if (PadState_CheckCancel(view, kPadTestPressed) || (view.buttons[kCloseButton] & kPadPressed)) {
        StartClosing();
        Cue(kCancelCue);
    } else if ((view.buttons[kRemoveButton] & kPadPressed) && removalAllowed) {
        AskRemoval();
    }
}

void NetRoomMemberList::Decide() {
    const NetRoomMemberOrder order = services_.order ? services_.order() : NetRoomMemberOrder{};
    const int32_t position = NetRoomMemberOrder_Find(order, list.row);
    // A row the order does not hold has no card to open.
    if (position < 0) return;
    if (services_.memberWindowClosed && services_.memberWindowClosed() && services_.openMemberCard)
        services_.openMemberCard(position);
    // Entered even when no card was opened; the next update then finds none shown and returns to
    // browsing.
    state = kMemberListCard;
    Cue(kDecideCue);
}

void NetRoomMemberList::AskRemoval() {
    const NetRoomMemberOrder order = services_.order ? services_.order() : NetRoomMemberOrder{};
    const int32_t position = NetRoomMemberOrder_Find(order, list.row);
    // Nobody to name in the question.
    if (position < 0 || !removal_) return;
    removal_->Reset();
    // Activate has to come before Ask: NetRoomScreenRemoval only stores the layer here and passes
    // it on when asking.
    removal_->Activate(kRemovalLayer);
    // On the player's own row a notice takes the question's place. It is opened first, because
    // ShowSelfChoice expects the dialog to be there.
    if (order.ids[size_t(position)] == order.localId) {
        NetCommonDlg_Open(kSelfRemovalRow, kRemovalLayer, 0);
        removal_->ShowSelfChoice();
    } else {
        removal_->Ask(position);
    }
    if (services_.panelOpened) services_.panelOpened();
    state = kMemberListRemoval;
    Cue(kDecideCue);
}

void NetRoomMemberList::DrawFrame(int32_t layer) {
    if (!frameLoaded_) return;
    if (CPaniData_Anime* window = frame_.GetAnime(kFrameAnime)) {
        window->offsetX = OffsetX() + kFrameX;
        window->offsetY = kFrameY;
        window->priority = layer;
    }
    frame_.Draw();
}

void NetRoomMemberList::DrawCursor(int32_t layer) {
    cursor.layer = layer;
    cursor.Draw(OffsetX());
}

// Under the frame, darkening as the list slides in and lightening as it
// slides out.
void NetRoomMemberList::DrawShade(int32_t layer) const {
    if (!shown) return;
    // The alpha follows the slide: 0 at kSlideFrom, 96 halfway and 192 at offset 0. Multiplying
    // before dividing matters, as the integer fraction alone would be 0 until the end.
    const int32_t alpha = std::clamp(kShadeAlpha * (OffsetX() - kSlideFrom) / -kSlideFrom, 0, kShadeAlpha);
    const uint32_t colour = uint32_t(alpha) << 24;
    DrawList_AddColorRect(nullptr, 0, 0, kScreenW, kScreenH, colour, colour, colour, colour, layer, 0);
}

void NetRoomMemberList::Draw(int32_t layer) {
    // The shade lies one layer below the frame and the cursor one above, so a caller needs three
    // neighbouring layers.
    DrawShade(layer - 1);
    switch (state) {
    case kMemberListFrame: DrawFrame(layer); break;
    case kMemberListSlidingIn:
    case kMemberListBrowsing:
    case kMemberListCard:
    case kMemberListClosing:
        DrawFrame(layer);
        DrawCursor(layer + 1);
        break;
    case kMemberListRemoval:
        DrawFrame(layer);
        DrawCursor(layer + 1);
        if (removal_) removal_->Draw();
        break;
    default: break;
    }
}
