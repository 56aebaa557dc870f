/*
 * Runs a pop-up in which the player scrolls through the music list, hears a piece and keeps it.
 * Open fills the members and starts the fade; Update then steps two linked machines once a frame,
 * state for what the window is doing and frameState for how far the frame has faded. Choose turns
 * the pad into a selection, a stop or a close, and PlaySelection moves to the loading state, which
 * polls until the piece is ready. The choice is stored last, when the window has closed.
 */
#include "online/dialogs/music_select_window.h"

#include <algorithm>

#include "boot/global_resources.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "gfx/draw_list.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/res/frame_drawers.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "online/ui/net_font.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

NetSelectWindow g_NetSelectWindow;

namespace {
constexpr int32_t kLayerOpen = 500;
constexpr int32_t kFrameHeight = 176;
// An eighth a frame: a fade takes 8 calls of StepFrame, and as 0.125 is exact in binary the sum
// lands on 1.0 or 0.0 without rounding.
constexpr float kOpacityStep = 0.125f;
constexpr int32_t kCancelSound = 143;
constexpr uint32_t kChangedColour = 0xFF64FFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The stop button is pad button 0, the back button pad button 8.
constexpr int32_t kStopButton = 0;
constexpr int32_t kBackButton = 8;
constexpr int32_t kTitleRow = 0;
constexpr int32_t kLabelRow = 1;
constexpr int32_t kGuideRow = 2;
constexpr int32_t kOwners = 2;

int32_t ListCount() { return int32_t(g_NetBgmList.entries.size()); }

bool InList(int32_t index) { return index >= 0 && index < ListCount(); }

int32_t Alpha(float opacity) { return int32_t(std::clamp(opacity, 0.0f, 1.0f) * 255.0f); }

uint32_t WithAlpha(uint32_t colour, int32_t alpha) { return (colour & 0x00FFFFFFu) | (uint32_t(alpha) << 24); }
}  // namespace

void NetSelectWindow::Reset() { *this = NetSelectWindow{}; }

// The texts are cleared first, so a file that fails to load leaves them empty instead of showing
// the last owner's guide. The owner must already be set: owner 1 reads row 3, and one outside 0
// and 1 gets no guide.
void NetSelectWindow::ReadTexts() {
    FileText file;
    title.clear();
    label.clear();
    guide.clear();
    if (!file.Load(kNetMusicWindowFile)) return;
    CsvCellTable cells(file.Data(), file.Size());
    const auto cell = [&](int32_t row) {
        const char* text = cells.GetCell(0, uint32_t(row));
        return std::string(text ? text : "");
    };
    title = cell(kTitleRow);
    label = cell(kLabelRow);
    if (owner >= 0 && owner < kOwners) guide = cell(kGuideRow + owner);
}

void NetSelectWindow::Open(int32_t withOwner) {
    if (frameState != kNetMusicFrameClosed) return;
    const int32_t index = NetMusic_GetChoicePosition();
    openIndex = InList(index) ? index : 0;
    // One row shows: the list scrolls under it.
    cursor.Reset(kNetCursorHorizontal);
    cursor.SetRow(0);
    cursor.top = openIndex;
    changed = false;
    closeRequested = false;
    closeAfterLoad = false;
    // Stays -1 until a piece is decided in this opening; the stop button does nothing before then.
    slot = -1;
    owner = withOwner;
    ReadTexts();
    opacity = 0.0f;
    frameState = kNetMusicFrameOpening;
    frames = 0;
    state = kNetMusicWindowOpening;
}

void NetSelectWindow::RequestClose() {
    if (frameState != kNetMusicFrameClosed) closeRequested = true;
}

void NetSelectWindow::StoreChoice() { NetMusic_StoreChoice(); }

void NetSelectWindow::StepFrame() {
    ++frames;
    if (frameState == kNetMusicFrameOpening) {
        opacity = std::min(1.0f, opacity + kOpacityStep);
        if (opacity >= 1.0f) frameState = kNetMusicFrameOpen;
    } else if (frameState == kNetMusicFrameClosing) {
        opacity = std::max(0.0f, opacity - kOpacityStep);
        if (opacity <= 0.0f) frameState = kNetMusicFrameClosed;
    }
}

void NetSelectWindow::StartClosing() {
    if (frameState != kNetMusicFrameClosed) {
        frameState = kNetMusicFrameClosing;
        opacity = 1.0f;
    }
    state = kNetMusicWindowClosing;
}

void NetSelectWindow::PlaySelection(int32_t row, int32_t index, bool closeAfter) {
    state = kNetMusicWindowLoading;
    slot = row;
    closeAfterLoad = closeAfter;
    NetMusic_SelectEntry(row, index);
}

