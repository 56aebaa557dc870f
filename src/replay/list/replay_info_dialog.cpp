/*
 * Shows one replay's details in a window and lets the player pick a row or back out. Open resets
 * everything and starts the opening; Update, called once a frame, moves the state through opening,
 * input and closing to closed, and Draw shows the window in the first three. A decision is kept in
 * the pending fields and copied to the choice fields only when the closing is over, so callers
 * read it once Update returns 0. The replay header is borrowed, not copied, and must outlive the
 * dialog's use of it.
 */
#include "replay/list/replay_info_dialog.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "battle/records/chara_table.h"
#include "files/byte_order.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "replay/replay_slots.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "sound/sound_effect_manager.h"

namespace {
// Counts the second row even when it is hidden, so row numbers mean the same in every mode.
constexpr int32_t kInfoRows = 3;
constexpr float kInfoAlphaStep = 0.1f;
constexpr int32_t kInfoCentreX = 640, kInfoCentreY = 360;
constexpr int32_t kInfoWidth = 1280;
constexpr int32_t kInfoRowHeight = 40;
constexpr uint32_t kInfoWhite = 0xFFFFFFFFu;
// The result caption slides from the right edge to rest 40 pixels from it,
// on the window's bottom band.
constexpr int32_t kInfoCaptionFrom = 1280, kInfoCaptionMargin = 40, kInfoCaptionFrames = 10;
// The sides: each picture's inner edge beside the mark between them, the
// names outside the pictures, the win mark above the winner's picture.
constexpr int32_t kInfoPictureSize = 96;
// Both edges lie 62 pixels from the centre at 640, which leaves the room between them for the
// versus text.
constexpr int32_t kInfoPictureInner[2] = {578, 702};
constexpr int32_t kInfoNameGap = 10;
constexpr int32_t kInfoPlayersBlock = 112;
// The window's bands above and below its middle (the pause style's), and
// the room the date takes with and without the line under it.
constexpr int32_t kInfoTopBand = 64, kInfoBottomBand = 74;
constexpr int32_t kInfoLineGap = 26;
// The two-line block is the one-line block plus the line gap: 34 + 26 = 60.
constexpr int32_t kInfoTopBlockTwoLines = 60, kInfoTopBlockOneLine = 34;
// The key guide: move, decide, back, and the winner marks.
constexpr int32_t kInfoWordSelect = 9;
constexpr int32_t kInfoWordBack = 5;
enum InfoSound : int32_t { kInfoSeCancel = 143, kInfoSeMove = 150, kInfoSeToggle = 151, kInfoSeDecide = 156 };

// A mode's window height: room for the player cards of the online uses
// (0-2), for the pictures alone in modes 3 and 4.
int32_t HeightOf(int32_t mode) {
    if (mode == 0) return 542;
    if (mode == 3 || mode == 4) return 390;
    return 496;
}

void PlaySound(int32_t number) { SoundEffect_GetManager().Play("normal_se", number); }

// The clamp matters while closing, when alpha can drop below 0 before the caption is back at its
// start.
uint32_t Faded(uint32_t argb, float alpha) { return SysWin_FadeColour(argb, std::clamp(alpha, 0.0f, 1.0f)); }

// The low word comes first in the header's bytes.
uint64_t ReadU64(const uint8_t* p) { return Le_ReadU32(p) | uint64_t(Le_ReadU32(p + 4)) << 32; }
}  // namespace

CReplayInfoDialog::CReplayInfoDialog() { Reset(); }

CReplayInfoDialog::~CReplayInfoDialog() { Clear(); }

// Releases the row cursor's animations only if LoadPlayers set them up, so it can be called
// repeatedly.
void CReplayInfoDialog::Clear() {
    extra = ReplayInfoExtra();
    cursor.Reset(kNetCursorNoInput);
    if (cursorLoaded_) rowCursor_.animations.Release();
    cursorLoaded_ = false;
}

// Does not release the row cursor's animations; that is left to Clear, which Open therefore calls
// first. The texts and picture sheets are left as they were set.
void CReplayInfoDialog::Reset() {
    state = kReplayInfoIdle;
    alpha = 0.0f;
    choiceFirst = pendingFirst = choiceSecond = pendingSecond = 0;
    header = nullptr;
    cursor.Reset(kNetCursorNoInput);
    showWinner = open = allowSecond = 0;
    mode = kReplayInfoSave;
    extra = ReplayInfoExtra();
    caption_.Reset();
    captionShown_ = false;
}

