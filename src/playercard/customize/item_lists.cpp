/*
 * Runs the item list of one card part around three pieces of state: the filtered rows, a cursor
 * split into top row and line in the page, and one owned flag per item id. Update gives each frame
 * either to the open dialog or to the pad. A purchase question leaves its subject in
 * pendingPurchase_ or buyAllTotal_, and the answer is matched to it on a later frame. The flags
 * mirror the save's owned list and are caught up at the end of Update. Item tables must be loaded
 * before a list is constructed, and Finish must have built the animations that Update and Draw
 * look up by name.
 */
#include "playercard/customize/item_lists.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gfx/draw_list.h"
#include "playercard/customize/customize_layout.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "scene/button_glyph.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_window.h"
#include "systext/number_text.h"

namespace {
constexpr const char* kThumbnailPath = "grpdat/Customize/customize_thumb_icon00";
constexpr int32_t kStateRight = 612;
constexpr int32_t kTabX = 351, kTabStep = 12, kTabY = 111, kTabSize = 16;
constexpr int32_t kShoulderLeftX = 157, kShoulderRightX = 511;
constexpr int32_t kDialogLayer = 122;

// Rows of the scene's text table all four lists use.
enum ListText : int32_t {
    kTextOwned = 21,
    kTextNotEnoughPoints = 22,
    kTextBulkUnit = 42,
    kTextPriceUnit = 47,
    kTextLocked = 51,
    kTextUnlocked = 52,
    kTextOneButtonGuide = 102,
    kTextSelect = 55,
    kTextChoose = 58,
    kTextBack = 57,
    kTextOwnedOnly = 60,
    kTextBuyAll = 61,
    kTextCategory = 65,
};

// A held direction stops the cursor at the ends of a long list; a fresh
// press wraps. The four lists share the one pair.
bool g_upHeld = false;
bool g_downHeld = false;

// Table ids are parsed from text and may be negative or too large, so this test has to come before
// any index into ownedFlags_; 65531 is the last id with a place there.
bool Markable(int32_t id) { return id >= 0 && id < kCustomizeOwnedIds; }

// Read anew at each check, so an answer is judged by the balance of that moment and not by the one
// when the question opened.
uint32_t Balance() { return PlayerResult_GetIp(); }
}  // namespace

// tabs counts tab 0, which shows every category, so it is the part's category count plus one.
// tabTitleRow is the text row of tab 0's title; the titles of the other tabs follow it row by row.
struct CCustomizeItemList::Member {
    int32_t tabs;
    int32_t tabTitleRow;
    int32_t emptyRow;
    int32_t buyOneRow;
    int32_t buyAllRow;
    int32_t nothingRow;
    int32_t titleLayer;
    int32_t rowLayer;
    int32_t tabLayer;
};

// The constructor clamps part_ to 0-3, which keeps the index inside the table. The title rows run
// on without gaps: frames have 3 tabs from row 82, so panels start at 85, characters at 88 and, 5
// tabs later, plate bases at 93.
const CCustomizeItemList::Member& CCustomizeItemList::M() const {
    // Frame, panel, character, plate base (the card's part order).
    static constexpr Member kMembers[4] = {
        {3, 82, 17, 4, 24, 31, 20, 21, 24},
        {3, 85, 18, 5, 32, 33, 21, 22, 25},
        {5, 88, 19, 6, 24, 35, 21, 22, 25},
        {4, 93, 20, 7, 24, 37, 21, 22, 25},
    };
    return kMembers[part_];
}

// The tabs are worked out here and not in Load, so with an empty table at this point only tab 0
// would be enabled.
CCustomizeItemList::CCustomizeItemList(int32_t kind)
    : part_(std::clamp(kind - kCustomizeFrames, 0, 3)), ownedFlags_(kCustomizeOwnedIds, 0) {
    InitCategories();
}

// Tab t stands for category t - 1 and is enabled when some row has that category; tab 0 needs no
// rows. Characters of categories 0 and 3 alone give tabs 0, 1 and 4, with enabledCount_ 3 and
// lastEnabled_ 4.
void CCustomizeItemList::InitCategories() {
    tabEnabled_.fill(false);
    tabEnabled_[0] = true;
    enabledCount_ = 1;
    lastEnabled_ = 0;
    const CustomizeItemTable* table = CustomizeItemTable_Get(part_);
    for (int32_t tab = 1; tab < M().tabs; ++tab) {
        for (int32_t i = 0; table && i < table->count; ++i)
            if (table->rows[size_t(i)].category == tab - 1) {
                tabEnabled_[size_t(tab)] = true;
                ++enabledCount_;
                lastEnabled_ = tab;
                break;
            }
    }
}

