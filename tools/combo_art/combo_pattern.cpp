#include "combo_pattern.h"

#include "art_canvas.h"
#include "art_lettering.h"

#include <cstdio>

namespace {

constexpr int32_t kPage = 256;
constexpr int32_t kDigitsPerRow = 5;
// The words' row, under the four rows of digits.
constexpr int32_t kHitsTop = 2 * kComboArtSets * kComboDigitHeight;

// Set 0 in the cockpit's gold, set 1 in a hot red.
constexpr uint32_t kSetColours[kComboArtSets] = {0xFFF2C14Au, 0xFFFF5A3Cu};

struct Cell {
    int32_t x, y, w, h;
    int32_t page = 0;
};

// Page 1: the damage popup's glyphs (0-9, "-", "+") in rows of six, and the
// "DAMAGE" mark under them; page 2: the hit labels, one banner a row.
constexpr int32_t kPopupGlyphs = 12;
constexpr int32_t kPopupPerRow = 6;
constexpr const char kPopupGlyphText[] = "0123456789-+";
constexpr const char* kPopupGlyphNames[kPopupGlyphs] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "m", "p"};
// Each glyph's six cells: the resting glyph the number shows, then five
// steps of a pop growing from 150 % back down towards it.
constexpr int32_t kPopupSteps = 6;
constexpr uint32_t kPopupColour = 0xFFFF8A3Cu;
constexpr uint32_t kHitLabelColours[kComboHitLabels] = {0xFFFFD23Cu, 0xFFFF4A4Au, 0xFFC070FFu};
constexpr const char* kHitLabelText[kComboHitLabels] = {"COUNTER", "PUNISH", "TUG BREAK"};
// The label's frames: three growing in, the held one, three squeezing out.
struct HitLabelFrame {
    int32_t number;
    float zoomX, zoomY, alpha;
};
constexpr HitLabelFrame kHitLabelFrames[] = {
    {0, 1.6f, 1.6f, 0.35f}, {1, 1.3f, 1.3f, 0.7f}, {2, 1.1f, 1.1f, 0.9f}, {100, 1.0f, 1.0f, 1.0f},
    {200, 1.05f, 0.7f, 0.7f}, {201, 1.1f, 0.4f, 0.4f}, {202, 1.15f, 0.15f, 0.15f},
};

Cell DigitCell(int32_t set, int32_t digit) {
    return {kComboDigitWidth * (digit % kDigitsPerRow),
            kComboDigitHeight * (set * (10 / kDigitsPerRow) + digit / kDigitsPerRow), kComboDigitWidth,
            kComboDigitHeight};
}

Cell HitsCell(int32_t set) { return {kComboHitsWidth * set, kHitsTop, kComboHitsWidth, kComboHitsHeight}; }

Cell PopupCell(int32_t glyph) {
    return {kComboPopupWidth * (glyph % kPopupPerRow), kComboPopupHeight * (glyph / kPopupPerRow), kComboPopupWidth,
            kComboPopupHeight, 1};
}

Cell MarkCell() {
    return {0, kComboPopupHeight * (kPopupGlyphs / kPopupPerRow), kComboMarkWidth, kComboMarkHeight, 1};
}

Cell HitLabelCell(int32_t label) {
    return {0, kComboHitLabelHeight * label, kComboHitLabelWidth, kComboHitLabelHeight, 2};
}

// Bold leaning letters with a heavy outline, so the count reads over any stage.
ArtLettering Lettering(uint32_t colour, double height, double stroke, double outline, double spacing) {
    ArtLettering style;
    style.height = height;
    style.stroke = stroke;
    style.outline = outline;
    style.slant = 0.12;
    style.spacing = spacing;
    style.ramp = Art_Ramp(colour);
    return style;
}

void Letter(cairo_t* cr, const Cell& cell, const std::string& text, const ArtLettering& style) {
    Art_DrawTextCentred(cr, cell.x, cell.y, cell.w, cell.h, text, style);
}

// A part of the cell, its centre at (centreX, centreY) of the cell; returns
// its number.
int32_t AddPart(PatFileDesc* desc, const Cell& cell, int32_t centreX = 0, int32_t centreY = 0) {
    PatPartDesc part;
    part.number = int32_t(desc->parts.size()) + 1;
    part.part.page = cell.page;
    part.part.u = cell.x;
    part.part.v = cell.y;
    part.part.width = part.part.size[0] = cell.w;
    part.part.height = part.part.size[1] = cell.h;
    part.part.centreX = centreX;
    part.part.centreY = centreY;
    desc->parts.push_back(part);
    return part.number;
}

void AddPattern(PatFileDesc* desc, const std::string& name, const PAniPartRef& ref) {
    desc->patterns.push_back({int32_t(desc->patterns.size()), name, {{0, ref}}});
}

// One pattern of one part: the cell, drawn at its own size from its top-left corner.
void AddPiece(PatFileDesc* desc, const std::string& name, const Cell& cell) {
    PAniPartRef ref;
    ref.partNumber = AddPart(desc, cell);
    AddPattern(desc, name, ref);
}

PatPageDesc Page(const ArtCanvas& canvas, const char* name, int32_t number) {
    PatPageDesc page;
    page.number = number;
    page.name = name;
    page.width = page.height = kPage;
    if (!Png_Encode(canvas.Pixels(), &page.image, true)) page.image.clear();
    return page;
}

