// The customize top menu (sub-menu kind 0): the first screen of the scene
// and the one every other returns to. A left column of four main items:
// the first two open a list of their sub-items beside them (card parts and
// card texts; default and custom colours), the third opens the main-menu
// character menu, the fourth leaves the scene. Beside the lists stand the
// player's card, the IP balance, the highlighted entry's description and
// the key guide. The labels are strips of "customize_list00" (main item k
// in strip k, sub-item code c in strip c + 4); the structure and the
// descriptions come from "CustomizeMenuText.csv" (customize_texts.h).
//
// Where the player stood outlives the menu (the globals below), so coming
// back from a sub-menu opened from the sub-list shows that sub-list open at
// the same sub-item.
#pragma once
#include <array>
#include <cstdint>

#include "playercard/card/player_board.h"
#include "playercard/customize/customize_menu.h"
#include "playercard/customize/customize_texts.h"

// Main item 0-3 (a value of 100 or more means item value / 100), the
// sub-item, and the level to restore (-1 none, 0 the column, 1 the sub-list).
extern int32_t CustomizeTopCursor;
extern int32_t CustomizeSubCursor;
extern int32_t CustomizeTopLevel;

class CCustomizeMenuTop final : public CCustomizeMenuBase {
public:
    CCustomizeMenuTop();

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;
    void Step() override;

    // Opens (1) or closes (0) the sub-list of the current main item.
    void SetLevel(int32_t level);
    int32_t Level() const { return level_; }
    const CustomizeMenuLayout& Layout() const { return layout_; }
    bool Sliding() const { return slide_.Moving(); }
    // The player's card beside the menu (tests).
    const CPlayerBoard& Board() const { return board_; }

private:
    bool HasSubItems(int32_t item) const;
    void MoveTop(int32_t step);
    void MoveSub(int32_t step);
    int32_t Decide();
    void DrawLists();
    void DrawSubStrips(int32_t item, int32_t x, int32_t alpha);
    CPaniData_Anime* LeftCursor(int32_t item) const;

    CPlayerBoard board_;
    CustomizePicture labels_;
    CustomizePicture arrow_;
    CustomizeCsv file_;
    CustomizeMenuLayout layout_;
    CustomizePatterns screen_;
    CustomizePatterns cursors_;
    CustomizeSlide slide_;
    int32_t level_ = 0;
    int32_t pendingResult_ = kCustomizeStay;
    int32_t previousTop_ = -1;
    int32_t previousSub_ = -1;
    int32_t frameCounter_ = 0;
    int32_t topFade_ = 0;
    int32_t subFade_ = 0;
    std::array<int32_t, kCustomizeMainItems> itemSlide_{};
};
