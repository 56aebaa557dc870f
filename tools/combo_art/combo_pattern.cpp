#include "combo_pattern.h"

#include "art_canvas.h"
#include "art_lettering.h"

namespace {

constexpr int32_t kPage = 256;
constexpr int32_t kDigitsPerRow = 5;
// The words' row, under the four rows of digits.
constexpr int32_t kHitsTop = 2 * kComboArtSets * kComboDigitHeight;

// Set 0 in the cockpit's gold, set 1 in a hot red.
constexpr uint32_t kSetColours[kComboArtSets] = {0xFFF2C14Au, 0xFFFF5A3Cu};

struct Cell {
    int32_t x, y, w, h;
};

Cell DigitCell(int32_t set, int32_t digit) {
    return {kComboDigitWidth * (digit % kDigitsPerRow),
            kComboDigitHeight * (set * (10 / kDigitsPerRow) + digit / kDigitsPerRow), kComboDigitWidth,
            kComboDigitHeight};
}

Cell HitsCell(int32_t set) { return {kComboHitsWidth * set, kHitsTop, kComboHitsWidth, kComboHitsHeight}; }

// Bold leaning letters with a heavy outline, so the count reads over any stage.
ArtLettering Lettering(int32_t set, double height, double stroke, double outline, double spacing) {
    ArtLettering style;
    style.height = height;
    style.stroke = stroke;
    style.outline = outline;
    style.slant = 0.12;
    style.spacing = spacing;
    style.ramp = Art_Ramp(kSetColours[set]);
    return style;
}

void Letter(cairo_t* cr, const Cell& cell, const std::string& text, const ArtLettering& style) {
    Art_DrawTextCentred(cr, cell.x, cell.y, cell.w, cell.h, text, style);
}

// One pattern of one part: the cell, drawn at its own size from its top-left corner.
void AddPiece(PatFileDesc* desc, const std::string& name, const Cell& cell) {
    PatPartDesc part;
    part.number = int32_t(desc->parts.size()) + 1;
    part.part.u = cell.x;
    part.part.v = cell.y;
    part.part.width = part.part.size[0] = cell.w;
    part.part.height = part.part.size[1] = cell.h;
    desc->parts.push_back(part);
    PAniPartRef ref;
    ref.partNumber = part.number;
    desc->patterns.push_back({int32_t(desc->patterns.size()), name, {{0, ref}}});
}

}  // namespace

std::string ComboArt_DigitName(int32_t set, int32_t digit) {
    return "combo_digit" + std::to_string(set) + "_" + std::to_string(digit);
}

std::string ComboArt_HitsName(int32_t set) { return "combo_hits" + std::to_string(set); }

PatFileDesc ComboArt_Paint() {
    ArtCanvas canvas(kPage, kPage);
    PatFileDesc desc;
    for (int32_t set = 0; set < kComboArtSets; ++set) {
        const ArtLettering digits = Lettering(set, 40.0, 7.5, 2.4, 0.0);
        for (int32_t digit = 0; digit < 10; ++digit) {
            Letter(canvas.Cr(), DigitCell(set, digit), std::to_string(digit), digits);
            AddPiece(&desc, ComboArt_DigitName(set, digit), DigitCell(set, digit));
        }
        Letter(canvas.Cr(), HitsCell(set), "HITS", Lettering(set, 20.0, 4.6, 1.8, 1.5));
        AddPiece(&desc, ComboArt_HitsName(set), HitsCell(set));
    }
    PatPageDesc page;
    page.name = "sys_combo00";
    page.width = page.height = kPage;
    if (!Png_Encode(canvas.Pixels(), &page.image, true)) page.image.clear();
    desc.pages.push_back(page);
    return desc;
}