// The popup glyphs' block: each glyph's resting cell and its pop steps,
// the glyph's middle kept in place as it grows.
void PaintPopup(PatFileDesc* desc, PatPageDesc* page) {
    ArtCanvas canvas(kPage, kPage);
    const ArtLettering glyphs = Lettering(kPopupColour, 18.0, 4.2, 1.8, 0.0);
    for (int32_t glyph = 0; glyph < kPopupGlyphs; ++glyph) {
        const Cell cell = PopupCell(glyph);
        Letter(canvas.Cr(), cell, std::string(1, kPopupGlyphText[glyph]), glyphs);
        PAniPartRef ref;
        ref.partNumber = AddPart(desc, cell, cell.w / 2, cell.h / 2);
        ref.x = cell.w / 2;
        ref.y = cell.h / 2;
        for (int32_t step = 0; step < kPopupSteps; ++step) {
            ref.zoomX = ref.zoomY = step == 0 ? 1.0f : 1.5f - 0.1f * float(step - 1);
            AddPattern(desc, ComboArt_PopupName(kPopupGlyphNames[glyph], step), ref);
        }
    }
    Letter(canvas.Cr(), MarkCell(), "DAMAGE", Lettering(kPopupColour, 14.0, 3.4, 1.6, 1.0));
    AddPiece(desc, "damage_damage01", MarkCell());
    *page = Page(canvas, "sys_combo01", 1);
}

// The hit labels: each banner drawn for both sides from the screen edge
// (side 0 from x 0 rightwards, side 1 from x 1280 leftwards), its frames
// zooming about the banner's middle.
void PaintHitLabels(PatFileDesc* desc, PatPageDesc* page) {
    ArtCanvas canvas(kPage, kPage);
    for (int32_t label = 0; label < kComboHitLabels; ++label) {
        const Cell cell = HitLabelCell(label);
        cairo_t* cr = canvas.Cr();
        const double band[] = {cell.x + 10.0, cell.y + 8.0,  cell.x + cell.w - 2.0,  cell.y + 8.0,
                               cell.x + cell.w - 10.0, cell.y + cell.h - 8.0, cell.x + 2.0, cell.y + cell.h - 8.0};
        Art_RoundedPolygon(cr, band, 4, 3.0);
        Art_CelFill(cr, Art_Ramp(Art_Mix(0xFF1A1030u, kHitLabelColours[label], 0.25)), cell.y + 14.0,
                    cell.y + cell.h - 14.0, 2.0);
        Letter(cr, cell, kHitLabelText[label], Lettering(kHitLabelColours[label], 20.0, 4.6, 1.8, 2.0));
        const int32_t part = AddPart(desc, cell, cell.w / 2, cell.h / 2);
        for (int32_t side = 0; side < 2; ++side)
            for (const HitLabelFrame& frame : kHitLabelFrames) {
                PAniPartRef ref;
                ref.partNumber = part;
                ref.x = (side == 0 ? 1 : -1) * (kComboHitLabelMargin + cell.w / 2);
                ref.zoomX = frame.zoomX;
                ref.zoomY = frame.zoomY;
                ref.colour = uint32_t(frame.alpha * 255.0f) << 24 | 0xFFFFFFu;
                AddPattern(desc, ComboArt_HitLabelName(label, side, frame.number), ref);
            }
    }
    *page = Page(canvas, "sys_combo02", 2);
}

}  // namespace

std::string ComboArt_DigitName(int32_t set, int32_t digit) {
    return "combo_digit" + std::to_string(set) + "_" + std::to_string(digit);
}

std::string ComboArt_HitsName(int32_t set) { return "combo_hits" + std::to_string(set); }

std::string ComboArt_PopupName(const std::string& glyph, int32_t step) {
    return "damage_" + glyph + "_1" + std::to_string(step);
}

std::string ComboArt_HitLabelName(int32_t label, int32_t side, int32_t frame) {
    static constexpr const char* kBases[kComboHitLabels] = {"C_Counter", "C_Punish", "C_TugBreak"};
    char name[32];
    std::snprintf(name, sizeof name, "%s_%dp%03d", kBases[label], side + 1, frame);
    return name;
}

PatFileDesc ComboArt_Paint() {
    ArtCanvas canvas(kPage, kPage);
    PatFileDesc desc;
    for (int32_t set = 0; set < kComboArtSets; ++set) {
        const ArtLettering digits = Lettering(kSetColours[set], 40.0, 7.5, 2.4, 0.0);
        for (int32_t digit = 0; digit < 10; ++digit) {
            Letter(canvas.Cr(), DigitCell(set, digit), std::to_string(digit), digits);
            AddPiece(&desc, ComboArt_DigitName(set, digit), DigitCell(set, digit));
        }
        Letter(canvas.Cr(), HitsCell(set), "HITS", Lettering(kSetColours[set], 20.0, 4.6, 1.8, 1.5));
        AddPiece(&desc, ComboArt_HitsName(set), HitsCell(set));
    }
    desc.pages.push_back(Page(canvas, "sys_combo00", 0));
    desc.pages.emplace_back();
    PaintPopup(&desc, &desc.pages.back());
    desc.pages.emplace_back();
    PaintHitLabels(&desc, &desc.pages.back());
    return desc;
}
