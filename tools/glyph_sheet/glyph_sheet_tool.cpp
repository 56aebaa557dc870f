// talvorin-glyph-sheet: draws the sample pictures of the tagged system text
// with FreeType.
//
//   talvorin-glyph-sheet FACE GAMEDIR
//
// writes the two button sheets GAMEDIR/grpdat/System/system_button00_steam_
// type1.png and _type2.png (256 x 256, one per glyph style: every pad mark of
// ButtonMarkTable as a labelled badge at its rectangle: round face buttons,
// shoulder and menu buttons, the direction pad, the win and lose marks; and
// the two guide bar pieces of the window kit) and
// GAMEDIR/grpdat/System/key_glyph00.png (512 x 512: every keyboard glyph of
// KeyGlyphTable as a key cap with the key's name). Labels are drawn white
// on dark badges, sized to fit their cell.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gfx/image_pixels.h"
#include "scene/sys_window_sheets.h"
#include "systext/button_tag.h"
#include "systext/key_glyph.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {
// Badge colours of the two glyph styles.
constexpr uint32_t kBadges[2] = {0xFF303848u, 0xFF2A6A48u};
constexpr uint32_t kGuideBar = 0xFF34497Au;
constexpr uint32_t kBorder = 0xFFB8C0D0u;
constexpr uint32_t kKeyCap = 0xFFE8E8E8u;
constexpr uint32_t kKeyEdge = 0xFF606060u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF101010u;
// A key cap's name keeps this far from the cap's sides, about a letter's
// stroke clear of its rim.
constexpr int32_t kKeyLabelMargin = 4;
// The height of the key-guide bar the marks stand on.
constexpr int32_t kGuideBarHeight = 32;

// Pad mark labels (UTF-8), by tag code.
const char* const kMarkLabels[kButtonTagCount] = {
    "+",  "+",  "↑↓", "←→", "○",   "×",  "△",  "□",  "L1", "L2", "L3", "R1", "R2", "R3",
    "ST", "SE", "L",  "R",  "(R)", "TM", "TM", "↑",  "↓",  "←",  "→",  "W",  "L",
};

