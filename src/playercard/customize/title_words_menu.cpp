/*
 * Runs a menu that builds a title from owned words, sells words that are not owned, and stores the
 * result in the player's record and save. Load sorts the table's words into per-category lists,
 * and Finish builds the animations from the patterns Load read. Update then gives each frame
 * either to the open dialog or to the pad, and Draw shows the state left behind. A question is
 * remembered in pendingWord_, confirmPending_ or buyAllTotal_ until HandleDialogResult takes its
 * answer. The lists point into the word table, so that table must not be read again or released
 * while the menu is in use.
 */
#include "playercard/customize/title_words_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/draw_list.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/customize/customize_layout.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "scene/button_glyph.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_window.h"
#include "sprite/pani_anime_build.h"
#include "systext/number_text.h"
#include "systext/tagged_text.h"

namespace {
constexpr const char* kWordTextPath = "System/str_jp/CustomizeTitleText.csv";
constexpr int32_t kQuoteOpen = 37, kQuoteClose = 38;
constexpr int32_t kRows = 13;
constexpr int32_t kPriceRight = 612;
constexpr int32_t kTitleLayer = 30, kBarLayer = 31, kFrameLayer = 32, kWordLayer = 33, kScrollLayer = 34;
constexpr int32_t kWordsDialogLayer = 37, kIconLayer = 40;
constexpr int32_t kFrameY = 116, kFrameHeight = 64, kWordsX = 800, kWordsY = 182;
constexpr int32_t kBarMarkX = 256, kBarMarkStep = 14, kBarMarkY = 658;
constexpr int32_t kIconX = 135, kIconStep = 12, kIconY = 111, kIconSize = 16;
constexpr int32_t kShoulderL = 157, kShoulderR = 511;
constexpr int32_t kFlashX = 88;
constexpr uint32_t kOtherCategoryColour = 0xFF808080u;
constexpr uint32_t kWordColour = 0xFFFFFFFFu, kFitColour = 0xFFFFFF00u, kTooLongColour = 0xFFFF0000u;
constexpr int32_t kWordsPlateChosen = 1;

// Rows of the scene's text table this menu reads.
enum Text : int32_t {
    kBuyWord = 3,
    kWordsStay = 9,
    kTooLong = 10,
    kNoTitle = 11,
    kEmpty = 14,
    kOwned = 21,
    kNotEnough = 22,
    kHeading = 23,
    kBuyAll = 28,
    kNothingToBuy = 29,
    kBulkUnit = 42,
    kSetFirst = 45,
    kSetLast = 46,
    kPriceUnit = 47,
    kGuideSelect = 55,
    kGuideBack = 57,
    kGuideChoose = 58,
    kGuideOwnedOnly = 60,
    kGuideBuyAll = 61,
    kGuideSetTitle = 63,
    kGuideCategory = 65,
    kOneButtonGuide = 102,
};

// Repeat of the menu's pads while it is open: a quick first repeat for
// single steps, a slower one for long holds.
constexpr int32_t kWordsRepeat[3][2] = {{20, 1}, {60, 4}, {0, 2}};

uint32_t WordsBalance() { return PlayerResult_GetIp(); }
}  // namespace


CCustomizeTitleWords::CCustomizeTitleWords() {
    // Each pair is a delay and an interval. The repeat setting is not held by the menu, so the
    // destructor must put the defaults back for all three stages.
    for (int32_t stage = 0; stage < 3; ++stage) PadRepeat_Set(stage, kWordsRepeat[stage][0], kWordsRepeat[stage][1]);
}

CCustomizeTitleWords::~CCustomizeTitleWords() {
    for (int32_t stage = 0; stage < 3; ++stage) PadRepeat_Set(stage, kRepeatDefaultDelay, kRepeatDefaultInterval);
    screen_.Release();
    cursors_.Release();
}

bool CCustomizeTitleWords::IsOwned(const TitleWordRow& row) { return SaveOwnedTitleWord_Has(row.id); }

// Adds up the whole table, not the category or filter on view: three words not owned give 150.
// Empty slots, among them hidden special words, cost nothing.
int64_t CCustomizeTitleWords::BuyAllCost() {
    int64_t total = 0;
    for (const TitleWordRow& slot : TitleWordTable_Get().slots)
        if (slot.word && !IsOwned(slot)) total += kTitleWordPrice;
    return total;
}

