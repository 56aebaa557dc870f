/*
 * Serves two menus with one class: the card's parts and the card's information rows, told apart by
 * Parts(). The constructor restores the cursor from a global, Load reads the texts and the preview
 * board, and Finish builds the animations. Update moves the cursor and returns the menu to open
 * next, or kCustomizeStay, holding a choice back until the cursor's slide has ended. Both menus
 * share names_, which the constructor fills for the rows and Load fills for the parts.
 */
#include "playercard/customize/card_menus.h"

#include <cstdio>

#include "input/pad_state.h"
#include "playercard/card/info_rows.h"
#include "playercard/customize/customize_layout.h"
#include "playercard/customize/item_tables.h"
#include "playercard/record/player_result.h"

// Set when an entry is decided and put back to 0 by the next parts menu that reads it, so it
// restores the cursor once.
int32_t CardPartsCursor = 0;
// Follows each cursor move and is not reset when read, so the rows menu reopens on the row it was
// left on.
int32_t CardInfoRow = 0;

namespace {
constexpr const char* kPartsTextPath = "System/str_jp/CustomizePlayerCardMenuText.csv";
constexpr int32_t kEntryX = 48, kEntryTop = 124, kEntryStep = 40;
constexpr int32_t kEntryLabelX = 75, kPartsLabelLift = 10, kRowsLabelLift = 9;
constexpr int32_t kPartNameX = 330, kRowNameX = 336, kNameTop = 115;
constexpr uint32_t kPartNameColour = 0xFFFFE800u, kRowNameColour = 0xFFFFE850u, kTitleLabelColour = 0xFF80FFFFu;
constexpr int32_t kTextLayer = 30;
constexpr int32_t kBackEntry = 4, kTitleEntry = 3;

// Entries are 40 apart: entry 0 is at 124 and entry 3 at 124 + 120 = 244.
int32_t EntryY(int32_t entry) { return kEntryTop + kEntryStep * entry; }

std::string Text(const char* text) { return text ? text : ""; }
}  // namespace

CCustomizeCardMenu::CCustomizeCardMenu(int32_t kind) : kind_(kind) {
    if (Parts()) {
        cursor_ = CardPartsCursor;
        CardPartsCursor = 0;
    } else {
        cursor_ = CardInfoRow;
    }
    // The globals can be written from outside, so a value out of range falls back to the first
    // entry before it is used as an index.
    cursor_ = cursor_ >= 0 && cursor_ < kCardMenuEntries ? cursor_ : 0;
    slide_.Place(kEntryX, EntryY(cursor_));
    if (Parts()) return;
    // The items the card's rows show; one the table does not have shows no name.
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    for (int32_t row = 0; row < kBoardRows; ++row) {
        const int32_t item = int32_t(PlayerResult_Word(local, prb::kInfoItems + 4 * size_t(row)));
        // The item number comes from the player's record, so both ends of the range are tested
        // before the name is looked up.
        if (item >= 0 && item < PlayerInfoItems_Count()) names_[size_t(row)] = Text(PlayerInfoItem_Name(item));
    }
}

void CCustomizeCardMenu::Load() {
    file_.Load(Parts() ? kPartsTextPath : kCardTextsMenuPath);
    texts_ = CustomizeEntryTexts_Read(file_.cells);
    CustomizeMenu_FillBoard(board_);
    board_.IsReady(false);
    screen_.Read(kCustomizeScreenPatterns);
    cursors_.Read(kCustomizeCursorPatterns);
    if (Parts()) {
        const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
        for (int32_t part = 0; part < kBoardPictureKinds; ++part) {
            const CustomizeItemRow* row = CustomizeItemTable_FindId(part, PlayerResult_GetCardPart(local, part));
            // A part whose id is not in the item table gets an empty name.
            names_[size_t(part)] = row ? Text(row->name) : "";
        }
    }
    // Everything above must be written before this release store, which tells an acquiring reader
    // that loading is done.
    loaded.store(1, std::memory_order_release);
}

void CCustomizeCardMenu::Finish() {
    screen_.Adopt();
    cursors_.Adopt();
    CustomizeAnim_Still(screen_, "CustomizeMenu_Bg", "cus_bg000", 11);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Help", "cus_info_4line", 15);
    CustomizeAnim_Still(screen_, "CustomizeMenu_IP", "cus_ip000", 16);
    CustomizeAnim_Still(screen_, "CustomizeMenu_BoardSitaji", "cus_preview_000", 20);
    CustomizeAnim_Still(screen_, "CustomizeMenu_Header", Parts() ? "cus_listbg100" : "cus_listbg200", 19);
    // Each entry has a still bar on layer 28. The moving LEFT_CURSOR is on layer 29, and Update
    // finds it by that name.
    for (int32_t entry = 0; entry < kCardMenuEntries; ++entry) {
        char name[24];
        std::snprintf(name, sizeof name, "LEFT_CURSOR_%d", entry);
        CustomizeAnim_Still(cursors_, name, "Rcursor656_na_000", 28, kEntryX, EntryY(entry));
    }
    CustomizeAnim_Loop(cursors_, "LEFT_CURSOR", "Rcursor656_ac_%03d", 100, 4, 45, 29, slide_.x, slide_.y);
}