bool CCustomizeItemList::IsOwned(const CustomizeItemRow& row) const {
    return Markable(row.id) && ownedFlags_[size_t(row.id)] != 0;
}

// A row sold for points has unlock key -1, which the unlock grid counts as locked, so for such a
// row ownership alone decides.
bool CCustomizeItemList::IsUsable(const CustomizeItemRow& row) const {
    return IsOwned(row) || SaveUnlockGrid_Get(part_, row.unlockGroup, row.unlockKey);
}

// Collects pointers to the table's own rows, in table order, so the list has to be built again if
// its table is reloaded. The cursor goes back to the top because the old place may lie past the
// end of the new list.
void CCustomizeItemList::BuildList(int32_t category) {
    rows_.clear();
    const CustomizeItemTable* table = CustomizeItemTable_Get(part_);
    for (int32_t i = 0; table && i < table->count; ++i) {
        const CustomizeItemRow& row = table->rows[size_t(i)];
        if ((category == 0 || row.category == category - 1) && (!ownedOnly_ || IsOwned(row))) rows_.push_back(&row);
    }
    cursorRow_ = 0;
    topRow_ = 0;
}

void CCustomizeItemList::SetOwnedOnly(bool ownedOnly) {
    ownedOnly_ = ownedOnly;
    BuildList(category_);
}

void CCustomizeItemList::Load() {
    cursorRow_ = 0;
    // With the owned filter off BuildList does not look at the flags, so this may run before
    // RebuildOwnedFlags fills them.
    SetOwnedOnly(false);
    thumbnails_.Decode(kThumbnailPath);
    CustomizeMenu_FillBoard(current_);
    current_.IsReady(false);
    const CustomizeItemTable* table = CustomizeItemTable_Get(part_);
    CustomizeMenu_FillBoard(preview_, part_, table->count > 0 ? table->rows[0].id : 0);
    preview_.IsReady(false);
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    RebuildOwnedFlags();
    // Must stay last: a thread that reads 1 here with acquire order also sees everything written
    // above.
    loaded.store(1, std::memory_order_release);
}

void CCustomizeItemList::Finish() {
    thumbnails_.Make();
    screen_.Adopt();
    cursors_.Adopt();
    CustomizeAnim_Still(screen_, "Customize_BG", "cus_bg000", 11);
    CustomizeAnim_Still(screen_, "CustomizeMenu_IP", "cus_ip000", 12);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Header", "cus_listbg100", 13);
    CustomizeAnim_Still(screen_, "CustomizeMenu_BoardSitaji", "cus_preview_001", 14);
    CustomizeAnim_Loop(screen_, "Cursor_Title", "cursor_title%03d", 0, 4, 20, 15);
    CustomizeAnim_Still(screen_, "Category_Line", "cus_cateline000", 16);
    // The price window is built with the screen but these lists never show it.
    CustomizeAnim_Show(CustomizeAnim_Still(screen_, "Need_CP", "customize_win10", 17), false);
    // Each board is named by its line in the page, the name Draw uses to hide the boards a short
    // list leaves empty. Their spacing must match the cursor placement in Update.
    for (int32_t i = 0; i < kCustomizeListRows; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Back_Board_%d", i);
        CustomizeAnim_Still(cursors_, name, "Rcursor592_na_000", 18, kCustomizeBoardX, kCustomizeBoardTop + kCustomizeRowStep * i);
    }
    CustomizeAnim_Loop(cursors_, "LEFT_CURSOR", "Rcursor592_ac_%03d", 100, 4, 45, 19, kCustomizeBoardX, kCustomizeBoardTop);
}

// Clears the flags and marks the whole owned list again. ownedApplied_ ends at the list's count,
// so ApplyOwnedList goes on from there.
void CCustomizeItemList::RebuildOwnedFlags() {
    ownedApplied_ = SaveOwnedItems_Count(part_);
    std::fill(ownedFlags_.begin(), ownedFlags_.end(), 0);
    for (int32_t i = 0; i < ownedApplied_; ++i) {
        const int32_t id = SaveOwnedItems_Get(part_, i);
        if (Markable(id)) ownedFlags_[size_t(id)] = 1;
    }
}