const char* CCustomizeTitleWords::CategoryText(int32_t row) const {
    return row >= 0 && row < kTitleTextRows ? categoryTexts_[size_t(row)] : nullptr;
}

// Filters every category from allLists_ in table order and leaves the cursor alone. A caller whose
// lists may shrink has to reset cursorRow_ and the current top row; the other categories' top rows
// are cleared when StepCategory enters them.
void CCustomizeTitleWords::BuildLists(bool ownedOnly) {
    ownedOnly_ = ownedOnly;
    for (int32_t c = 0; c < kTitleWordCategories; ++c) {
        std::vector<const TitleWordRow*>& list = lists_[size_t(c)];
        list.clear();
        for (const TitleWordRow* row : allLists_[size_t(c)])
            if (!ownedOnly || IsOwned(*row)) list.push_back(row);
    }
}

void CCustomizeTitleWords::Load() {
    for (auto& list : allLists_) list.clear();
    for (const TitleWordRow& slot : TitleWordTable_Get().slots)
        if (slot.word) allLists_[size_t(slot.category)].push_back(&slot);
    // Without the file the rows stay null: the menu works, unnamed.
    if (texts_.Load(kWordTextPath))
        for (int32_t row = 0; row < kTitleTextRows; ++row) categoryTexts_[size_t(row)] = texts_.cells.GetCell(0, uint32_t(row));
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    BuildLists(false);
    // Stored last with release order: a thread that reads the flag with acquire and finds it set
    // also sees the finished lists and texts.
    loaded.store(1, std::memory_order_release);
}

void CCustomizeTitleWords::Finish() {
    screen_.Adopt();
    cursors_.Adopt();
    CustomizeAnim_Still(screen_, "Customize_BG", "cus_bg000", 11);
    CustomizeAnim_Still(screen_, "CustomizeMenu_IP", "cus_ip000", 12);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Header", "cus_listbg201", 13);
    CustomizeAnim_Still(screen_, "CustomizeMenu_BoardSitaji", "cus_preview_002", 14);
    CustomizeAnim_Loop(screen_, "Cursor_Title", "cursor_title%03d", 0, 4, 20, 15);
    CustomizeAnim_Still(screen_, "Category_Line", "cus_cateline000", 16);
    // The flash of a chosen word: four quick frames, then it hides.
    if (CPaniData_Anime* flash = CustomizeAnim_New(screen_, "Cursor_Frash", 6, 17)) {
        flash->AddLabel("FLASH");
        PaniAnime_AddNumberedFrames("cursor_title%03d", flash, 100, 4, 5);
        flash->AddEndTag(0);
        CustomizeAnim_Show(flash, false);
    }
    // The price window is built with the screen but this menu never shows it.
    CustomizeAnim_Show(CustomizeAnim_Still(screen_, "Need_CP", "customize_win10", 18), false);
    for (int32_t i = 0; i < kRows; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Back_Board_%d", i);
        CustomizeAnim_Still(cursors_, name, "Rcursor592_na_000", 28, kCustomizeBoardX, kCustomizeBoardTop + kCustomizeRowStep * i);
    }
    CustomizeAnim_Loop(cursors_, "LEFT_CURSOR", "Rcursor592_ac_%03d", 100, 4, 45, 29, kCustomizeBoardX, kCustomizeBoardTop);
}

const TitleWordRow* CCustomizeTitleWords::RowAtCursor() const {
    const std::vector<const TitleWordRow*>& list = Rows();
    // The cast turns a negative sum into a huge index, so one comparison rejects both ends, and an
    // empty list gives null.
    const size_t at = size_t(TopRow() + cursorRow_);
    return at < list.size() ? list[at] : nullptr;
}

std::string CCustomizeTitleWords::ComposeTitle(const char* candidate) const {
    std::string_view words[kTitleWordsMax + 1];
    size_t count = 0;
    for (int32_t i = 0; i < wordCount_; ++i) words[count++] = words_[size_t(i)];
    if (candidate) words[count++] = candidate;
    return PlayerBoard_JoinTitleWords(words, count);
}