// The code points of a UTF-8 label (our own literals, so well-formed).
std::vector<FT_ULong> CodePoints(const std::string& text) {
    std::vector<FT_ULong> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = uint8_t(text[i]);
        const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        FT_ULong cp = length == 1 ? b : b & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k) cp = cp << 6 | (uint8_t(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

std::string KeyLabel(int32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
    if (key >= 112 && key <= 123) return "F" + std::to_string(key - 111);
    if (key >= 96 && key <= 105) return "N" + std::to_string(key - 96);
    switch (key) {
    case 111: return "N/";
    case 106: return "N*";
    case 109: return "N-";
    case 110: return "N.";
    case 107: return "N+";
    case 108: return "N,";
    case 45: return "Ins";
    case 46: return "Del";
    case 36: return "Hm";
    case 35: return "End";
    case 33: return "PU";
    case 34: return "PD";
    case 9: return "Tab";
    case 32: return "Spc";
    case 13: return "Ent";
    case 8: return "BS";
    case 27: return "Esc";
    case 189: return "-";
    case 192: return "`";
    case 219: return "[";
    case 187: return "=";
    case 186: return ";";
    case 222: return "'";
    case 221: return "]";
    case 188: return ",";
    case 190: return ".";
    case 191: return "/";
    case 226: return "_";
    case 220: return "\\";
    case 38: return "↑";
    case 40: return "↓";
    case 37: return "←";
    case 39: return "→";
    case 160: return "LS";
    case 161: return "RS";
    case 162: return "LC";
    case 163: return "RC";
    case 164: return "LA";
    case 165: return "RA";
    default: return "?";
    }
}

struct Rect {
    int32_t x, y, w, h;
};

class Canvas {
public:
    Canvas(int32_t size, FT_Face face) : m_face(face) {
        image.width = image.height = size;
        image.argb.assign(size_t(size) * size_t(size), 0);
    }

    // A filled box with rounded corners (radius r) and a one-pixel border.
    void Badge(const Rect& r, int32_t radius, uint32_t fill, uint32_t border) {
        for (int32_t y = 0; y < r.h; ++y)
            for (int32_t x = 0; x < r.w; ++x) {
                const int32_t dx = std::max({radius - x, x - (r.w - 1 - radius), 0});
                const int32_t dy = std::max({radius - y, y - (r.h - 1 - radius), 0});
                const int32_t d2 = dx * dx + dy * dy;
                if (d2 > radius * radius) continue;
                const bool edge = x == 0 || y == 0 || x == r.w - 1 || y == r.h - 1 ||
                                  d2 > (radius - 1) * (radius - 1);
                Put(r.x + x, r.y + y, edge ? border : fill);
            }
    }

    // How a label is fitted into its rectangle: by its letters' advances,
    // 2 pixels inside the rectangle's sides (the pad marks' badges), or by
    // the pixels its glyphs cover, kKeyLabelMargin inside (the key caps,
    // whose names of three letters would otherwise run to the rim).
    enum class Fit { kAdvance, kInk };

    // The label centred in the rectangle, at the largest size that fits.
    void Label(const Rect& r, const std::string& text, uint32_t colour, Fit fit) {
        for (int32_t pixels = std::min(r.h - 6, 22); pixels >= 6; --pixels) {
            FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels));
            const Ink ink = fit == Fit::kInk ? InkOf(text) : Ink{0, TextWidth(text)};
            const int32_t room = fit == Fit::kInk ? r.w - 2 * kKeyLabelMargin : r.w - 4;
            if (ink.right - ink.left > room) continue;
            const int32_t ascender = int32_t(m_face->size->metrics.ascender >> 6);
            const int32_t descender = int32_t(m_face->size->metrics.descender >> 6);
            int32_t pen = r.x + (r.w - (ink.right - ink.left)) / 2 - ink.left;
            const int32_t baseline = r.y + (r.h - (ascender - descender)) / 2 + ascender;
            for (const FT_ULong c : CodePoints(text)) {
                if (FT_Load_Char(m_face, c, FT_LOAD_RENDER)) continue;
                const FT_GlyphSlot slot = m_face->glyph;
                Blend(slot->bitmap, pen + slot->bitmap_left, baseline - slot->bitmap_top, colour);
                pen += int32_t(slot->advance.x >> 6);
            }
            return;
        }
    }

    ImagePixels image;

private:
    // The columns from the pen's start that a label takes.
    struct Ink {
        int32_t left = 0, right = 0;
    };
    int32_t TextWidth(const std::string& text) {
        int32_t width = 0;
        for (const FT_ULong c : CodePoints(text))
            if (!FT_Load_Char(m_face, c, FT_LOAD_DEFAULT)) width += int32_t(m_face->glyph->advance.x >> 6);
        return width;
    }
    // The columns the text's glyphs cover, from the pen's start: the first
    // glyph's left edge to the last one's right edge.
    Ink InkOf(const std::string& text) {
        Ink ink;
        bool first = true;
        int32_t pen = 0;
        for (const FT_ULong c : CodePoints(text)) {
            if (FT_Load_Char(m_face, c, FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot slot = m_face->glyph;
            const int32_t left = pen + slot->bitmap_left, right = left + int32_t(slot->bitmap.width);
            ink.left = first ? left : std::min(ink.left, left);
            ink.right = first ? right : std::max(ink.right, right);
            first = false;
            pen += int32_t(slot->advance.x >> 6);
        }
        return ink;
    }
    void Put(int32_t x, int32_t y, uint32_t argb) {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height)
            image.argb[size_t(y) * size_t(image.width) + size_t(x)] = argb;
    }
    void Blend(const FT_Bitmap& bitmap, int32_t left, int32_t top, uint32_t colour) {
        for (uint32_t row = 0; row < bitmap.rows; ++row)
            for (uint32_t col = 0; col < bitmap.width; ++col) {
                const uint32_t a = bitmap.buffer[row * uint32_t(bitmap.pitch) + col];
                const int32_t x = left + int32_t(col), y = top + int32_t(row);
                if (a == 0 || x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                uint32_t& pixel = image.argb[size_t(y) * size_t(image.width) + size_t(x)];
                uint32_t out = 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t under = pixel >> shift & 0xFF, over = colour >> shift & 0xFF;
                    out |= ((over * a + under * (255 - a)) / 255) << shift;
                }
                pixel = out;
            }
    }
    FT_Face m_face;
};

void Save(const ImagePixels& image, const fs::path& path) {
    std::vector<uint8_t> png;
    if (!Png_Encode(image, &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

bool IsRound(int32_t code) { return code >= kTagCircle && code <= kTagSquare; }

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-glyph-sheet FACE GAMEDIR\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library)) return Tool_Fail("FreeType cannot start", {});
    if (FT_New_Face(library, argv[1], 0, &face)) {
        FT_Done_FreeType(library);
        return Tool_Fail("cannot open the face", argv[1]);
    }
    const fs::path folder = fs::path(argv[2]) / "grpdat" / "System";

    // Every sheet is drawn before the face is let go and the first file is
    // written, so a write that fails leaves nothing of FreeType's behind.
    std::vector<std::pair<fs::path, ImagePixels>> sheets;
    const char* const buttonSheets[2] = {"system_button00_steam_type1.png", "system_button00_steam_type2.png"};
    for (int style = 0; style < 2; ++style) {
        Canvas marks(kSysButtonSheetSize, face);
        for (int32_t code = 0; code < kButtonTagCount; ++code) {
            // A mark taller than the guide bar (the direction pad's) keeps its
            // cell but shows its badge in the cell's middle, bar-high, so it
            // never stands out above the bar it is drawn on.
            const ButtonMark& m = ButtonMarkTable[code];
            const int32_t shown = std::min<int32_t>(m.height, kGuideBarHeight);
            const Rect r{m.srcX, m.srcY + (m.height - shown) / 2, m.width, shown};
            const int32_t radius = IsRound(code) ? std::min(r.w, r.h) / 2 : 5;
            marks.Badge(r, std::min(radius, std::min(r.w, r.h) / 2), kBadges[style], kBorder);
            marks.Label(r, kMarkLabels[code], kWhite, Canvas::Fit::kAdvance);
        }
        for (const SysSheetRect& piece : kSysButtonGuideBar)
            marks.Badge({piece.x, piece.y, piece.w, piece.h}, 0, kGuideBar, kGuideBar);
        sheets.emplace_back(folder / buttonSheets[style], std::move(marks.image));
    }
    Canvas keys(512, face);
    for (int32_t glyph = 0; glyph < kKeyGlyphCount; ++glyph) {
        const KeyGlyph& g = KeyGlyphTable[size_t(glyph)];
        const Rect cap{g.srcX + 1, g.srcY + 1, g.width - 2, g.height - 2};
        keys.Badge(cap, 4, kKeyCap, kKeyEdge);
        keys.Label(cap, KeyLabel(KeyGuide_KeyOfGlyph(glyph)), kBlack, Canvas::Fit::kInk);
    }
    sheets.emplace_back(folder / "key_glyph00.png", std::move(keys.image));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    for (const auto& [path, image] : sheets) Save(image, path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-glyph-sheet", argc, argv, Run); }