void CReplayInfoDialog::Open(const uint8_t* replayHeader, int32_t openMode, bool second,
                             const ReplayInfoExtra* record) {
    Clear();
    Reset();
    mode = openMode;
    allowSecond = second ? 1 : 0;
    header = replayHeader;
    // Copied after Clear and Reset, since both empty extra. For the same reason, record must not
    // point at this dialog's own extra.
    if (record) extra = *record;
    LoadPlayers();
    Start();
}

// Gives the menu cursor vertical input and sets up the highlight; the flag tells Clear that there
// is something to release and DrawRows that it can draw.
void CReplayInfoDialog::LoadPlayers() {
    cursor.Reset(kNetCursorVertical);
    rowCursor_.SetType(kCursorDialog);
    cursorLoaded_ = true;
}

void CReplayInfoDialog::Start() {
    if (!captionShown_) {
        // The resting place depends on the text's width, so the header must be set by now: a
        // caption 300 pixels wide rests at 1280 - 40 - 300 = 940.
        const int32_t rest = kInfoCaptionFrom - kInfoCaptionMargin - SysWin_MeasureFont3Text(CaptionText().c_str());
        caption_.Start(kInfoCaptionFrom, rest, kInfoCaptionFrames);
        captionShown_ = true;
    }
    alpha = 0.0f;
    open = 1;
    state = kReplayInfoOpening;
}

// Opens the same replay again: header, mode, extra and the win mark's on or off state are kept,
// and only the choices are cleared.
void CReplayInfoDialog::Reopen() {
    choiceFirst = pendingFirst = choiceSecond = pendingSecond = 0;
    LoadPlayers();
    Start();
}

// Skips any remaining animation. What was pending becomes the choice here, and if nothing was
// decided both choices are 0.
void CReplayInfoDialog::CloseNow() {
    choiceFirst = pendingFirst;
    choiceSecond = pendingSecond;
    open = 0;
    state = kReplayInfoClosed;
}

// A winner value above 1 means that neither side won. CaptionText relies on this test to index its
// two winner texts only with 0 or 1.
bool CReplayInfoDialog::HasWinner() const { return header && ReplaySlot_Winner(header) <= 1; }

const std::string& CReplayInfoDialog::CaptionText() const {
    return HasWinner() ? texts.winner[ReplaySlot_Winner(header)] : texts.noWinner;
}

bool CReplayInfoDialog::SecondRowHidden() const { return mode != kReplayInfoSave || !allowSecond; }

void CReplayInfoDialog::StartClosing() {
    caption_.StartBack();
    alpha = 1.0f;
    state = kReplayInfoClosing;
}

// Handles one action per frame, in the order decide, cancel, win mark, movement, so decide wins
// when several buttons are pressed together.
void CReplayInfoDialog::HandleInput(const PadState& pad) {
    if (PadState_CheckDecide(pad, kPadTestPressed)) {
        switch (Row()) {
        case 0: pendingFirst = 1; PlaySound(kInfoSeDecide); break;
        case 1: pendingSecond = 1; PlaySound(kInfoSeDecide); break;
        // The last row is the way back: it closes like a cancel, with both pending choices at 0.
        default: pendingFirst = 0; PlaySound(kInfoSeCancel); break;
        }
        return StartClosing();
    }
    if (PadState_CheckCancel(pad, kPadTestPressed)) {
        PlaySound(kInfoSeCancel);
        pendingFirst = 0;
        return StartClosing();
    }
    if (HasWinner() && PadState_AnyInMask(pad, 1u, kPadTestPressed)) {
        showWinner ^= 1;
        PlaySound(kInfoSeToggle);
        return;
    }
    const int32_t before = Row();
    // The cursor's own sound is switched off because a move may still pass over the hidden row.
    // One sound is played at the end, and only if the row really changed.
    cursor.playSound = false;
    cursor.ReadInput(kInfoRows, kInfoRows);
    // The hidden row is passed over in the direction of the move.
    if (SecondRowHidden())
        while (Row() == 1)
            if (cursor.Skip(kInfoRows, kInfoRows)) break;
    // Keeps the row within 0-2 whatever the read and the skipping left behind.
    cursor.row = std::clamp(cursor.row, 0, kInfoRows - 1);
    if (Row() != before) PlaySound(kInfoSeMove);
}