bool CCustomizeTitleWords::CandidateFits() const {
    const TitleWordRow* row = RowAtCursor();
    // The limit counts bytes of the joined title, so a multi-byte character uses up several: 26
    // bytes fit, 27 do not.
    return row && ComposeTitle(row->word).size() <= kTitleBytesMax;
}

// Applies the step, then repairs top and cursorRow_, whose sum is the list index. The list must
// not be empty; HandleInput checks that. upHeld_ and downHeld_ still describe an earlier frame
// here, which tells a fresh press from a repeat.
void CCustomizeTitleWords::MoveCursor(int32_t step) {
    const int32_t n = int32_t(Rows().size());
    int32_t& top = topRows_[size_t(category_)];
    const int32_t i = top + cursorRow_;
    // A held single step is clamped to the list and so cannot wrap. A page step is clamped too,
    // unless it is a fresh press with the cursor already on the outermost word.
    bool clamp = false;
    if (step == -1) clamp = upHeld_;
    if (step == 1) clamp = downHeld_;
    if (step == -kCustomizePageStep) clamp = !(i == 0 && !upHeld_);
    if (step == kCustomizePageStep) clamp = !(i == n - 1 && !downHeld_);
    cursorRow_ += step;
    if (clamp) {
        if (top + cursorRow_ < 0) top = cursorRow_ = 0;
        if (top + cursorRow_ > n - 1) cursorRow_ = n - 1 - top;
    }
    // The window of 13 rows follows the cursor; a fresh step past an end of
    // the list wraps to the other, a held one stops there.
    const int32_t r = cursorRow_, t = top;
    // A list shorter than the window does not scroll: with 5 words, a fresh step down from row 4
    // gives row 5 and wraps to 0.
    if (n < kRows) {
        top = 0;
        if (r < 0) cursorRow_ = n - 1;
        if (r >= n) cursorRow_ = 0;
    } else if (r < 0) {
        // Above the window but still in the list, so it scrolls: top 3 and row -1 become top 2 and
        // row 0.
        if (t + r >= 0) {
            top = t + r;
            cursorRow_ = 0;
        } else if (!upHeld_ && t == 0 && (step == -1 || step == -kCustomizePageStep)) {
            top = n - kRows;
            cursorRow_ = kRows - 1;
        } else {
            top = cursorRow_ = 0;
        }
    } else if (r >= kRows) {
        if (t + r < n) {
            top = t + r - (kRows - 1);
            cursorRow_ = kRows - 1;
        } else if (!downHeld_ && t == n - kRows && (r == kRows || r == 2 * kCustomizePageStep)) {
            // Reached only from the last full window: with 20 words, top 7 and a fresh step to row
            // 13 go back to the first word.
            top = cursorRow_ = 0;
        } else {
            top = n - kRows;
            cursorRow_ = kRows - 1;
        }
    }
}

void CCustomizeTitleWords::StepCategory(int32_t step) {
    // The count is added before the remainder because C++ keeps the sign: from 0 a step of -1
    // gives 36, not -1.
    category_ = (category_ + step + kTitleWordCategories) % kTitleWordCategories;
    barIndex_ = (barIndex_ + step + kTitleWordCategories) % kTitleWordCategories;
    // One cursor row serves all categories, and the list entered may be shorter or empty, so both
    // positions start from the top.
    cursorRow_ = 0;
    topRows_[size_t(category_)] = 0;
}