void CCustomizeCardMenu::Step() {
    screen_.anims.Update();
    cursors_.anims.Update();
}

// In the parts menu the kind is computed by addition, so the kinds from kCustomizeFrames on must
// keep the order of the entries. In the rows menu several entries open the same item menu, and
// CardInfoRow tells which row was meant.
int32_t CCustomizeCardMenu::KindOf(int32_t entry) const {
    if (entry == kBackEntry) return kCustomizeTop;
    if (Parts()) return kCustomizeFrames + entry;
    return entry == kTitleEntry ? kCustomizeTitleWords : kCustomizeInfoItems;
}

int32_t CCustomizeCardMenu::Update() {
    PadState view;
    PadState_GetAnyPad(view);
    int32_t chosen = kCustomizeStay;
    // Once a choice is waiting, the pad is ignored so that it can be neither changed nor repeated.
    if (pendingResult_ == kCustomizeStay) {
        const uint8_t dir = view.dir.newDir;
        if (dir == 8 || dir == 2) {
            // The count is added before the remainder so that moving up from entry 0 gives the
            // last entry and not -1.
            cursor_ = (cursor_ + (dir == 8 ? -1 : 1) + kCardMenuEntries) % kCardMenuEntries;
            if (!Parts()) CardInfoRow = cursor_;
            slide_.Start(kEntryX, EntryY(cursor_));
            Customize_Cue(kCustomizeCueMove);
        }
        // Runs after the move, so pressing a direction and decide in the same frame chooses the
        // new entry.
        if (PadState_CheckDecide(view, kPadTestPressed)) {
            Customize_Cue(kCustomizeCueDecide);
            chosen = KindOf(cursor_);
            if (Parts()) CardPartsCursor = cursor_;
        } else if (PadState_CheckCancel(view, kPadTestPressed)) {
            Customize_Cue(kCustomizeCueBack);
            chosen = kCustomizeTop;
        }
    }
    // A choice made during a slide is stored and returned by a later Update, once the cursor has
    // arrived. With the cursor at rest it is returned at once.
    if (chosen != kCustomizeStay && slide_.Moving()) {
        pendingResult_ = chosen;
        chosen = kCustomizeStay;
    } else if (pendingResult_ != kCustomizeStay && !slide_.Moving()) {
        chosen = pendingResult_;
        pendingResult_ = kCustomizeStay;
    }
    // Advances after the test above, so the end of a slide is noticed on the following call.
    slide_.Advance();
    CustomizeAnim_Place(cursors_.anims.GetAnime("LEFT_CURSOR"), slide_.x, slide_.y);
    return chosen;
}

void CCustomizeCardMenu::Draw(uint32_t colour, int32_t) {
    // Stops at the number of texts read, so a short or missing text file leaves labels out.
    for (int32_t entry = 0; entry < texts_.count && entry < kCardMenuEntries; ++entry) {
        const uint32_t ink = !Parts() && entry == kTitleEntry ? kTitleLabelColour : 0xFFFFFFFFu;
        // Labels are raised from the entry's line by 10 or 9, which puts the first one at y = 114
        // for parts and 115 for rows.
        CustomizeMenu_DrawText(kEntryLabelX, EntryY(entry) - (Parts() ? kPartsLabelLift : kRowsLabelLift),
                               texts_.label[size_t(entry)], ink, kTextLayer);
    }
    // The names keep the entries' spacing of 40, starting at 115, so the third name is at y = 195.
    const int32_t named = Parts() ? kBoardPictureKinds : kBoardRows;
    for (int32_t i = 0; i < named; ++i)
        CustomizeMenu_DrawText(Parts() ? kPartNameX : kRowNameX, kNameTop + kEntryStep * i, names_[size_t(i)].c_str(),
                               Parts() ? kPartNameColour : kRowNameColour, kTextLayer);
    CustomizeMenu_DrawBoard(board_, kCustomizeCardX, kCustomizeCardY, kCustomizeMenuCardLayer);
    CustomizeMenu_DrawKeyGuide(colour, kCustomizeGuideLayer);
    CustomizeMenu_DrawBalance(colour, kCustomizeMenuBalanceLayer);
    // The cursor can stand on an entry that has no text, and no help is drawn then.
    if (cursor_ < texts_.count) CustomizeMenu_DrawText(kCustomizeHelpX, kCustomizeHelpY, texts_.help[size_t(cursor_)], colour, kCustomizeHelpLayer);
    screen_.anims.Draw();
    cursors_.anims.Draw();
}