// Returns 0 only when already closed. The frame that finishes the closing still returns 1, with
// the choices already set, and the next call returns 0.
int32_t CReplayInfoDialog::Update(const PadState& pad) {
    rowCursor_.Update();
    switch (state) {
    case kReplayInfoOpening:
        caption_.Update();
        alpha = std::min(alpha + kInfoAlphaStep, 1.0f);
        // Input waits for both the caption and the fade, so changing the length of one does not
        // let the player act before the other is done.
        if (caption_.state == kDestinationArrived && alpha >= 1.0f) state = kReplayInfoInput;
        break;
    case kReplayInfoInput: HandleInput(pad); break;
    case kReplayInfoClosing:
        caption_.Update();
        alpha -= kInfoAlphaStep;
        if (caption_.state == kDestinationBackAtStart && alpha <= 0.0f) {
            alpha = 0.0f;
            // Lets the next Start slide the caption in again; while the flag is set, Start leaves
            // the caption where it is.
            captionShown_ = false;
            CloseNow();
        }
        break;
    case kReplayInfoClosed: return 0;
    default: break;
    }
    return 1;
}

void CReplayInfoDialog::Draw(int32_t layer) const {
    if (state != kReplayInfoOpening && state != kReplayInfoInput && state != kReplayInfoClosing) return;
    const int32_t height = HeightOf(mode);
    SysWindowDesc window;
    window.x = kInfoCentreX;
    window.y = kInfoCentreY;
    window.width = kInfoWidth;
    window.height = height;
    window.openRatio = 1.0f;
    window.colour = Faded(kInfoWhite, alpha);
    window.layer = layer;
    window.title = texts.title;
    window.caption = std::string("%DPAD_V%") + SysString_Get(kInfoWordSelect) + "  %OK%" + texts.play + "  %CANCEL%" +
                     SysString_Get(kInfoWordBack);
    // The first pad button (the square mark) shows the win mark.
    if (HasWinner()) window.caption += "  %SQUARE%" + texts.winMark;
    window.DrawPauseStyle();
    // During opening and closing only the window is drawn. The header check also covers DrawTop
    // and DrawPlayers, which read the header without testing it.
    if (state != kReplayInfoInput || !header) return;
    // The contents stand centred in the window's middle.
    const int32_t topBlock = mode <= kReplayInfoOffline ? kInfoTopBlockTwoLines : kInfoTopBlockOneLine;
    const int32_t rows = SecondRowHidden() ? kInfoRows - 1 : kInfoRows;
    const int32_t contents = topBlock + kInfoPlayersBlock + rows * kInfoRowHeight;
    const int32_t middle = height - kInfoTopBand - kInfoBottomBand;
    // Spare room is split evenly, and contents too tall for the middle start at its top. At height
    // 542 the middle is 542 - 138 = 404; contents of 60 + 112 + 80 = 252 leave 152, so the top is
    // 360 - 271 + 64 + 76 = 229.
    const int32_t top = kInfoCentreY - height / 2 + kInfoTopBand + std::max(middle - contents, 0) / 2;
    DrawTop(top, layer + 1);
    // DrawPlayers returns the y below the sides, and the rows begin there.
    DrawRows(DrawPlayers(top + topBlock, layer + 1), layer);
    // Centres one text line in the bottom band of 74 pixels.
    const int32_t captionY = kInfoCentreY + height / 2 - (kInfoBottomBand + SysWin_Font3LineHeight()) / 2;
    if (captionShown_) SysWin_DrawFont3Text(caption_.value, captionY, CaptionText().c_str(), kInfoWhite, layer + 2, 0);
}

std::string CReplayInfoDialog::UploaderText() const {
    if (!header) return texts.uploader;
    const uint64_t uploader = ReadU64(header + kSlotUploaderAt);
    char name[kNetTextBuffer] = "";
    NetMenu_FormatAccountId(name, &uploader);
    // An account without a name is shown by its number in decimal, so the line is not left blank.
    if (name[0] == '\0') std::snprintf(name, sizeof name, "%" PRIu64, uploader);
    return texts.uploader + " : " + name;
}