// After a stop, the piece the window opened on is played and closeAfterLoad closes the window once
// it has loaded: opened on 4, decided 7, stopped, cancelled gives 4 again. With 7 still playing
// slot is 0, so the window closes at once and keeps 7.
void NetSelectWindow::Cancel() {
    const bool stopped = slot == -1;
    if (changed && (stopped || (slot != 0 && g_NetMenuBgm.choice != 0))) {
        if (InList(cursor.top + cursor.row)) PlaySelection(0, openIndex, true);
        g_NetMenuBgm.randomSlot = -1;
        return;
    }
    StartClosing();
}

// One action a frame, tried in the order decide, cancel, back, stop, close request. The cursor
// moves before the index is taken, so a decision on the same frame gets the entry moved to. A
// close request passed over by an earlier return stays set and is met on a later frame.
void NetSelectWindow::Choose() {
    StepFrame();
    cursor.Update(1, ListCount());
    PadState view;
    NetMenuInput_ReadLocked(view);
    const int32_t index = cursor.top + cursor.row;
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        if (InList(index)) {
            PlaySelection(0, index, false);
            changed = true;
        }
        return;
    }
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        Cancel();
        SoundEffect_GetManager().Play(kNormalSeListName, kCancelSound);
        return;
    }
    if (view.buttons[kBackButton] & kPadPressed) {
        if (owner == 0) SoundEffect_GetManager().Play(kNormalSeListName, kCancelSound);
        Cancel();
        return;
    }
    if ((view.buttons[kStopButton] & kPadPressed) && slot != -1 &&
        (slot != 0 || g_NetMenuBgm.choice != kNetBgmSilence)) {
        NetMusic_StopMenuMusic();
        slot = -1;
        changed = true;
        return;
    }
    if (closeRequested) StartClosing();
}

void NetSelectWindow::Update() {
    switch (state) {
    case kNetMusicWindowOpening:
        StepFrame();
        if (frameState == kNetMusicFrameOpen) state = kNetMusicWindowChoosing;
        return;
    case kNetMusicWindowChoosing: return Choose();
    // StepFrame is not called in this state, so the frame counter and with it the cursor's pulse
    // stand still until choosing resumes.
    case kNetMusicWindowLoading:
        g_NowLoading.Update();
        if (!closeRequested && NetMusic_PollChange()) return;
        // A close request ends the wait; the window goes on polling the
        // change while it closes, so the piece still starts.
        if (closeAfterLoad || closeRequested) return StartClosing();
        state = kNetMusicWindowChoosing;
        return;
    case kNetMusicWindowClosing: {
        // Polled on each closing frame, ahead of the early return, so a change still under way is
        // carried to its end. Both the fade and the change must be over before the choice is
        // stored.
        const bool loading = NetMusic_PollChange();
        StepFrame();
        if (frameState != kNetMusicFrameClosed || loading) return;
        StoreChoice();
        state = kNetMusicWindowClosed;
        return;
    }
    default: return;
    }
}

void NetSelectWindow::Draw() const {
    if (frameState == kNetMusicFrameClosed) return;
    const int32_t alpha = Alpha(opacity);
    const int32_t layer = kLayerOpen;
    NetMenu_DrawDialogFrame(kFrameHeight, alpha, layer, false);
    const int32_t top = 360 - kFrameHeight / 2;
    NetFont_SetColour(WithAlpha(kWhite, alpha));
    NetFont_DrawTextCentred(640, top + 20, title.c_str(), layer + 3);
    if (frameState == kNetMusicFrameOpen) {
        if (state == kNetMusicWindowLoading) g_NowLoading.Draw();
        const int32_t rowY = top + 58;
        NetFont_DrawTaggedText(283, rowY, label.c_str(), layer + 3);
        const int32_t index = cursor.top + cursor.row;
        const char* name = NetMusic_GetEntryName(index);
        const int32_t width = NetFont_MeasureText(name);
        NetFont_SetColour(index == openIndex ? kWhite : kChangedColour);
        NetFont_DrawTextCentred(773, rowY, name, layer + 3);
        NetFont_SetColour(kWhite);
        // The name is centred on 773 and each arrow stands 16 pixels off its edge: a width of 200
        // spans 673 to 873, with the arrows ending at 657 and starting at 889.
        NetFont_DrawTextRight(765 - width / 2 - 8, rowY, "<", layer + 3);
        NetFont_DrawTaggedText(781 + width / 2 + 8, rowY, ">", layer + 3);
        // The cursor: the row's bar, pulsing.
        const int32_t pulse = 96 + (frames % 40 < 20 ? frames % 20 : 20 - frames % 20) * 4;
        // The pulse runs over 40 frames: frame 0 gives an alpha of 96, frame 19 gives 172, frame
        // 20 the peak of 176 and frame 39 gives 100.
        DrawList_AddSolidRect(nullptr, 260, rowY - 6, 760, 40, WithAlpha(0x4090FF, pulse), layer + 2, 1);
        NetFont_DrawTextCentred(640, top + 116, guide.c_str(), layer + 3);
    }
    NetFont_SetColour(kWhite);
}
