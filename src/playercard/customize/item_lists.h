// The four category lists of the customize scene: the frames (sub-menu kind
// 2), panels (3), characters (4) and plate bases (5) of the player card, one
// design told once. A one-column list of 13 visible rows of the part's
// items (item_tables.h): the name on the left and on the right its state
// (owned, its price, locked or unlocked); above it the category title with
// the tab icons; two cards on the right, the one the player has below and,
// above, the one with the item under the cursor. Choosing an owned or
// unlocked item puts it on the card at once; an item sold for points is
// bought after a yes/no question; one button shows only the owned items,
// another buys every item left at once. Cancel returns to the card parts
// menu (kind 1).
//
// Buying never charges for what it does not give: a bulk purchase charges
// exactly the items it grants (not owned, sold for points, with an id the
// owned flags can mark, and as many as the owned list still takes), summed
// in 64 bits, and a purchase the owned list has no room for is refused
// before any IP is taken. An unlock group outside 0-27 or key outside 0-15
// counts as locked.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "input/pad_state.h"
#include "playercard/card/player_board.h"
#include "playercard/customize/customize_menu.h"
#include "playercard/customize/item_tables.h"

constexpr int32_t kCustomizeListRows = 13;
constexpr int32_t kCustomizeOwnedIds = 65532;
constexpr int32_t kCustomizeTabsMax = kCustomizeCategoriesMax + 1;

class CCustomizeItemList final : public CCustomizeMenuBase {
public:
    // kCustomizeFrames, kCustomizePanels, kCustomizeCharas or
    // kCustomizePlateBases.
    explicit CCustomizeItemList(int32_t kind);

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;

    // What the list stands at (tests and the picture checks).
    int32_t Part() const { return part_; }
    const std::vector<const CustomizeItemRow*>& Rows() const { return rows_; }
    int32_t CursorRow() const { return cursorRow_; }
    int32_t TopRow() const { return topRow_; }
    int32_t Category() const { return category_; }
    bool OwnedOnly() const { return ownedOnly_; }
    bool IsOwned(const CustomizeItemRow& row) const;
    // Owned, or unlocked by play.
    bool IsUsable(const CustomizeItemRow& row) const;
    bool TabEnabled(int32_t tab) const { return tab >= 0 && tab < kCustomizeTabsMax && tabEnabled_[size_t(tab)]; }
    // The right column's text of a row ("owned", its price, ...).
    std::string StateText(const CustomizeItemRow& row) const;
    // The ids a bulk purchase would grant now, and their price.
    std::vector<int32_t> BulkIds() const;
    int64_t BulkCost() const;
    const CPlayerBoard& CurrentBoard() const { return current_; }
    const CPlayerBoard& PreviewBoard() const { return preview_; }
    bool ShowsScrollBar() const { return int32_t(rows_.size()) > kCustomizeListRows; }

private:
    struct Member;
    const Member& M() const;
    void BuildList(int32_t category);
    void SetOwnedOnly(bool ownedOnly);
    void ScrollBy(int32_t step, const PadState& view);
    int32_t HandleInput();
    void HandleDialogResult(int32_t result);
    void Choose(const CustomizeItemRow& row);
    void AskBuy(const CustomizeItemRow& row);
    void AskBuyAll();
    void TellNothingToBuy();
    void TellNotEnoughPoints();
    void ApplyOwnedList();
    void RebuildOwnedFlags();
    void InitCategories();
    int32_t StepCategory(int32_t step) const;
    const CustomizeItemRow* RowAtCursor() const;
    void DrawRows(uint32_t colour) const;
    void DrawTabs(uint32_t colour) const;

    int32_t part_;
    CustomizePicture thumbnails_;
    CustomizePatterns screen_;
    CustomizePatterns cursors_;
    bool ownedOnly_ = false;
    std::vector<const CustomizeItemRow*> rows_;
    int64_t buyAllTotal_ = 0;
    const CustomizeItemRow* pendingPurchase_ = nullptr;
    int32_t cursorRow_ = 0;
    int32_t topRow_ = 0;
    int32_t shownRows_ = kCustomizeListRows;
    int32_t category_ = 0;
    CPlayerBoard current_;
    CPlayerBoard preview_;
    std::vector<uint8_t> ownedFlags_;
    int32_t ownedApplied_ = 0;
    std::array<bool, kCustomizeTabsMax> tabEnabled_{};
    int32_t enabledCount_ = 0;
    int32_t lastEnabled_ = 0;
    int32_t frames_ = 0;
};
