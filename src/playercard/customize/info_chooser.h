// The info item chooser (sub-menu kind 7): the list of the items a card's
// info row can show (the info item table, playercard/card/info_rows.h,
// every entry with a name in table order). Deciding puts the item on the
// row the card texts menu was on (CardInfoRow) and goes back there (kind
// 6); an item another row shows already is refused, but "no item" may stand
// on several rows. START asks whether to clear the title, and yes does and
// returns to the top menu.
//
// The title plate above the list names the row being chosen for, with the
// card texts menu's label of that row.
//
// Each listed entry keeps its table kind, and deciding stores that kind:
// an entry without a name is left out of the list, so list places and kinds
// may differ.
#pragma once
#include <cstdint>
#include <vector>

#include "playercard/card/player_board.h"
#include "playercard/customize/customize_menu.h"
#include "playercard/customize/customize_texts.h"

class CCustomizeInfoChooser final : public CCustomizeMenuBase {
public:
    CCustomizeInfoChooser();
    ~CCustomizeInfoChooser() override;

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;

    // The kinds listed, the first shown and the cursor's row in the page.
    const std::vector<int32_t>& Shown() const { return shown_; }
    int32_t FirstShown() const { return firstShown_; }
    int32_t Row() const { return row_; }

private:
    int32_t HandleInput();
    void Move(int32_t step, bool fresh);
    int32_t Decide();

    CPlayerBoard board_;
    CPlayerBoard current_;
    std::vector<int32_t> items_;
    std::vector<int32_t> shown_;
    int32_t firstShown_ = 0;
    int32_t row_ = 0;
    int32_t shownCount_;
    bool resetAsked_ = false;
    int32_t frames_ = 0;
    CustomizePatterns screen_;
    CustomizePatterns cursors_;
    CustomizeCsv rowFile_;
    CustomizeEntryTexts rowTexts_;
};
