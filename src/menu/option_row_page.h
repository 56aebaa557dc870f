// What the pages built from option text rows share (System, Sound, Display,
// Game, the rule pages, Replay and Message): their items come
// from a table of option text rows (label in cell 0, choices in the cells
// after it, help from the help table), followed by the reset and back items;
// each draws the framework's page and the caption bar under it; and each
// draws a value in the normal colour only at its factory default.
#pragma once
#include <cstdint>

#include "scene/option_page.h"

// One item: its label row, the cells of its choices (first and count; 0
// for an item without choices), its line and its help entry. A cell the
// table lacks still makes a choice (an empty text), so the values stored
// by position keep their meaning whatever the text data holds.
struct OptionRowSpec {
    int32_t labelRow;
    int32_t firstCell;
    int32_t cellCount;
    int32_t y;
    int32_t help;
};

// The factory default of an item's value; kOptionNoDefault for items whose
// value always draws in the normal colour.
constexpr int32_t kOptionNoDefault = -1;

class OptionRowPage : public COptionCSComponent {
public:
    // Pages that store their values as they change: input first, then
    // (while the page stays) the values written; reset writes the defaults
    // at once.
    int32_t Update() override;
    void ResetToDefaults() override;
    void Draw() override;
    uint32_t GetValueColor(int32_t item, int32_t choice, uint32_t defaultColor) override;

protected:
    // SetItemCount, the items, title and subtitle (cells 0 and 1 of the
    // title row), heading, window, focus; the caller then reads its settings.
    void BuildRows(const OptionRowSpec* rows, int32_t count, int32_t titleRow, int32_t headingY, int32_t windowHeight);
    // The item whose label is cell 0 of the row (-1 when none is).
    int32_t FindItemOfRow(int32_t row) const;
    // Sets every item to its default (items without one are left alone).
    void ApplyDefaults();
    // The item's factory default (kOptionNoDefault for none).
    virtual int32_t DefaultChoice(int32_t item) const = 0;
    // Whether decide was pressed on any pad this frame; read before
    // UpdateInput, whose last step may end the opening animation.
    bool DecidePressed() const;
};
