/*
 * Lets the player choose the info item shown on one row of the card; CardInfoRow, set elsewhere,
 * says which row. Load gathers the named items, Finish builds the animations, and Update hands
 * each frame either to an open dialog or to HandleInput, which calls Move and Decide. The
 * highlighted item is shown_[firstShown_ + row_]: firstShown_ is the top of a 13-row window and
 * row_ the cursor inside it, so the two must change together. Decide writes the choice to the save
 * profile and the local record, while Draw borrows the record for a moment to preview it.
 */
#include "playercard/customize/info_chooser.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gfx/draw_list.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "playercard/card/info_rows.h"
#include "playercard/customize/card_menus.h"
#include "playercard/customize/customize_layout.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kPageRows = 13;
constexpr int32_t kRowLayer = 32;
constexpr int32_t kRowCursorX = 950, kRowCursorTop = 240, kRowCursorLayer = 19;
constexpr int32_t kFrameTop = 134, kFrameBottom = 686;
constexpr int32_t kBalanceLayer = 30, kHeaderLayer = 31, kHeaderY = 116, kHeaderHeight = 64, kHeaderSourceY = 880;
constexpr int32_t kTitlePlateChosen = 1;
// Rows of the scene's text table.
enum ChooserText : int32_t {
    kTextResetSecond = 9,
    kTextTitle = 11,
    kTextEmpty = 14,
    kTextResetFirst = 45,
    kTextResetLast = 46,
};

uint32_t InfoRowItem(int32_t row) {
    // The rows are words of 4 bytes one after another, so row 2 is 8 bytes past the start of the
    // items.
    return PlayerResult_Word(PlayerResult_GetLocalRecord(), prb::kInfoItems + 4 * size_t(row));
}

void SetInfoRowItem(int32_t row, int32_t item) {
    PlayerResult_SetWord(PlayerResult_GetLocalRecord(), prb::kInfoItems + 4 * size_t(row), uint32_t(item));
}
}  // namespace

// shownCount_ starts at 13 because Finish makes 13 visible row boards; Draw then touches them only
// when the list fills a different number.
CCustomizeInfoChooser::CCustomizeInfoChooser() : shownCount_(kPageRows) {
    PadRepeat_Set(0, 20, 1);
    PadRepeat_Set(1, 60, 4);
    PadRepeat_Set(2, 0, 2);
}

CCustomizeInfoChooser::~CCustomizeInfoChooser() { PadRepeat_InitAll(); }

void CCustomizeInfoChooser::Load() {
    for (int32_t kind = 0; kind < PlayerInfoItems_Count(); ++kind) {
        const char* name = PlayerInfoItem_Name(kind);
        // Items without a name are left out, so a position in the list is not the item's number;
        // the number is what the list holds.
        if (name && *name) items_.push_back(kind);
    }
    shown_ = items_;
    if (rowFile_.Load(kCardTextsMenuPath)) rowTexts_ = CustomizeEntryTexts_Read(rowFile_.cells);
    // Both cards preview the rows' labels: the one with the item under the
    // cursor and the one as the rows stand.
    CustomizeMenu_FillBoard(board_);
    board_.layoutKind = kBoardLabelLayout;
    board_.IsReady(false);
    CustomizeMenu_FillBoard(current_, kCustomizeNoPart, 0, false);
    current_.layoutKind = kBoardLabelLayout;
    current_.IsReady(false);
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    loaded.store(1, std::memory_order_release);
}

void CCustomizeInfoChooser::Finish() {
    screen_.Adopt();
    cursors_.Adopt();
    CustomizeAnim_Still(screen_, "Customize_BG", "cus_bg000", 11);
    CustomizeAnim_Still(screen_, "CustomizeMenu_IP", "cus_ip000", 12);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Header", "cus_listbg200", 13);
    CustomizeAnim_Still(screen_, "CustomizeMenu_BoardSitaji", "cus_preview_001", 14);
    CustomizeAnim_Loop(screen_, "Cursor_Title", "cursor_title%03d", 0, 4, 20, 15);
    CustomizeAnim_Loop(screen_, "CustomizeText_Cursor", "cus_pinfo_%03d", 0, 4, 15, 16);
    CustomizeAnim_Show(CustomizeAnim_Loop(screen_, "Cursor_Frash", "cursor_title%03d", 100, 4, 20, 15), false);
    CustomizeAnim_Show(CustomizeAnim_Still(screen_, "Need_CP", "customize_win10", 18), false);
    for (int32_t r = 0; r < kPageRows; ++r) {
        char name[24];
        std::snprintf(name, sizeof name, "Back_Board_%d", r);
        CustomizeAnim_Still(cursors_, name, "Rcursor592_na_000", 28, kCustomizeBoardX, kCustomizeBoardTop + kCustomizeRowStep * r);
    }
    CustomizeAnim_Loop(cursors_, "LEFT_CURSOR", "Rcursor592_ac_%03d", 100, 4, 45, 29, kCustomizeBoardX, kCustomizeBoardTop);
}