// The date, then the uploader line (modes 0-2) or the extra text (mode 3).
void CReplayInfoDialog::DrawTop(int32_t top, int32_t layer) const {
    const ReplaySlotDate date = ReplaySlot_Date(header);
    char text[64];
    // The third date word is passed over; the day comes from words[3].
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", date.words[0], date.words[1], date.words[3],
                  date.words[4], date.words[5]);
    SysWin_DrawFont3Text(kInfoCentreX, top, text, kInfoWhite, layer, 1);
    if (mode <= kReplayInfoOnline) {
        // The uploader's name is theirs to choose: it shows as typed.
        NetFont_SetLiteralMode(true);
        SysWin_DrawFont3Text(kInfoCentreX, top + kInfoLineGap, UploaderText().c_str(), kInfoWhite, layer, 1);
        // The mode stays on until it is switched off, so it covers just this one text.
        NetFont_SetLiteralMode(false);
    } else if (mode == kReplayInfoOffline) {
        SysWin_DrawFont3Text(kInfoCentreX, top + kInfoLineGap, extra.text.c_str(), kInfoWhite, layer, 1);
    }
}

// The sides: their pictures, names and winner marks; the y below them.
int32_t CReplayInfoDialog::DrawPlayers(int32_t y, int32_t layer) const {
    const bool marks = showWinner && HasWinner();
    const uint32_t winner = ReplaySlot_Winner(header);
    // Leaves 8 pixels above and below the picture: (112 - 96) / 2.
    const int32_t pictureY = y + (kInfoPlayersBlock - kInfoPictureSize) / 2;
    const int32_t textY = pictureY + (kInfoPictureSize - SysWin_Font3LineHeight()) / 2;
    for (int32_t side = 0; side < 2; ++side) {
        const ReplayCharaPicture* picture = extra.pictures[side];
        // A side without a picture gets no name or win mark either, and the versus text depends on
        // the first side's picture.
        if (!picture) continue;
        if (side == 0) SysWin_DrawFont3Text(kInfoCentreX, textY, texts.versus.c_str(), kInfoWhite, layer, 1);
        // The pictures span 482-578 and 702-798, so the first name ends at 472 and the second
        // starts at 808.
        const int32_t left = side == 0 ? kInfoPictureInner[0] - kInfoPictureSize : kInfoPictureInner[1];
        picture->Draw(faceSheet, left, pictureY, kInfoWhite, layer, kInfoPictureSize);
        // A number from a slot names a character only when the table has it.
        const char* name = BtlCharaTbl_GetDisplayName(int32_t(ReplaySlot_Chara(header, side)));
        const int32_t nameX = side == 0 ? left - kInfoNameGap : left + kInfoPictureSize + kInfoNameGap;
        if (name) SysWin_DrawFont3Text(nameX, textY, name, kInfoWhite, layer, side == 0 ? 2 : 0);
        if (marks && winner == uint32_t(side) && iconSheet) {
            const ReplayListCell& mark = kRepListWinCell;
            // The mark is centred across the picture and straddles its top edge, half above and
            // half over it, one layer higher so that the picture does not cover it.
            DrawList_AddTexRect(nullptr, iconSheet, left + (kInfoPictureSize - mark.w) / 2, pictureY - mark.h / 2,
                                mark.w, mark.h, mark.x, mark.y, mark.w, mark.h, kInfoWhite, 0, layer + 1, 0);
        }
    }
    // The full block height is returned even if no picture was drawn, so the rows keep their
    // place.
    return y + kInfoPlayersBlock;
}

// The rows from y: a hidden row takes no room; the highlight on the current.
void CReplayInfoDialog::DrawRows(int32_t y, int32_t layer) const {
    // The first row's label depends on the mode: save in the save mode, play in the others, where
    // the second play row is hidden.
    const std::string* rows[kInfoRows] = {mode == kReplayInfoSave ? &texts.save : &texts.play, &texts.play,
                                          &texts.back};
    for (int32_t row = 0; row < kInfoRows; ++row) {
        // Skips before y advances, so the last row moves up into the gap while its number stays 2
        // and still matches the cursor.
        if (row == 1 && SecondRowHidden()) continue;
        SysWin_DrawFont3Text(kInfoCentreX, y + (kInfoRowHeight - SysWin_Font3LineHeight()) / 2, rows[row]->c_str(),
                             kInfoWhite, layer + 2, 1);
        if (row == Row() && cursorLoaded_) {
            // Update carries the place onto the animations on the next frame.
            rowCursor_.x = kInfoCentreX;
            // The highlight takes the row's middle, 20 pixels down, and is drawn one layer below
            // the row's text.
            rowCursor_.y = y + kInfoRowHeight / 2;
            rowCursor_.layer = layer + 1;
            rowCursor_.Draw();
        }
        y += kInfoRowHeight;
    }
}
