// The custom colour editor of the customize scene (sub-menu kind 11): each
// fighter's five custom colours (colour numbers 42-46, custom slots 0-4),
// made part by part. A colour is eight palette values, one per colour part
// of the fighter's sprites; the editor sets the first six, each from any of
// the fighter's preset palettes, while a large preview shows the result.
//
// Screens (CustomColourEditState::screen): 1 the fighter grid; decide on a
// fighter fades to 3, the part list of slot 0, where the slot buttons switch
// the slot, a part can be locked and the unlocked ones filled at random;
// decide on an unlocked part opens 4, the palette list of that part, where
// moving changes the part at once, decide keeps it and back restores it.
// Back from the part list stores the slot, writes every custom colour into
// the local player-result record and fades back to the grid; back from the
// grid fades out and ends the sub-menu (8).
//
// The editor's state is a global that outlives the sub-menu object: the
// factory resets it; leaving the editor, the sub-menu's end and the next
// construction release what it loaded.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/icon_layout.h"
#include "playercard/customize/colour_swatches.h"
#include "playercard/customize/customize_menu.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/default_colours.h"

constexpr int32_t kCustomEditGridColumns = 10, kCustomEditGridRows = 3;
constexpr int32_t kCustomEditParts = 6;
constexpr int32_t kCustomEditSlots = 5;
constexpr int32_t kCustomEditPaletteMax = 41;
constexpr int32_t kCustomEditListRows = 10;
constexpr int32_t kCustomEditInputFrame = 60;
constexpr int32_t kCustomEditTexts = 20;

enum CustomEditScreen : int32_t {
    kCustomEditNone = 0,
    kCustomEditGrid = 1,
    kCustomEditPartList = 3,
    kCustomEditPaletteList = 4,
    kCustomEditFinished = 8,
};

// The editor's texts, "./System/str_jp/CustomizeColorText.csv": the first
// cells of the rows whose first cell holds text, in row order, at most 20;
// the rest null.
enum CustomEditText : int32_t {
    kCustomEditTextSlotTitle = 3,  // takes the slot number 1-5
    kCustomEditTextBasePart = 7,
    kCustomEditTextPart = 8,  // followed by the part number 1-5
    kCustomEditTextGrid = 13,
    kCustomEditTextPartList = 15,
    kCustomEditTextSlot = 17,
    kCustomEditTextRandom = 18,
    kCustomEditTextLock = 19,
};
struct CustomColourTexts {
    CustomizeCsv csv;
    std::array<const char*, kCustomEditTexts> text{};
};
bool CustomColourTexts_Load(CustomColourTexts& texts, const char* path);

// The slot title from text 3 and the slot number 1-5: the text is used as
// a format only when its one conversion is "%d"; otherwise it is shown as
// it stands.
void CustomColourEdit_FormatSlotTitle(const char* format, int32_t number, char* out, size_t size);

// The palettes a fighter's part may take: 0-40 for a fighter in the table
// (the list ends at 41 entries), none for any other.
std::vector<int32_t> CustomColourEdit_PaletteList(int32_t chara);

// A palette list cursor: its place and the first place shown.
struct CustomPaletteCursor {
    int32_t index = 0;
    int32_t top = 0;
    bool operator==(const CustomPaletteCursor&) const = default;
};
// One step up (-1) or down (+1) through a list of `length`, wrapping; the
// shown rows follow the cursor and never start before 0.
CustomPaletteCursor CustomPaletteCursor_Step(CustomPaletteCursor from, int32_t step, int32_t length);
// The first row shown for a cursor at `index`: max(0, index - 9).
int32_t CustomPaletteCursor_TopFor(int32_t index);

// A cell of the grid, as the default colours' grid has it.
using CustomGridCell = DefaultColourCell;
using CustomGridCells = std::array<std::array<int32_t, kCustomEditGridColumns>, kCustomEditGridRows>;
// A direction (2, 4, 6, 8) on the grid: across within the row's filled
// cells, up and down within the rows, wrapping; a vertical move onto an
// empty cell lands on the column's lowest filled row after up, its highest
// after down. Other directions stay.
CustomGridCell CustomGrid_Move(const CustomGridCells& cells, CustomGridCell from, int32_t direction);

// Fills every unlocked part of the eight values with a palette drawn from
// the list by `draw` (a number below the list's length).
void CustomColourEdit_FillRandom(int32_t values[kColourParts], const std::array<uint8_t, kCustomEditParts>& locks,
                                 const std::vector<int32_t>& palettes, int32_t (*draw)(int32_t range));

// Writes the custom colour store into the local player-result record's
// custom colour area (4096 bytes at 7168) and marks the record changed.
void CustomColorEdit_SaveAll();

struct CustomColourEditState {
    int32_t screen = kCustomEditNone;
    int32_t pending = kCustomEditNone;
    uint8_t transition = 0;
    uint8_t changed = 0;
    int32_t frame = 0;
    int32_t moveCounter = 0;
    int32_t linePhase = 0;
    CustomGridCell grid;
    int32_t slot = 0;
    int32_t part = 0;
    int32_t currentPalette = 0;
    int32_t entryPalette = 0;
    int32_t listTop = 0;
    int32_t pose = 0;
    CustomGridCells cells{};
    std::array<uint8_t, kCustomEditParts> locks{};
    uint8_t fresh = 0;
    // The fighter the preview and the working colour stand for (-1 none).
    int32_t chara = -1;
    int32_t working[kColourParts] = {};
    std::vector<int32_t> palettes;
    std::unique_ptr<ColorSwatchTable> swatches = std::make_unique<ColorSwatchTable>();
    int32_t swatchBuilds = 0;
    CustomColourTexts texts;
    CustomizePatterns screenParts;
    CustomizePatterns cursors;
    CustomizePatterns buttons;
    CustomizePatterns icons;
    IconLayoutList layout;
    // The grid's fighters' palettes, read on the loader for the swatches.
    std::array<CCharaPalette, kCustomEditGridColumns * kCustomEditGridRows> charaPalettes;
};
CustomColourEditState& CustomColourEdit_State();

class CCustomizeMenuColorCSel final : public CCustomizeMenuBase {
public:
    CCustomizeMenuColorCSel();
    ~CCustomizeMenuColorCSel() override;

    void Load() override;
    void Finish() override;
    int32_t Update() override;
    void Draw(uint32_t colour, int32_t layer) override;
    void Step() override;

private:
    // 1 after construction, 2 once the editor runs (from Finish on).
    int32_t stage_ = 1;
};