// Turns one frame of pad input into movement or one action. Movement sets cue, which skips the
// decide, cancel, buy-all and start branches, so a press does not act on a word the cursor has
// only just reached. A step that stays on the same word sets no cue.
int32_t CCustomizeTitleWords::HandleInput() {
    PadState view;
    PadState_GetAnyPad(view);
    const auto pressed = [&view](int32_t button) { return (view.buttons[button] & kPadPressed) != 0; };
    const auto held = [&view](int32_t button) { return (view.buttons[button] & kPadHeld) != 0; };
    const TitleWordRow* before = RowAtCursor();
    int32_t result = kCustomizeStay;
    bool cue = false;
    if (pressed(kCustomizeButtonOwnedOnly)) {
        BuildLists(!ownedOnly_);
        cursorRow_ = 0;
        topRows_[size_t(category_)] = 0;
        cue = true;
    }
    if (!Rows().empty()) {
        const uint8_t dir = view.dir.newDir;
        const int32_t step = dir == 2 ? 1 : dir == 8 ? -1 : dir == 4 ? -kCustomizePageStep : dir == 6 ? kCustomizePageStep : 0;
        if (step != 0) {
            MoveCursor(step);
            if (RowAtCursor() != before) cue = true;
        }
        const uint8_t now = view.dir.dir;
        // Taken after MoveCursor, so that the next step is compared against this frame. A held tab
        // button counts as well and keeps the cursor from wrapping.
        upHeld_ = now == 8 || now == 4 || held(kCustomizeButtonPreviousTab);
        downHeld_ = now == 2 || now == 6 || held(kCustomizeButtonNextTab);
    }
    if (pressed(kCustomizeButtonNextTab)) {
        StepCategory(1);
        cue = true;
    }
    if (pressed(kCustomizeButtonPreviousTab)) {
        StepCategory(-1);
        cue = true;
    }
    if (cue) {
        Customize_Cue(kCustomizeCueMove);
    } else if (PadState_CheckDecide(view, kPadTestPressed)) {
        if (const TitleWordRow* word = RowAtCursor()) {
            if (IsOwned(*word)) {
                if (CPaniData_Anime* flash = screen_.anims.GetAnime("Cursor_Frash")) {
                    CustomizeAnim_Place(flash, kFlashX, kCustomizeRowTop + kCustomizeRowStep * cursorRow_);
                    CustomizeAnim_Play(flash, "FLASH");
                }
                AddWord(word->id);
            } else if (WordsBalance() < uint32_t(kTitleWordPrice)) {
                TellNotEnoughPoints();
            } else {
                AskBuy(*word);
            }
            Customize_Cue(kCustomizeCueDecide);
        }
    } else if (PadState_CheckCancel(view, kPadTestPressed)) {
        // Lowering the count is enough: the menu reads words_ only below wordCount_, and the next
        // word overwrites the text left there.
        if (wordCount_ > 0)
            --wordCount_;
        else
            result = kCustomizeCardTexts;
        Customize_Cue(kCustomizeCueBack);
    } else if (pressed(kCustomizeButtonBuyAll)) {
        buyAllTotal_ = BuyAllCost();
        pendingWord_ = nullptr;
        confirmPending_ = false;
        if (buyAllTotal_ != 0)
            AskBuyAll();
        else
            TellNothingToBuy();
    } else if (pressed(kCustomizeButtonStart)) {
        AskSetTitle();
    }
    ++guideCounter_;
    return result;
}

// Appends the first table word with the id, then tests the joined title and takes the word back if
// it is too long. Ownership is not checked here; the callers have settled it.
void CCustomizeTitleWords::AddWord(int32_t id) {
    const TitleWordTable& table = TitleWordTable_Get();
    const int32_t slot = TitleWordTable_FindById(id);
    if (size_t(slot) >= table.slots.size() || !table.slots[size_t(slot)].word) return;
    const char* word = table.slots[size_t(slot)].word;
    // A fourth word, or one longer than a whole title, is refused as too long.
    if (wordCount_ >= kTitleWordsMax || std::strlen(word) > kTitleBytesMax) return TellTitleTooLong();
    words_[size_t(wordCount_)] = word;
    ++wordCount_;
    if (ComposeTitle().size() > kTitleBytesMax) {
        --wordCount_;
        TellTitleTooLong();
    } else if (wordCount_ == kTitleWordsMax) {
        AskSetTitle();
    }
}