// Marks just the entries added since the last call: with 10 applied and 12 in the save it reads
// entries 10 and 11. It clears no flag, so it relies on the owned list growing at its end.
void CCustomizeItemList::ApplyOwnedList() {
    const int32_t count = SaveOwnedItems_Count(part_);
    for (int32_t n = 0; ownedApplied_ < count && n < kSaveOwnedMax; ++n, ++ownedApplied_) {
        const int32_t id = SaveOwnedItems_Get(part_, ownedApplied_);
        if (Markable(id)) ownedFlags_[size_t(id)] = 1;
    }
}

// When room is short the earlier table rows win: with room for 3 and 5 items left to buy, the
// first 3 are returned. A full owned list gives an empty result.
std::vector<int32_t> CCustomizeItemList::BulkIds() const {
    std::vector<int32_t> ids;
    const CustomizeItemTable* table = CustomizeItemTable_Get(part_);
    const size_t room = size_t(kSaveOwnedMax - SaveOwnedItems_Count(part_));
    for (int32_t i = 0; table && i < table->count && ids.size() < room; ++i) {
        const CustomizeItemRow& row = table->rows[size_t(i)];
        if (!row.SoldForPoints() || !Markable(row.id) || IsOwned(row)) continue;
        // A table that names an id twice sells it once.
        if (std::find(ids.begin(), ids.end(), row.id) == ids.end()) ids.push_back(row.id);
    }
    return ids;
}

// FindId cannot return null here, because the ids come from the same table.
int64_t CCustomizeItemList::BulkCost() const {
    int64_t total = 0;
    for (int32_t id : BulkIds()) total += CustomizeItemTable_FindId(part_, id)->price;
    return total;
}

// A negative sum turns into a huge unsigned number, so the one comparison catches both ends and
// the empty list.
const CustomizeItemRow* CCustomizeItemList::RowAtCursor() const {
    const size_t at = size_t(topRow_ + cursorRow_);
    return at < rows_.size() ? rows_[at] : nullptr;
}

// Expects the step to be already added to cursorRow_, which may then lie outside the page, and
// brings it back by scrolling, wrapping or stopping. t + r is the place in the whole list that the
// step aims at.
void CCustomizeItemList::ScrollBy(int32_t step, const PadState& view) {
    const int32_t n = int32_t(rows_.size());
    const int32_t r = cursorRow_, t = topRow_;
    if (n == 0) {
        cursorRow_ = topRow_ = 0;
    } else if (n < kCustomizeListRows) {
        // A list shorter than the page wraps even while the direction is held: with 5 rows, -1
        // becomes 4 and 5 becomes 0.
        topRow_ = 0;
        if (r < 0) cursorRow_ = n - 1;
        if (r >= n) cursorRow_ = 0;
    } else if (r < 0) {
        if (t + r >= 0) {
            // With t = 3 and r = -1 the aim is item 2, which becomes the top row with the cursor
            // on it.
            topRow_ = t + r;
            cursorRow_ = 0;
        } else if (!g_upHeld && t == 0 && (step == -1 || step == -kCustomizePageStep)) {
            topRow_ = n - kCustomizeListRows;
            cursorRow_ = kCustomizeListRows - 1;
        } else {
            topRow_ = cursorRow_ = 0;
        }
    } else if (r >= kCustomizeListRows) {
        if (t + r < n) {
            topRow_ = t + r - (kCustomizeListRows - 1);
            cursorRow_ = kCustomizeListRows - 1;
        } else if (!g_downHeld && t == n - kCustomizeListRows && (r == kCustomizeListRows || r == 2 * kCustomizePageStep)) {
            topRow_ = cursorRow_ = 0;
        } else {
            topRow_ = n - kCustomizeListRows;
            cursorRow_ = kCustomizeListRows - 1;
        }
    }
    // Stored after the wrap tests, so those tests see the previous call's state: the first frame
    // of a press may wrap and its repeats stop at the end. This is why HandleInput calls here with
    // a step of 0 too.
    const uint8_t held = view.dir.dir;
    g_upHeld = held == 8 || held == 4 || (view.buttons[kCustomizeButtonPreviousTab] & kPadHeld);
    g_downHeld = held == 2 || held == 6 || (view.buttons[kCustomizeButtonNextTab] & kPadHeld);
}

