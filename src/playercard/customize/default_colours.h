// The default colour menus of the customize scene: each fighter's colour
// wherever a colour is chosen for it in advance (the single-player menu,
// character select), the record's default-colour byte of the character.
//
// Kind 9, the fighter grid: the character order list laid out ten to a row
// (cell (column, row) is place row x 10 + column), the fighters' icons, a
// large preview of the fighter under the cursor in its default colour.
// Decide on a fighter opens kind 10; back returns to the top menu.
//
// Kind 10, the colour list: the 47 colours of the fighter (0-41 the presets,
// 42-46 its five custom colours) as thumbnails five to a row, the cursor
// starting on the default colour, the preview in the colour under the
// cursor. Decide makes that colour the default; back returns to the grid,
// which then shows at once, the cursor where it was.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flow/menu_item_list.h"
#include "gfx/icon_layout.h"
#include "playercard/customize/customize_menu.h"

// The fighter the colour menus show (a character-table index); kind 9
// writes it whenever its cursor rests on a usable cell.
extern int32_t CustomizeColorChara;

struct DefaultColourGridState {
    int32_t column = 0;
    int32_t row = 0;
    // 1 after the colour list was opened from the grid: the grid comes back
    // without its intro.
    uint8_t skipIntro = 0;
};
extern DefaultColourGridState DefaultColorGridState;

constexpr int32_t kDefaultColourColumns = 10, kDefaultColourRows = 3;
constexpr int32_t kDefaultColourInputFrame = 60;
constexpr int32_t kDefaultColourListColours = 47;

struct DefaultColourCell {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const DefaultColourCell&) const = default;
};
// The cell a direction (2, 4, 6, 8) leads to over a grid of `entries`
// places, wrapping: down past an empty place to row 0 of the column, up on
// to the nearest filled row above, right past one to column 0, left on to
// the nearest filled column. Any other direction stays.
DefaultColourCell DefaultColourGrid_Move(DefaultColourCell from, int32_t direction, int32_t entries);
// The cursor's alpha in the grid's frame `frame`: hidden up to frame 54,
// fading in over 55-59, opaque from 60.
int32_t DefaultColourGrid_CursorAlpha(int32_t frame);

class CCustomizeMenuDefaultColorCSel final : public CCustomizeMenuBase {
public:
    CCustomizeMenuDefaultColorCSel();
    // The preview lets its fighter go.
    ~CCustomizeMenuDefaultColorCSel() override;

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;
    void Step() override;

    int32_t Entries() const { return entries_; }
    int32_t Frame() const { return frame_; }

private:
    // The character at a cell, -1 for an empty one.
    int32_t CharaAt(DefaultColourCell cell) const;
    void ShowChara(int32_t chara);

    CustomizePatterns screen_;
    CustomizePatterns cursors_;
    CustomizePatterns icons_;
    IconLayoutList layout_;
    int32_t entries_ = 0;
    int32_t frame_ = 0;
};

// One colour of the list.
struct ColourMenuItem {
    int32_t colour = 0;
    int32_t value = 0;
    const char* name = nullptr;  // the colour's name in the character's colour bar
    int32_t sheet = -1;          // thumbnail sheet 0-2, -1 for the base picture's custom colours
    int32_t sourceX = 0, sourceY = 0;
};

// The colour's first line: "004 Ember" for a preset (its number + 1 and its
// name), text row 104 and 1-5 for the custom colours 42-46.
std::string ColourMenu_Caption(const ColourMenuItem& item);

class CCustomizeMenuColor final : public CCustomizeMenuBase {
public:
    CCustomizeMenuColor() = default;
    ~CCustomizeMenuColor() override;

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;
    void Step() override;

    const std::vector<ColourMenuItem>& Items() const { return items_; }
    int32_t Cursor() const { return list_.selected; }
    int32_t ScrollY() const { return scroll_.y; }
    bool Gliding() const { return glide_.Moving() || scroll_.Moving(); }

private:
    void ListStep();
    void DrawItems(uint32_t colour);
    void DrawLines(uint32_t colour);

    std::vector<ColourMenuItem> items_;
    MenuItemList list_;
    std::array<CustomizePicture, 3> sheets_;
    CustomizePicture base_;
    CustomizePatterns screen_;
    CustomizePatterns cursors_;
    CustomizePatterns select_;
    CustomizeSlide glide_;
    CustomizeSlide scroll_;
    int32_t chara_ = -1;
    int32_t lastCursor_ = -1;
    bool built_ = false;
};