// Tries the open questions in a fixed order: one word, the title, all words. Each marker is
// cleared before a follow-up, as a message or AddWord may open the next dialog. After a message
// with only an OK button all three are off and the menu just stays.
int32_t CCustomizeTitleWords::HandleDialogResult(int32_t result) {
    const bool yes = result == kDlgResultAccepted;
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    if (pendingWord_) {
        const TitleWordRow& word = *pendingWord_;
        pendingWord_ = nullptr;
        if (!yes) return kCustomizeStay;
        // The balance may have changed while the question was open.
        if (WordsBalance() < uint32_t(kTitleWordPrice)) {
            TellNotEnoughPoints();
            return kCustomizeStay;
        }
        // Paid only after the save has taken the word, so a failure costs nothing; the check above
        // keeps the subtraction from going below zero. The lists need no rebuild, because with the
        // owned-only filter on each listed word is owned already.
        if (!SaveOwnedTitleWord_Set(word.id)) return kCustomizeStay;
        PlayerResult_SetIp(WordsBalance() - uint32_t(kTitleWordPrice));
        PlayerResult_Changed(local);
        AddWord(word.id);
        return kCustomizeStay;
    }
    if (confirmPending_) {
        confirmPending_ = false;
        if (yes) {
            ApplyTitle();
            return kCustomizeCardTexts;
        }
        // The third word goes so that another can be picked.
        if (wordCount_ == kTitleWordsMax) wordCount_ = kTitleWordsMax - 1;
        return kCustomizeStay;
    }
    if (buyAllTotal_ != 0) {
        const int64_t total = BuyAllCost();
        buyAllTotal_ = 0;
        if (!yes || total == 0) return kCustomizeStay;
        if (total > int64_t(WordsBalance())) {
            TellNotEnoughPoints();
            return kCustomizeStay;
        }
        PlayerResult_SetIp(WordsBalance() - uint32_t(total));
        for (const TitleWordRow& slot : TitleWordTable_Get().slots)
            if (slot.word) SaveOwnedTitleWord_Set(slot.id);
        // Needed for the owned-only view, which gains the new words; the lists can only grow here,
        // so the cursor stays within them.
        BuildLists(ownedOnly_);
        PlayerResult_Changed(local);
    }
    return kCustomizeStay;
}

// Writes the title to the local record and its words to the save, and reports the change after the
// last write. A title equal to the text for no title is stored as an empty one.
void CCustomizeTitleWords::ApplyTitle() {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    std::string title = ComposeTitle();
    const char* none = CustomizeText(kNoTitle);
    if (none && title == none) title.clear();
    PlayerResult_SetTitle(local, title);
    // Goes over all word slots of the save and blanks those past wordCount_, so that a two-word
    // title leaves no third word from an earlier one.
    for (int32_t slot = 0; slot < kSaveTitleWords; ++slot)
        SaveProfile_SetTitleWord(slot, slot < wordCount_ ? words_[size_t(slot)].c_str() : "");
    if (PlayerResult_Word(local, prb::kTitlePlate) == kWordsPlateChosen) {
        PlayerResult_SetWord(local, prb::kTitlePlate, 0);
        PlayerResult_SetCardPart(local, kBoardTableChara, 0);
    }
    PlayerResult_Changed(local);
}

void CCustomizeTitleWords::AskSetTitle() {
    pendingWord_ = nullptr;
    confirmPending_ = true;
    std::string first;
    if (wordCount_ > 0)
        first = std::string(CategoryText(kQuoteOpen) ? CategoryText(kQuoteOpen) : "") + ComposeTitle() +
                (CategoryText(kQuoteClose) ? CategoryText(kQuoteClose) : "");
    else
        first = std::string(CustomizeTextOrEmpty(kSetFirst)) + CustomizeTextOrEmpty(kNoTitle) + CustomizeTextOrEmpty(kSetLast);
    CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {first.c_str(), CustomizeText(kWordsStay)});
}

void CCustomizeTitleWords::AskBuy(const TitleWordRow& row) {
    // Keeps the row's address until the answer comes, so the argument has to be a row of the table
    // and not a temporary copy.
    pendingWord_ = &row;
    confirmPending_ = false;
    // The word as it would stand alone as a title, without its spacing.
    const std::string_view word = row.word;
    const std::string first = std::string(CategoryText(kQuoteOpen) ? CategoryText(kQuoteOpen) : "") +
                              PlayerBoard_JoinTitleWords(&word, 1) +
                              (CategoryText(kQuoteClose) ? CategoryText(kQuoteClose) : "");
    CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {first.c_str(), CustomizeText(kBuyWord)});
}

void CCustomizeTitleWords::AskBuyAll() {
    char price[32];
    // The formatter is given 32 bits, so a larger total is shown as the largest such number
    // instead of a wrapped one.
    FormatNumberWithCommas(uint32_t(std::min<int64_t>(buyAllTotal_, UINT32_MAX)), price, sizeof price);
    char line[96];
    std::snprintf(line, sizeof line, "%s %s", price, CustomizeTextOrEmpty(kBulkUnit));
    CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {CustomizeText(kBuyAll), line});
}