// Skips disabled tabs and wraps past either end. With tabs 0, 1 and 4 enabled, 1 steps up to 4, 4
// steps up to 0, and 0 steps down to lastEnabled_, 4.
int32_t CCustomizeItemList::StepCategory(int32_t step) const {
    const int32_t tabs = M().tabs;
    for (int32_t tab = category_ + step; tab >= 0 && tab < tabs; tab += step)
        if (tabEnabled_[size_t(tab)]) return tab;
    return step < 0 ? lastEnabled_ : 0;
}

// Changes the player's record and the lower card together so that they agree. It checks nothing
// itself: callers pass a row that is usable or has just been bought.
void CCustomizeItemList::Choose(const CustomizeItemRow& row) {
    PlayerResult_SetCardPart(PlayerResult_GetLocalRecord(), part_, row.id);
    CustomizeMenu_RefreshBoard(current_, part_, row.id);
}

int32_t CCustomizeItemList::HandleInput() {
    PadState view;
    PadState_GetAnyPad(view);
    // Kept from before the move, so that the move cue sounds when the item under the cursor
    // changes and stays silent when the cursor is stopped at an end.
    const CustomizeItemRow* before = RowAtCursor();
    if (PadState_CheckDecide(view, kPadTestPressed) && before) {
        const CustomizeItemRow& row = *before;
        int32_t cue = kCustomizeCueDecide;
        if (IsUsable(row))
            Choose(row);
        else if (!row.SoldForPoints())
            ;  // locked: play unlocks it, nothing to do here
        else if (uint32_t(row.price) > Balance())
            TellNotEnoughPoints();
        else if (!Markable(row.id) || SaveOwnedItems_Count(part_) >= kSaveOwnedMax)
            cue = kCustomizeCueBack;  // the owned list cannot take it
        else
            AskBuy(row);
        Customize_Cue(cue);
        return kCustomizeStay;
    }
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        Customize_Cue(kCustomizeCueBack);
        return kCustomizeCardParts;
    }
    // Directions are numbered as on a numeric keypad: 2 and 8 step one row down and up, 6 and 4 a
    // page down and up.
    const uint8_t dir = view.dir.newDir;
    const int32_t step = dir == 2 ? 1 : dir == 8 ? -1 : dir == 4 ? -kCustomizePageStep : dir == 6 ? kCustomizePageStep : 0;
    // The sum may leave the page; ScrollBy must correct it before RowAtCursor is used again.
    cursorRow_ += step;
    ScrollBy(step, view);
    if (const CustomizeItemRow* now = RowAtCursor()) {
        // Compares ids instead of testing for a move, because a new tab or filter puts another
        // item under a cursor that did not step. Those buttons are handled below, so the upper
        // card follows on the next call.
        if (preview_.partId[size_t(part_)] != now->id) CustomizeMenu_RefreshBoard(preview_, part_, now->id);
        if (now != before) Customize_Cue(kCustomizeCueMove);
    }
    const auto pressed = [&view](int32_t button) { return (view.buttons[button] & kPadPressed) != 0; };
    if (pressed(kCustomizeButtonOwnedOnly)) {
        SetOwnedOnly(!ownedOnly_);
        topRow_ = 0;
    } else if (pressed(kCustomizeButtonBuyAll)) {
        // A total of 0 doubles as the mark that no bulk question is pending.
        buyAllTotal_ = BulkCost();
        pendingPurchase_ = nullptr;
        if (buyAllTotal_ != 0)
            AskBuyAll();
        else
            TellNothingToBuy();
    } else if (pressed(kCustomizeButtonPreviousTab)) {
        category_ = StepCategory(-1);
        BuildList(category_);
    } else if (pressed(kCustomizeButtonNextTab)) {
        category_ = StepCategory(1);
        BuildList(category_);
    } else {
        return kCustomizeStay;
    }
    Customize_Cue(kCustomizeCueMove);
    return kCustomizeStay;
}

