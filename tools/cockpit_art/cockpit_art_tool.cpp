// talvorin-cockpit-art: paints the sample battle cockpit.
//
//   talvorin-cockpit-art GAMEDIR
//
// writes GAMEDIR/grpdat/Cockpit/gauge_00, gauge_02, gauge_03 (".png"), the
// portraits chara/gauge_chr000 and gauge_chr001, and the effect patterns
// gauge_ef01.pat. Every piece sits at the source rectangle the cockpit reads
// it from; letters and digits are the built-in debug font's glyphs, scaled
// up so they read plainly on a 1280 x 720 screen.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/debug_font.h"
#include "gfx/image_pixels.h"
#include "sprite/pat_writer.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kInk = 0xFFFFFFFFu;
constexpr uint32_t kGold = 0xFFE8C050u;
constexpr uint32_t kPlate = 0xFF141C30u;
constexpr uint32_t kEdge = 0xFFB8C8F0u;
constexpr uint32_t kWell = 0xFF200A0Cu;

uint32_t Scale(uint32_t colour, float factor) {
    auto channel = [&](int shift) {
        const float v = float(colour >> shift & 0xFF) * factor;
        return uint32_t(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    return (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

class Canvas {
public:
    Canvas(int32_t width, int32_t height) {
        image_.width = width;
        image_.height = height;
        image_.argb.assign(size_t(width) * size_t(height), 0);
    }
    void Set(int32_t x, int32_t y, uint32_t colour) {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        image_.argb[size_t(y) * size_t(image_.width) + size_t(x)] = colour;
    }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i) Set(i, j, colour);
    }
    // A plate with an edge of the given width.
    void Plate(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint32_t edge, int32_t edgeWidth = 2) {
        Fill(x, y, w, h, edge);
        Fill(x + edgeWidth, y + edgeWidth, w - 2 * edgeWidth, h - 2 * edgeWidth, colour);
    }
    // A glossy bar: lighter at the top, darker at the bottom.
    void Bar(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        for (int32_t j = 0; j < h; ++j)
            Fill(x, y + j, w, 1, Scale(colour, 1.35f - 0.7f * float(j) / float(std::max(h - 1, 1))));
    }
    // Text in the debug font, each glyph pixel a block of scaleX x scaleY,
    // with a dark shadow one pixel down and right; centred in the box (a box
    // as wide and high as the text puts it at the box's corner).
    void Text(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text, int32_t scaleX, int32_t scaleY,
              uint32_t colour) {
        const int32_t advance = 6 * scaleX;
        const int32_t width = advance * int32_t(text.size()) - scaleX;
        int32_t penX = x + (w - width) / 2;
        const int32_t penY = y + (h - 7 * scaleY) / 2;
        for (const char c : text) {
            uint32_t glyph[7][5];
            DxDebugFont_DrawGlyph(int32_t(uint8_t(c)) - kDebugFontFirstChar, glyph, 5 * 4);
            for (int32_t pass = 0; pass < 2; ++pass)
                for (int32_t row = 0; row < 7; ++row)
                    for (int32_t col = 0; col < 5; ++col)
                        if (glyph[row][col])
                            Fill(penX + col * scaleX + (pass == 0 ? 1 : 0), penY + row * scaleY + (pass == 0 ? 1 : 0),
                                 scaleX, scaleY, pass == 0 ? 0xFF000000u : colour);
            penX += advance;
        }
    }
    void Text(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text, int32_t scale, uint32_t colour) {
        Text(x, y, w, h, text, scale, scale, colour);
    }
    const ImagePixels& Image() const { return image_; }

private:
    ImagePixels image_;
};

void Save(const Canvas& canvas, const fs::path& path) {
    std::vector<uint8_t> png;
    if (!Png_Encode(canvas.Image(), &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

// Frames, glyphs and labels (texture 0).
Canvas PaintGauge00() {
    Canvas c(512, 512);
    // Life bar frames: the bar's well at (20, 5), 440 x 18.
    for (int32_t side = 0; side < 2; ++side) {
        c.Plate(0, 32 * side, 480, 32, kPlate, kGold);
        c.Fill(18, 32 * side + 3, 444, 22, kEdge);
        c.Fill(20, 32 * side + 5, 440, 18, kWell);
    }
    // Meter frames: the bar's well at (16, 12), 296 x 14; the top rows stay
    // clear, so the digits above the frame show whole.
    const int32_t meterX[2] = {0, 96}, meterY[2] = {64, 96};
    for (int32_t side = 0; side < 2; ++side) {
        c.Plate(meterX[side], meterY[side] + 8, 320, 24, kPlate, kEdge);
        c.Fill(meterX[side] + 16, meterY[side] + 12, 296, 14, 0xFF081020u);
    }
    // Separators between meter bars.
    c.Fill(3, 138, 2, 20, kEdge);
    c.Fill(11, 138, 2, 20, kEdge);
    c.Text(352, 176, 114, 16, "FINAL", 2, kGold);
    // The round label is a digit, a raised suffix and the word, each at the
    // left of its cell: the cells overlap on the screen.
    const char* suffixes[4] = {"ST", "ND", "RD", "TH"};
    for (int32_t f = 0; f < 4; ++f) c.Text(32 * (11 + f), 193, 11, 7, suffixes[f], 1, kInk);
    for (int32_t d = 0; d < 10; ++d) c.Text(32 * d, 208, 32, 40, std::to_string(d), 5, kGold);
    c.Text(320, 208, 64, 40, "--", 5, kGold);
    c.Plate(384, 232, 32, 16, kPlate, kGold, 1);
    c.Text(384, 232, 32, 16, "TIME", 1, kInk);
    for (int32_t l = 0; l < 9; ++l) c.Text(16 * (l + 17), 305, 10, 14, std::to_string(l + 1), 2, kInk);
    c.Text(192, 305, 58, 14, "ROUND", 2, kInk);
    // The meter's digits sit at the top of their cells, above the frame.
    const char* digits = "0123456789%.";
    for (int32_t i = 0; i < 12; ++i) {
        c.Text(24 * i + 1, 402, 10, 21, std::string(1, digits[i]), 2, 3, 0xFF80E0FFu);
        c.Text(24 * i + 1, 434, 10, 14, std::string(1, digits[i]), 2, 0xFF80E0FFu);
    }
    c.Text(336, 408, 152, 32, "RELEASE", 3, 0xFFFF80E0u);
    c.Text(336, 440, 152, 32, "SURGE", 3, 0xFFC080FFu);
    return c;
}

// The bars (texture 2).
Canvas PaintGauge02() {
    Canvas c(512, 256);
    c.Bar(0, 0, 512, 16, 0xFFD0F060u);    // full life
    c.Bar(0, 16, 512, 16, 0xFFF0B020u);   // life
    c.Bar(0, 32, 512, 16, 0xFF40D0F0u);   // the alternate colour
    c.Bar(0, 48, 448, 16, 0xFFD02020u);   // the damage trail
    c.Bar(0, 64, 336, 16, 0xFFE040C0u);   // liberation
    c.Bar(0, 80, 336, 16, 0xFF9050F0u);   // liberation of type 2
    c.Bar(0, 96, 336, 16, 0xFF204880u);   // the partial bar
    c.Bar(0, 112, 336, 16, 0xFF3090F0u);  // lit bars
    c.Bar(0, 128, 336, 16, 0xFF70F0FFu);  // every bar lit
    // The meter rows scroll: faint diagonal bands every 48 pixels.
    for (int32_t row = 64; row < 144; ++row)
        for (int32_t x = 0; x < 336; x += 48) c.Fill(x + (row % 16), row, 6, 1, Scale(0xFFFFFFFFu, 0.85f));
    // The life bar's additive sheen: dark with soft bright bands.
    for (int32_t y = 160; y < 200; ++y)
        for (int32_t x = 0; x < 512; ++x) {
            const int32_t phase = (x + (y - 160)) % 128;
            const int32_t lift = phase < 24 ? 0x38 - std::abs(phase - 12) * 4 : 0;
            c.Set(x, y, 0xFF000000u | uint32_t(lift) * 0x010101u);
        }
    return c;
}

// The frame along the top (texture 3).
Canvas PaintGauge03() {
    Canvas c(512, 512);
    // The backing under the portraits and bars fades out downwards.
    for (int32_t y = 0; y < 112; ++y) {
        const uint32_t alpha = uint32_t(0xC0 * (112 - y) / 112);
        c.Fill(0, y, 512, 1, alpha << 24 | 0x0A1020u);
        c.Fill(0, 128 + y, 512, 1, alpha << 24 | 0x0A1020u);
    }
    // Gold rules under the bars; above them the pieces stay clear.
    c.Fill(120, 240 + 22, 392, 2, kGold);
    c.Fill(0, 296 + 22, 392, 2, kGold);
    return c;
}

// A portrait sheet: a bust in the character's colour on both sides, the
// name plates and the small icon.
Canvas PaintPortrait(uint32_t colour, const std::string& name) {
    Canvas c(256, 256);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t top = 112 * side;
        for (int32_t y = 0; y < 112; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                // Fades out towards the centre of the screen.
                const int32_t towardsCentre = side == 0 ? x : 255 - x;
                const uint32_t alpha = uint32_t(std::clamp(255 - (towardsCentre - 120) * 2, 0, 230));
                const float shade = 0.35f + 0.4f * float(112 - y) / 112.0f;
                c.Set(x, top + y, alpha << 24 | (Scale(colour, shade) & 0xFFFFFFu));
            }
        const int32_t cx = side == 0 ? 80 : 176;
        for (int32_t y = 0; y < 112; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                const int32_t hx = x - cx, hy = y - 44;
                const bool head = hx * hx + hy * hy < 22 * 22;
                const bool shoulders = y > 70 && std::abs(hx) < 48 - (y > 90 ? 0 : (90 - y));
                if (head || shoulders) c.Set(x, top + y, 0xFF000000u | (Scale(colour, 1.2f) & 0xFFFFFFu));
            }
    }
    for (int32_t side = 0; side < 2; ++side) {
        c.Plate(128 * side, 224, 128, 16, kPlate, colour, 1);
        c.Text(128 * side, 224, 128, 16, name, 2, kInk);
    }
    c.Plate(64, 240, 32, 16, Scale(colour, 0.6f), kEdge, 1);
    c.Text(64, 240, 32, 16, name.substr(0, 1), 2, kInk);
    return c;
}

// The effect patterns: one soft glow, placed and tinted per frame.
std::vector<uint8_t> PaintEffects() {
    PatFileDesc desc;
    PatPageDesc page;
    page.name = "gauge_ef01";
    page.width = page.height = 32;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const int32_t d2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            const uint8_t alpha = uint8_t(std::clamp(255 - d2, 0, 255));
            page.bgra.insert(page.bgra.end(), {255, 255, 255, alpha});
        }
    desc.pages.push_back(page);
    PatPartDesc part;
    part.number = 1;
    part.part.width = part.part.height = 32;
    part.part.centreX = part.part.centreY = 16;
    desc.parts.push_back(part);
    struct Family {
        const char* name;  // "%d": side + 1 where given; "%03d": the frame
        bool sided;
        uint32_t colour;
        float zoomX, zoomY;
    };
    const Family families[] = {
        {"win_n%03d", false, 0xFFFFE080u, 0.6f, 0.6f},
        {"win_c%03d", false, 0xFF80FFE0u, 0.6f, 0.6f},
        {"mantle_off_%dp%03d", true, 0xFFFF80E0u, 3.0f, 1.5f},
        {"mantle_off_%dp%03d_g", true, 0xFFFF60C0u, 10.0f, 1.0f},
        {"ccv_off_%dp%03d_g", true, 0xFFB070FFu, 10.0f, 1.0f},
        {"exs_%dpmax_%03d", true, 0xFF80E0FFu, 10.0f, 0.8f},
    };
    int32_t number = 0;
    for (const Family& family : families)
        for (int32_t side = 1; side <= (family.sided ? 2 : 1); ++side)
            for (int32_t frame = 0; frame < 8; ++frame) {
                char name[48];
                if (family.sided)
                    std::snprintf(name, sizeof name, family.name, side, frame);
                else
                    std::snprintf(name, sizeof name, family.name, frame);
                // Each burst grows and fades over its eight frames.
                PAniPartRef ref;
                ref.partNumber = 1;
                ref.zoomX = family.zoomX * (1.0f + 0.1f * float(frame));
                ref.zoomY = family.zoomY * (1.0f + 0.1f * float(frame));
                ref.colour = uint32_t(255 - frame * 28) << 24 | (family.colour & 0xFFFFFFu);
                ref.blendMode = 2;
                desc.patterns.push_back({number++, name, {{0, ref}}});
            }
    return PatFile_Write(desc);
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-cockpit-art GAMEDIR\n");
        return 2;
    }
    const fs::path dir = fs::path(argv[1]) / "grpdat" / "Cockpit";
    Save(PaintGauge00(), dir / "gauge_00.png");
    Save(PaintGauge02(), dir / "gauge_02.png");
    Save(PaintGauge03(), dir / "gauge_03.png");
    Save(PaintPortrait(0xFFE07030u, "SAMPLE"), dir / "chara" / "gauge_chr000.png");
    Save(PaintPortrait(0xFF7050D0u, "SHADOW"), dir / "chara" / "gauge_chr001.png");
    Tool_WriteFile(dir / "gauge_ef01.pat", PaintEffects());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-cockpit-art", argc, argv, Run); }