void CCustomizeTitleWords::TellNothingToBuy() {
    // Both markers are switched off so that closing the message is not taken for an answer to a
    // question. The buy-all total is already 0 on the way here.
    pendingWord_ = nullptr;
    confirmPending_ = false;
    CustomizeMenu_OpenDialog(kDlgButtonsOk, {CustomizeText(kNothingToBuy)}, CustomizeTextOrEmpty(kOneButtonGuide));
}

void CCustomizeTitleWords::TellNotEnoughPoints() {
    pendingWord_ = nullptr;
    confirmPending_ = false;
    CustomizeMenu_OpenDialog(kDlgButtonsOk, {CustomizeText(kNotEnough)}, CustomizeTextOrEmpty(kOneButtonGuide));
}

void CCustomizeTitleWords::TellTitleTooLong() {
    pendingWord_ = nullptr;
    confirmPending_ = false;
    CustomizeMenu_OpenDialog(kDlgButtonsOk, {CustomizeText(kTooLong)}, CustomizeTextOrEmpty(kOneButtonGuide));
}

// An open dialog takes the frame's input for itself, while the animations run on either way. The
// cursor is placed after the input, so a move shows in the same frame.
int32_t CCustomizeTitleWords::Update() {
    int32_t result = kCustomizeStay;
    if (CustomizeMenu_DialogOpen()) {
        if (CustomizeMenu_StepDialog()) result = HandleDialogResult(CustomizeMenu_Dialog().result);
    } else {
        result = HandleInput();
    }
    screen_.anims.Update();
    cursors_.anims.Update();
    CustomizeAnim_Place(cursors_.anims.GetAnime("LEFT_CURSOR"), kCustomizeBoardX, kCustomizeBoardTop + kCustomizeRowStep * cursorRow_);
    return result;
}

void CCustomizeTitleWords::DrawTitleFrame(uint32_t colour) const {
    const DxTexHandle navigation = CustomizeMenu_NavigationTexture();
    if (navigation) {
        // Left cap, stretched middle, right cap.
        static constexpr int32_t kPieces[3][4] = {{772, 160, 512, 160}, {932, 320, 672, 192}, {1252, 160, 864, 160}};
        // Each piece gives screen x and width, then texture x and width. The caps keep their 160
        // while the middle goes from 192 to 320, and the pieces join at 932 and 1252.
        for (const auto& p : kPieces)
            DrawList_AddTexRect(nullptr, navigation, p[0], kFrameY, p[1], kFrameHeight, p[2], 880, p[3], kFrameHeight, colour, 0,
                                kFrameLayer, 1);
    }
    // An empty category leaves the frame bare, without even the words already chosen.
    if (Rows().empty()) return;
    int32_t x = kWordsX;
    for (int32_t i = 0; i < wordCount_; ++i)
        x += SysText_DrawTaggedAligned(x, kWordsY, words_[size_t(i)].c_str(), nullptr, kWordColour, kWordLayer, false, -1, -1, -1);
    const TitleWordRow* candidate = RowAtCursor();
    if (wordCount_ < kTitleWordsMax && candidate)
        SysText_DrawTaggedAligned(x, kWordsY, candidate->word, nullptr, CandidateFits() ? kFitColour : kTooLongColour, kWordLayer,
                                  false, -1, -1, -1);
}

void CCustomizeTitleWords::DrawRows(uint32_t colour) const {
    const std::vector<const TitleWordRow*>& list = Rows();
    if (list.empty()) {
        CustomizeMenu_DrawText(kCustomizeEmptyX, kCustomizeEmptyY, CustomizeText(kEmpty), colour, kWordLayer, CustomizeAlign::Centre);
        return;
    }
    char price[48];
    std::snprintf(price, sizeof price, "%d %s", kTitleWordPrice, CustomizeTextOrEmpty(kPriceUnit));
    for (int32_t i = 0; i < kRows && size_t(TopRow() + i) < list.size(); ++i) {
        const TitleWordRow& row = *list[size_t(TopRow() + i)];
        const int32_t y = kCustomizeRowTop + kCustomizeRowStep * i;
        CustomizeMenu_DrawText(kCustomizeRowX, y, row.word, colour, kWordLayer);
        CustomizeMenu_DrawText(kPriceRight, y, IsOwned(row) ? CustomizeText(kOwned) : price, colour, kWordLayer, CustomizeAlign::Right);
    }
}