// Tells which question was answered by what is pending: a row means a single purchase, a total
// other than 0 a bulk one, and neither a plain message that needs no action.
void CCustomizeItemList::HandleDialogResult(int32_t result) {
    const bool yes = result == kDlgResultAccepted;
    if (pendingPurchase_) {
        const CustomizeItemRow& row = *pendingPurchase_;
        pendingPurchase_ = nullptr;
        if (!yes) return;
        if (uint32_t(row.price) > Balance()) return TellNotEnoughPoints();
        // Room in the owned list first: a purchase it cannot take costs nothing.
        if (!SaveOwnedItems_Append(part_, row.id)) return Customize_Cue(kCustomizeCueBack);
        PlayerResult_SetIp(Balance() - uint32_t(row.price));
        Choose(row);
        return;
    }
    if (buyAllTotal_ == 0) return;
    buyAllTotal_ = 0;
    if (!yes) return;
    // Both are taken before the first append, since an append uses up room and would change what
    // BulkIds returns. Once the check below has passed, the total fits the 32-bit balance, so the
    // narrowing loses nothing.
    const std::vector<int32_t> ids = BulkIds();
    const int64_t total = BulkCost();
    if (total > int64_t(Balance())) return TellNotEnoughPoints();
    PlayerResult_SetIp(Balance() - uint32_t(total));
    for (int32_t id : ids) SaveOwnedItems_Append(part_, id);
    // The flags have to be caught up before the list is rebuilt, or the owned-only filter would
    // leave out the items just bought.
    ApplyOwnedList();
    SetOwnedOnly(ownedOnly_);
}

// Keeps the address of a row in the item table, not of an entry in rows_, so rebuilding the list
// does not invalidate it.
void CCustomizeItemList::AskBuy(const CustomizeItemRow& row) {
    pendingPurchase_ = &row;
    CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {CustomizeText(M().buyOneRow)});
}

void CCustomizeItemList::AskBuyAll() {
    pendingPurchase_ = nullptr;
    char price[32];
    // The limit affects just the number shown, as the formatter is given 32 bits; the answer is
    // checked against the full total.
    FormatNumberWithCommas(uint32_t(std::min<int64_t>(buyAllTotal_, UINT32_MAX)), price, sizeof price);
    char line[96];
    std::snprintf(line, sizeof line, "%s %s", price, CustomizeTextOrEmpty(kTextBulkUnit));
    CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {CustomizeText(M().buyAllRow), line});
}

void CCustomizeItemList::TellNothingToBuy() {
    pendingPurchase_ = nullptr;
    CustomizeMenu_OpenDialog(kDlgButtonsOk, {CustomizeText(M().nothingRow)}, CustomizeTextOrEmpty(kTextOneButtonGuide));
}

// Clears the pending row so that closing this message is not taken as the answer to a purchase.
void CCustomizeItemList::TellNotEnoughPoints() {
    pendingPurchase_ = nullptr;
    CustomizeMenu_OpenDialog(kDlgButtonsOk, {CustomizeText(kTextNotEnoughPoints)},
                             CustomizeTextOrEmpty(kTextOneButtonGuide));
}

int32_t CCustomizeItemList::Update() {
    int32_t result = kCustomizeStay;
    if (CustomizeMenu_DialogOpen()) {
        if (CustomizeMenu_StepDialog()) HandleDialogResult(CustomizeMenu_Dialog().result);
    } else {
        result = HandleInput();
    }
    screen_.anims.Update();
    cursors_.anims.Update();
    CustomizeAnim_Place(cursors_.anims.GetAnime("LEFT_CURSOR"), kCustomizeBoardX, kCustomizeBoardTop + kCustomizeRowStep * cursorRow_);
    // Comes after input and dialog, so an item bought in this frame is already marked as owned
    // when Draw asks for its state.
    ApplyOwnedList();
    return result;
}

// A row that play unlocks shows the unlock grid's state; one sold for points shows that it is
// owned or else its price, such as 500 followed by the unit text.
std::string CCustomizeItemList::StateText(const CustomizeItemRow& row) const {
    if (!row.SoldForPoints())
        return CustomizeTextOrEmpty(SaveUnlockGrid_Get(part_, row.unlockGroup, row.unlockKey) ? kTextUnlocked : kTextLocked);
    if (IsOwned(row)) return CustomizeTextOrEmpty(kTextOwned);
    char text[64];
    std::snprintf(text, sizeof text, "%d %s", row.price, CustomizeTextOrEmpty(kTextPriceUnit));
    return text;
}