// Moves the highlight by step and shifts the window only as far as needed. The list must not be
// empty. When it is shorter than a page, passing either end goes round, whether the press is fresh
// or held.
void CCustomizeInfoChooser::Move(int32_t step, bool fresh) {
    const int32_t n = int32_t(shown_.size());
    const int32_t at = firstShown_ + row_;
    int32_t to = at + step;
    if (n < kPageRows) {
        to = to < 0 ? n - 1 : to >= n ? 0 : to;
        firstShown_ = 0;
        row_ = to;
    } else {
        // A fresh press past an end goes round; a held one stops there.
        if (to < 0) to = fresh && at == 0 && (step == -1 || step == -kCustomizePageStep) ? n - 1 : 0;
        // Going round needs the cursor to be on the last item already. With 40 items, a page step
        // that overshoots from 35 stops at 39, and a fresh press from there goes to 0.
        if (to >= n) to = fresh && at == n - 1 ? 0 : n - 1;
        // With the window at 0 and the cursor on its last row, a step to 13 moves the window to 1
        // and leaves row_ at 12.
        if (to < firstShown_)
            firstShown_ = to;
        else if (to > firstShown_ + kPageRows - 1)
            firstShown_ = to - (kPageRows - 1);
        row_ = to - firstShown_;
    }
    if (firstShown_ + row_ != at) Customize_Cue(kCustomizeCueMove);
}

int32_t CCustomizeInfoChooser::Decide() {
    const int32_t item = shown_[size_t(firstShown_ + row_)];
    // An item already on another row is refused with the back cue. Item 0 may stand on several
    // rows, and the edited row is left out, so choosing its present item again is accepted.
    for (int32_t row = 0; row < kBoardRows; ++row)
        if (item != 0 && row != CardInfoRow && int32_t(InfoRowItem(row)) == item) {
            Customize_Cue(kCustomizeCueBack);
            return kCustomizeStay;
        }
    const int32_t row = std::clamp(CardInfoRow, 0, kBoardRows - 1);
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    SaveProfile_SetInfoRow(row, item);
    SetInfoRowItem(row, item);
    // The row's values belonged to the item it held before, so they are cleared along with the
    // change, ahead of the call that announces it.
    local.infoRows[row] = PlayerInfoRowValues{};
    PlayerResult_Changed(local);
    Customize_Cue(kCustomizeCueDecide);
    return kCustomizeCardTexts;
}

int32_t CCustomizeInfoChooser::HandleInput() {
    PadState view;
    PadState_GetAnyPad(view);
    const auto pressed = [&view](int32_t button) { return (view.buttons[button] & kPadPressed) != 0; };
    if (pressed(kCustomizeButtonOwnedOnly)) {
        shown_ = items_;
        row_ = firstShown_ = 0;
        Customize_Cue(kCustomizeCueMove);
    }
    if (!shown_.empty()) {
        const uint8_t dir = view.dir.newDir;
        // Down and up step one item, left and right a whole page.
        const int32_t step = dir == 2 ? 1 : dir == 8 ? -1 : dir == 4 ? -kCustomizePageStep : dir == 6 ? kCustomizePageStep : 0;
        if (step) Move(step, view.dir.oldDir != kPadDirUnchanged);
    }
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        // Comes after the move, so a decide pressed together with a direction takes the item the
        // cursor has just reached.
        if (!shown_.empty()) return Decide();
    } else if (PadState_CheckCancel(view, kPadTestPressed)) {
        Customize_Cue(kCustomizeCueBack);
        return kCustomizeCardTexts;
    }
    if (pressed(kCustomizeButtonStart) && !(view.buttons[kCustomizeButtonBuyAll] & kPadHeld)) {
        const std::string first = std::string(CustomizeTextOrEmpty(kTextResetFirst)) + CustomizeTextOrEmpty(kTextTitle) +
                                  CustomizeTextOrEmpty(kTextResetLast);
        CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {first.c_str(), CustomizeText(kTextResetSecond)});
        // Marks the open dialog as the reset question, so that Update knows what its answer is
        // for.
        resetAsked_ = true;
    }
    return kCustomizeStay;
}