void CCustomizeTitleWords::DrawCategoryIcons(uint32_t colour) const {
    const DxTexHandle navigation = CustomizeMenu_NavigationTexture();
    if (!navigation) return;
    // Draws two strips in one pass. In the lower, from x 256 to 760, the current category keeps
    // the menu's colour among grey marks; in the upper, from 135 to 567, it takes a different
    // picture from the texture.
    for (int32_t i = 0; i < kTitleWordCategories; ++i) {
        DrawList_AddTexRect(nullptr, navigation, kBarMarkX + kBarMarkStep * i, kBarMarkY, 16, 32, 720, 826, 32, 32,
                            i == category_ ? colour : kOtherCategoryColour, 0, kBarLayer, 1);
        DrawList_AddTexRect(nullptr, navigation, kIconX + kIconStep * i, kIconY, kIconSize, kIconSize, i == barIndex_ ? kIconSize : 0,
                            0, kIconSize, kIconSize, colour, 0, kIconLayer, 1);
    }
    ButtonGlyph_DrawL1(kShoulderL, kIconLayer, false, 100, 100);
    ButtonGlyph_DrawR1(kShoulderR, kIconLayer, false, 100, 100);
}

void CCustomizeTitleWords::Draw(uint32_t colour, int32_t layer) {
    CustomizeMenu_DrawListFrame(CustomizeMenu_NavigationTexture(), colour, 0, 134, 1280, 686, layer);
    const int32_t rows = int32_t(Rows().size());
    // Boards are switched only when the count changes. shownRows_ starts at 13, the number Finish
    // builds; a list of 5 then shows boards 0-4 and hides 5-12.
    if (rows != shownRows_) {
        shownRows_ = rows;
        for (int32_t i = 0; i < kRows; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "Back_Board_%d", i);
            CustomizeAnim_Show(cursors_.anims.GetAnime(name), i < shownRows_);
        }
    }
    screen_.anims.Draw();
    if (rows > 0) cursors_.anims.Draw();
    char heading[160];
    const char* name = CategoryText(category_);
    std::snprintf(heading, sizeof heading, "%s %s", CustomizeTextOrEmpty(kHeading), name ? name : "");
    CustomizeMenu_DrawText(kCustomizeTitleX, kCustomizeTitleY, heading, colour, kTitleLayer, CustomizeAlign::Centre);
    CustomizeMenu_DrawBalance(colour, kTitleLayer);
    DrawTitleFrame(colour);
    DrawRows(colour);
    DrawCategoryIcons(colour);
    if (rows > kRows)
        SysWin_DrawScrollBar(kCustomizeBarX, kCustomizeBarY, TopRow(), kRows, rows, 0, kCustomizeBarHeight, 255, guideCounter_,
                             kScrollLayer);
    if (CustomizeMenu_DialogOpen()) {
        CustomizeMenu_Dialog().Draw(kWordsDialogLayer);
        // Asked again after the dialog has drawn; the key guide is left out only if it is still
        // open.
        if (CustomizeMenu_DialogOpen()) return;
    }
    char guide[256];
    // The button names go in as arguments because their percent signs would be read as conversions
    // within the format. Both shoulder buttons share one label.
    std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s %s%s %s%s %s%s%s %s%s", "%DPAD_ON%", CustomizeTextOrEmpty(kGuideSelect),
                  "%OK%", CustomizeTextOrEmpty(kGuideChoose), "%CANCEL%", CustomizeTextOrEmpty(kGuideBack), "%TRIANGLE%",
                  CustomizeTextOrEmpty(kGuideOwnedOnly), "%SQUARE%", CustomizeTextOrEmpty(kGuideBuyAll), "%L1%", "%R1%",
                  CustomizeTextOrEmpty(kGuideCategory), "%START%", CustomizeTextOrEmpty(kGuideSetTitle));
    CustomizeMenu_DrawKeyGuide(colour, kWordsDialogLayer, guide);
}