void CCustomizeItemList::DrawRows(uint32_t colour) const {
    const int32_t layer = M().rowLayer;
    if (rows_.empty()) {
        CustomizeMenu_DrawText(kCustomizeEmptyX, kCustomizeEmptyY, CustomizeText(M().emptyRow), colour, layer, CustomizeAlign::Centre);
        return;
    }
    for (int32_t i = 0; i < kCustomizeListRows && size_t(topRow_ + i) < rows_.size(); ++i) {
        const CustomizeItemRow& row = *rows_[size_t(topRow_ + i)];
        const int32_t y = kCustomizeRowTop + kCustomizeRowStep * i;
        CustomizeMenu_DrawText(kCustomizeRowX, y, row.name, colour, layer);
        CustomizeMenu_DrawText(kStateRight, y, StateText(row).c_str(), colour, layer, CustomizeAlign::Right);
    }
}

void CCustomizeItemList::DrawTabs(uint32_t colour) const {
    const DxTexHandle navigation = CustomizeMenu_NavigationTexture();
    if (!navigation) return;
    int32_t k = 0;
    for (int32_t tab = 0; tab < M().tabs; ++tab) {
        if (!tabEnabled_[size_t(tab)]) continue;
        // k counts enabled tabs only, so disabled ones leave no gap and the row stays centred
        // about kTabX: 3 tabs stand at 339, 351 and 363.
        const int32_t x = kTabX + kTabStep * (k - enabledCount_ / 2);
        DrawList_AddTexRect(nullptr, navigation, x, kTabY, kTabSize, kTabSize, tab == category_ ? kTabSize : 0, 0,
                            kTabSize, kTabSize, colour, 0, M().tabLayer, 1);
        ++k;
    }
}

void CCustomizeItemList::Draw(uint32_t colour, int32_t) {
    CustomizeMenu_DrawBoard(preview_, kCustomizeCardX, kCustomizeCardY, kCustomizeListCardLayer);
    CustomizeMenu_DrawBoard(current_, kCustomizeCardX, kCustomizeCurrentY, kCustomizeListCardLayer);
    // Board visibility is touched only when the row count changes. shownRows_ starts at 13,
    // matching boards that all begin visible; a list of 5 then hides boards 5 to 12.
    if (int32_t(rows_.size()) != shownRows_) {
        shownRows_ = int32_t(rows_.size());
        for (int32_t i = 0; i < kCustomizeListRows; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "Back_Board_%d", i);
            CustomizeAnim_Show(cursors_.anims.GetAnime(name), i < shownRows_);
        }
    }
    screen_.anims.Draw();
    if (!rows_.empty()) cursors_.anims.Draw();
    CustomizeMenu_DrawText(kCustomizeTitleX, kCustomizeTitleY, CustomizeText(M().tabTitleRow + category_), colour, M().titleLayer,
                           CustomizeAlign::Centre);
    CustomizeMenu_DrawPoints(1208, 47, Balance(), colour, M().titleLayer);
    DrawRows(colour);
    DrawTabs(colour);
    ButtonGlyph_DrawL1(kShoulderLeftX, M().tabLayer, false, 100, 100);
    ButtonGlyph_DrawR1(kShoulderRightX, M().tabLayer, false, 100, 100);
    ++frames_;
    if (ShowsScrollBar())
        SysWin_DrawScrollBar(kCustomizeBarX, kCustomizeBarY, topRow_, kCustomizeListRows, int32_t(rows_.size()), 0, kCustomizeBarHeight, 255,
                             frames_, M().rowLayer);
    if (CustomizeMenu_DialogOpen()) {
        CustomizeMenu_Dialog().Draw(kDialogLayer);
        // Asked again after drawing, so the key guide returns in this same frame if the dialog is
        // no longer open.
        if (CustomizeMenu_DialogOpen()) return;
    }
    char guide[256];
    // The button marks contain percent signs, so they are passed as arguments; inside the format
    // string snprintf would read them as conversions.
    std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s %s%s %s%s %s%s%s", "%DPAD_ON%", CustomizeTextOrEmpty(kTextSelect),
                  "%OK%", CustomizeTextOrEmpty(kTextChoose), "%CANCEL%", CustomizeTextOrEmpty(kTextBack), "%SQUARE%",
                  CustomizeTextOrEmpty(kTextBuyAll), "%TRIANGLE%", CustomizeTextOrEmpty(kTextOwnedOnly), "%L1%", "%R1%",
                  CustomizeTextOrEmpty(kTextCategory));
    CustomizeMenu_DrawKeyGuide(colour, kDialogLayer, guide);
}