int32_t CCustomizeInfoChooser::Update() {
    int32_t result = kCustomizeStay;
    if (CustomizeMenu_DialogOpen()) {
        // The dialog's step stands first in the condition, so it runs in each frame whether or not
        // a reset was asked.
        if (CustomizeMenu_StepDialog() && resetAsked_) {
            resetAsked_ = false;
            if (CustomizeMenu_Dialog().result == kDlgResultAccepted) {
                PlayerResultRecord& local = PlayerResult_GetLocalRecord();
                PlayerResult_SetTitle(local, "");
                // The title is cleared in both places, the record above and the profile's words
                // here, so that the two agree.
                for (int32_t slot = 0; slot < kSaveTitleWords; ++slot) SaveProfile_SetTitleWord(slot, "");
                if (PlayerResult_Word(local, prb::kTitlePlate) == kTitlePlateChosen) {
                    PlayerResult_SetWord(local, prb::kTitlePlate, 0);
                    PlayerResult_SetCardPart(local, kBoardTableChara, 0);
                }
                PlayerResult_Changed(local);
                result = kCustomizeTop;
            }
        }
    } else {
        result = HandleInput();
    }
    screen_.anims.Update();
    cursors_.anims.Update();
    // Placed by the row inside the window, not by the position in the list, since the boards stay
    // put while the names scroll.
    CustomizeAnim_Place(cursors_.anims.GetAnime("LEFT_CURSOR"), kCustomizeBoardX, kCustomizeBoardTop + kCustomizeRowStep * row_);
    return result;
}

void CCustomizeInfoChooser::Draw(uint32_t colour, int32_t layer) {
    const int32_t editing = std::clamp(CardInfoRow, 0, kBoardRows - 1);
    // The upper card shows the highlighted item on the row being chosen.
    const uint32_t stored = InfoRowItem(editing);
    if (!shown_.empty()) SetInfoRowItem(editing, shown_[size_t(firstShown_ + row_)]);
    CustomizeMenu_DrawBoard(board_, kCustomizeCardX, kCustomizeCardY, kCustomizeListCardLayer);
    // Put back before the second card is drawn, so that card shows the row as it stands. A return
    // between the two writes would leave the highlighted item in the record.
    SetInfoRowItem(editing, int32_t(stored));
    CustomizeMenu_DrawBoard(current_, kCustomizeCardX, kCustomizeCurrentY, kCustomizeListCardLayer);
    if (CPaniData_Anime* cursor = screen_.anims.GetAnime("CustomizeText_Cursor")) {
        CustomizeAnim_Place(cursor, kRowCursorX, kRowCursorTop + kInfoRowSpacing * editing);
        cursor->priority = kRowCursorLayer;
    }
    CustomizeMenu_DrawListFrame(CustomizeMenu_NavigationTexture(), colour, 0, kFrameTop, kScreenWidth, kFrameBottom,
                                layer);
    const int32_t count = int32_t(shown_.size());
    // The boards are looked up by the names Finish gave them, and only when the count changes;
    // with 5 items, boards 0 to 4 stay visible.
    if (std::min(count, kPageRows) != shownCount_) {
        shownCount_ = std::min(count, kPageRows);
        for (int32_t r = 0; r < kPageRows; ++r) {
            char name[24];
            std::snprintf(name, sizeof name, "Back_Board_%d", r);
            CustomizeAnim_Show(cursors_.anims.GetAnime(name), r < shownCount_);
        }
    }
    screen_.anims.Draw();
    cursors_.anims.Draw();
    CustomizeMenu_DrawBalance(colour, kBalanceLayer);
    if (const DxTexHandle navigation = CustomizeMenu_NavigationTexture()) {
        struct Piece {
            int32_t x, width, sourceX;
        };
        // The three pieces join without a gap: 772 + 160 = 932 and 932 + 320 = 1252.
        for (const Piece& piece : {Piece{772, 160, 512}, Piece{932, 320, 672}, Piece{1252, 160, 864}})
            DrawList_AddTexRect(nullptr, navigation, piece.x, kHeaderY, piece.width, kHeaderHeight, piece.sourceX,
                                kHeaderSourceY, piece.width, kHeaderHeight, colour, 0, kHeaderLayer, 1);
    }
    // The title is drawn only if the text file supplied a label for this row.
    if (editing < rowTexts_.count)
        CustomizeMenu_DrawText(kCustomizeTitleX, kCustomizeTitleY, rowTexts_.label[size_t(editing)], colour, kRowLayer,
                               CustomizeAlign::Centre);
    for (int32_t r = 0; r < kPageRows && firstShown_ + r < count; ++r)
        CustomizeMenu_DrawText(kCustomizeRowX, kCustomizeRowTop + kCustomizeRowStep * r, PlayerInfoItem_Name(shown_[size_t(firstShown_ + r)]),
                               colour, kRowLayer);
    if (count == 0)
        CustomizeMenu_DrawText(kCustomizeEmptyX, kCustomizeEmptyY, CustomizeText(kTextEmpty), colour, kRowLayer, CustomizeAlign::Centre);
    ++frames_;
    // The bar is measured in items here, and is left out when everything fits on one page.
    if (count > kPageRows)
        SysWin_DrawScrollBar(kCustomizeBarX, kCustomizeBarY, firstShown_, kPageRows, count, 0, kCustomizeBarHeight, 255, frames_, kRowLayer);
    if (CustomizeMenu_DialogOpen()) {
        CustomizeMenu_Dialog().Draw(kCustomizeGuideLayer);
        // An open dialog takes the place of the key guide.
        return;
    }
    CustomizeMenu_DrawKeyGuide(colour, kCustomizeGuideLayer);
}
