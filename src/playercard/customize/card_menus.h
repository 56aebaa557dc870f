// The two card menus between the top menu and the item lists:
// - the card parts menu (sub-menu kind 1): five entries, the frame, panel,
//   character and plate-base lists (kinds 2-5) and back (kind 0), with the
//   names of the card's current parts beside the first four;
// - the card texts menu (kind 6): five entries, the card's three info rows
//   (each opens the info item chooser, kind 7, for that row), the title words
//   (kind 8) and back, with the names of the items the rows show beside the
//   first three.
// Labels and descriptions come from "CustomizePlayerCardMenuText.csv" and
// "CustomizePlayerInfoMenuText.csv" (customize_texts.h); without its file a
// menu shows none, and its entries still work.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "playercard/card/player_board.h"
#include "playercard/customize/customize_menu.h"
#include "playercard/customize/customize_texts.h"

// The parts menu's cursor as the last decide left it (read and set back to
// 0 when the menu opens); the texts menu's cursor, kept for the run, which
// is also the info row the chooser edits.
extern int32_t CardPartsCursor;
extern int32_t CardInfoRow;

constexpr int32_t kCardMenuEntries = 5;
// The card texts menu's file: its first three labels name the info rows.
constexpr const char* kCardTextsMenuPath = "System/str_jp/CustomizePlayerInfoMenuText.csv";

class CCustomizeCardMenu final : public CCustomizeMenuBase {
public:
    // kCustomizeCardParts or kCustomizeCardTexts.
    explicit CCustomizeCardMenu(int32_t kind);

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;
    void Step() override;

    int32_t Cursor() const { return cursor_; }
    // The name shown beside entry i (parts: the current part's item;
    // texts: the item of info row i); empty when none.
    const std::string& EntryName(int32_t i) const { return names_[size_t(i)]; }

private:
    bool Parts() const { return kind_ == kCustomizeCardParts; }
    int32_t KindOf(int32_t entry) const;

    int32_t kind_;
    int32_t cursor_ = 0;
    int32_t pendingResult_ = kCustomizeStay;
    CustomizeSlide slide_;
    CPlayerBoard board_;
    CustomizeCsv file_;
    CustomizeEntryTexts texts_;
    std::array<std::string, kCardMenuEntries - 1> names_;
    CustomizePatterns screen_;
    CustomizePatterns cursors_;
};
