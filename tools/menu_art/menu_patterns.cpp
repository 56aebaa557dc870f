#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "art_canvas.h"
#include "menu_art.h"
#include "pattern_parts.h"
#include "sprite/pat_writer.h"

namespace {

constexpr int32_t kBackWidth = 256, kBackHeight = 144, kBackZoom = 5;
constexpr int32_t kGlowSize = 128;
// The guide light's centre from the screen's centre: right of the caption.
constexpr int32_t kNaviLightX = 400, kNaviLightY = 60;
// The list backing sits behind the ten plates (x 80, y 96 to 520 on a
// 1280 x 720 screen), painted at half size; the pattern is drawn at the
// screen's centre.
constexpr int32_t kPanelWidth = 172, kPanelHeight = 228, kPanelZoom = 2;
constexpr int32_t kPanelLeft = 60 - 640, kPanelTop = 80 - 360;
// The cursor bar runs under a plate, from its left end past its right; its
// arrow stands just left of the plate.
constexpr int32_t kBarWidth = 256, kBarHeight = 32, kBarLeft = 64;
constexpr float kBarZoom = 1.25f;
constexpr int32_t kScreenWidthPixels = 1280, kScreenHeightPixels = 720;
// A sub-list's dimmed bar keeps the alpha of each frame under this tint.
constexpr uint32_t kCursorDimTint = 0x8098B8u;
// A row list's bar: 580 x 36 from the row's left end, centred on the row.
constexpr int32_t kRowBarWidth = 580, kRowBarHeight = 36;
// The frame around a 128 x 256 picture cell, centred on the cell: 6 pixels
// outside it, 4 pixels thick.
constexpr int32_t kCellFrameWidth = 140, kCellFrameHeight = 268, kCellFrameEdge = 4;
// The same around a 48 x 128 grid icon and a 96 x 168 colour thumbnail.
constexpr int32_t kIconFrameWidth = 54, kIconFrameHeight = 134, kThumbFrameWidth = 104, kThumbFrameHeight = 176;
// The item pages' row cursor (cursor type 3, 880 pixels) and a row list's
// (type 1, 600 pixels): a band centred on the row's anchor, which sits a
// little above the middle of the row's text.
constexpr int32_t kRowBandWidth = 256, kRowBandHeight = 32, kRowBandDrop = 2;
constexpr int32_t kItemCursorWidth = 880, kListCursorWidth = 600, kPanelCursorWidth = 800, kDialogCursorWidth = 420;

// A frame around a cell of the size (the picture cells' "gal_cursor_ac"). Enter: it closes in on
// the cell; loop: it pulses; leave: it fades.
void AddCellFrames(PatFileDesc& desc, int32_t dot, const char* format, int32_t width, int32_t height, uint32_t tint) {
    struct Frame {
        int32_t number;
        int32_t grow;  // pixels outside the resting frame, on each side
        uint32_t alpha;
    };
    const Frame frames[] = {{0, 18, 96},   {1, 12, 160},  {2, 6, 224},   {3, 0, 255},   {100, 0, 255}, {101, 0, 216},
                            {102, 0, 176}, {103, 0, 216}, {200, 0, 192}, {201, 2, 128}, {202, 4, 64},  {203, 6, 0}};
    for (const Frame& frame : frames) {
        const float w = float(width + 2 * frame.grow), h = float(height + 2 * frame.grow);
        const float left = -w / 2.0f, top = -h / 2.0f, edge = float(kCellFrameEdge);
        PatPatternDesc pattern{int32_t(desc.patterns.size()), Numbered(format, frame.number), {}};
        // Top, bottom, left and right edges.
        const float edges[4][4] = {{left, top + edge / 2.0f, w, edge},
                                   {left, -top - edge / 2.0f, w, edge},
                                   {left, 0.0f, edge, h},
                                   {-left - edge, 0.0f, edge, h}};
        for (int32_t slot = 0; slot < 4; ++slot) {
            PAniPartRef ref;
            ref.partNumber = dot;
            ref.x = int32_t(edges[slot][0]);
            ref.y = int32_t(edges[slot][1]);
            ref.zoomX = edges[slot][2] / float(kDotSize);
            ref.zoomY = edges[slot][3] / float(kDotSize);
            ref.colour = frame.alpha << 24 | tint;
            pattern.refs.push_back({slot, ref});
        }
        desc.patterns.push_back(pattern);
    }
}

// Soft diagonal light bands across the backdrop.
void PaintLightBands(cairo_t* cr) {
    for (int32_t band = 0; band < 4; ++band) {
        const double x = 60.0 + 70.0 * band, w = 14.0 + 8.0 * (band % 2);
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0.0);
        cairo_line_to(cr, x + w, 0.0);
        cairo_line_to(cr, x + w - 90.0, kBackHeight);
        cairo_line_to(cr, x - 90.0, kBackHeight);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.55, 0.85, 1.0, 0.05);
        cairo_fill(cr);
    }
}

// Night blue to deep teal, with the light bands.
ImagePixels PaintBackdrop() {
    ArtCanvas canvas(kBackWidth, kBackHeight);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0.0, 0.0, 0.0, kBackHeight);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.04, 0.07, 0.16);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.05, 0.16, 0.24);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.03, 0.09, 0.14);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    PaintLightBands(cr);
    return canvas.Pixels();
}

// A stage's thumbnail (opaque pixels) under a night-blue veil, so the
// online menus' panels read over it, with the light bands; the plain
// backdrop without one.
ImagePixels PaintStageBackdrop(const ImagePixels& thumbnail) {
    if (thumbnail.width <= 0 || thumbnail.height <= 0) return PaintBackdrop();
    ArtCanvas canvas(kBackWidth, kBackHeight);
    cairo_t* cr = canvas.Cr();
    std::vector<uint32_t> opaque(thumbnail.argb.size());
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = 0xFF000000u | thumbnail.argb[i];
    cairo_surface_t* picture =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(opaque.data()), CAIRO_FORMAT_ARGB32,
                                            thumbnail.width, thumbnail.height, thumbnail.width * 4);
    cairo_save(cr);
    cairo_scale(cr, double(kBackWidth) / thumbnail.width, double(kBackHeight) / thumbnail.height);
    cairo_set_source_surface(cr, picture, 0.0, 0.0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
    cairo_set_source_rgba(cr, 0.03, 0.06, 0.14, 0.5);
    cairo_paint(cr);
    PaintLightBands(cr);
    return canvas.Pixels();
}

// The nine menu backgrounds' skies, each a different hour: a top, a
// horizon and a ground colour, and the tint of the glows.
struct MenuSky {
    double top[3], horizon[3], ground[3], glow[3];
};
constexpr MenuSky kMenuSkies[] = {
    {{0.04, 0.07, 0.16}, {0.10, 0.26, 0.38}, {0.03, 0.09, 0.14}, {0.55, 0.85, 1.00}},
    {{0.10, 0.04, 0.14}, {0.46, 0.18, 0.26}, {0.08, 0.04, 0.10}, {1.00, 0.60, 0.55}},
    {{0.02, 0.08, 0.08}, {0.08, 0.32, 0.28}, {0.02, 0.06, 0.06}, {0.60, 1.00, 0.80}},
    {{0.12, 0.06, 0.02}, {0.52, 0.30, 0.10}, {0.10, 0.05, 0.03}, {1.00, 0.80, 0.45}},
    {{0.05, 0.04, 0.16}, {0.24, 0.18, 0.44}, {0.04, 0.03, 0.12}, {0.75, 0.65, 1.00}},
    {{0.02, 0.03, 0.06}, {0.14, 0.18, 0.26}, {0.02, 0.02, 0.04}, {0.80, 0.90, 1.00}},
    {{0.14, 0.03, 0.05}, {0.40, 0.10, 0.10}, {0.06, 0.02, 0.03}, {1.00, 0.50, 0.35}},
    {{0.03, 0.10, 0.14}, {0.16, 0.40, 0.46}, {0.02, 0.08, 0.10}, {0.70, 1.00, 1.00}},
    {{0.08, 0.08, 0.04}, {0.30, 0.32, 0.14}, {0.05, 0.06, 0.03}, {0.95, 1.00, 0.60}},
};

// A menu background without a stage: its sky's gradient, a large soft
// sun low on the horizon, rings of light round it, a row of far hills and
// the light bands.
ImagePixels PaintMenuSky(int32_t number) {
    const MenuSky& sky = kMenuSkies[size_t((number - 1) % 9)];
    ArtCanvas canvas(kBackWidth, kBackHeight);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* fall = cairo_pattern_create_linear(0.0, 0.0, 0.0, kBackHeight);
    cairo_pattern_add_color_stop_rgb(fall, 0.0, sky.top[0], sky.top[1], sky.top[2]);
    cairo_pattern_add_color_stop_rgb(fall, 0.62, sky.horizon[0], sky.horizon[1], sky.horizon[2]);
    cairo_pattern_add_color_stop_rgb(fall, 1.0, sky.ground[0], sky.ground[1], sky.ground[2]);
    cairo_set_source(cr, fall);
    cairo_paint(cr);
    cairo_pattern_destroy(fall);
    const double sunX = 40.0 + 22.0 * number, sunY = kBackHeight * 0.6;
    cairo_pattern_t* sun = cairo_pattern_create_radial(sunX, sunY, 0.0, sunX, sunY, 70.0);
    cairo_pattern_add_color_stop_rgba(sun, 0.0, sky.glow[0], sky.glow[1], sky.glow[2], 0.55);
    cairo_pattern_add_color_stop_rgba(sun, 0.25, sky.glow[0], sky.glow[1], sky.glow[2], 0.2);
    cairo_pattern_add_color_stop_rgba(sun, 1.0, sky.glow[0], sky.glow[1], sky.glow[2], 0.0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    cairo_set_line_width(cr, 0.8);
    for (int32_t ring = 1; ring <= 3; ++ring) {
        cairo_new_path(cr);
        cairo_arc(cr, sunX, sunY, 16.0 * ring + 4.0 * (number % 3), 0.0, 2.0 * std::numbers::pi);
        cairo_set_source_rgba(cr, sky.glow[0], sky.glow[1], sky.glow[2], 0.12 / ring);
        cairo_stroke(cr);
    }
    // Far hills: a soft ridge whose waves differ from sky to sky.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, kBackHeight);
    for (int32_t x = 0; x <= kBackWidth; x += 4) {
        const double wave = std::sin(x * (0.025 + 0.004 * number) + number) * 6.0 + std::sin(x * 0.071) * 3.0;
        cairo_line_to(cr, x, kBackHeight * 0.74 + wave);
    }
    cairo_line_to(cr, kBackWidth, kBackHeight);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, sky.ground[0], sky.ground[1], sky.ground[2], 0.9);
    cairo_fill(cr);
    PaintLightBands(cr);
    return canvas.Pixels();
}

// A soft round glow, white (the pattern tints it).
ImagePixels PaintGlow() {
    ArtCanvas canvas(kGlowSize, kGlowSize);
    cairo_t* cr = canvas.Cr();
    const double c = kGlowSize / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0.0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 1.0, 1.0, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 0.5, 1.0, 1.0, 1.0, 0.25);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 1.0, 1.0, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    return canvas.Pixels();
}

// The plain system voice's navigator: a guide light, a bright core in two
// rings with four sparks on the outer one.
ImagePixels PaintGuideLight() {
    ArtCanvas canvas(kPage, kPage);
    cairo_t* cr = canvas.Cr();
    const double c = kPage / 2.0;
    cairo_pattern_t* core = cairo_pattern_create_radial(c, c, 0.0, c, c, 70.0);
    cairo_pattern_add_color_stop_rgba(core, 0.0, 1.0, 0.98, 0.90, 1.0);
    cairo_pattern_add_color_stop_rgba(core, 0.35, 0.95, 0.80, 0.45, 0.9);
    cairo_pattern_add_color_stop_rgba(core, 1.0, 0.90, 0.55, 0.20, 0.0);
    cairo_set_source(cr, core);
    cairo_arc(cr, c, c, 70.0, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    cairo_set_source_rgba(cr, 0.95, 0.85, 0.55, 0.8);
    cairo_set_line_width(cr, 3.0);
    cairo_arc(cr, c, c, 88.0, 0.0, 2.0 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.75, 0.85, 1.0, 0.6);
    cairo_arc(cr, c, c, 110.0, 0.0, 2.0 * std::numbers::pi);
    cairo_stroke(cr);
    for (int32_t spark = 0; spark < 4; ++spark) {
        const double angle = std::numbers::pi / 4.0 + spark * std::numbers::pi / 2.0;
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.95);
        cairo_arc(cr, c + 110.0 * std::cos(angle), c + 110.0 * std::sin(angle), 6.0, 0.0, 2.0 * std::numbers::pi);
        cairo_fill(cr);
    }
    return canvas.Pixels();
}

// The dark glass panel the list stands on, with a lit rim.
ImagePixels PaintListPanel() {
    ArtCanvas canvas(kPanelWidth, kPanelHeight);
    cairo_t* cr = canvas.Cr();
    Art_RoundedRect(cr, 1.0, 1.0, kPanelWidth - 2.0, kPanelHeight - 2.0, 6.0);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0.0, 0.0, kPanelWidth, 0.0);
    cairo_pattern_add_color_stop_rgba(glass, 0.0, 0.02, 0.04, 0.08, 0.75);
    cairo_pattern_add_color_stop_rgba(glass, 1.0, 0.02, 0.04, 0.08, 0.35);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 0.5, 0.83, 0.94, 0.6);
    cairo_stroke(cr);
    return canvas.Pixels();
}

// The cursor: a translucent warm bar with bright rims that fades to the
// right (the plate's lettering shows through it) and an arrow head at its
// left end.
ImagePixels PaintCursorBar() {
    ArtCanvas canvas(kBarWidth, kBarHeight);
    cairo_t* cr = canvas.Cr();
    const double left = 10.0, top = 3.0, bottom = kBarHeight - 3.0;
    cairo_pattern_t* bar = cairo_pattern_create_linear(left, 0.0, kBarWidth, 0.0);
    cairo_pattern_add_color_stop_rgba(bar, 0.0, 1.0, 0.62, 0.2, 0.55);
    cairo_pattern_add_color_stop_rgba(bar, 0.6, 1.0, 0.55, 0.2, 0.3);
    cairo_pattern_add_color_stop_rgba(bar, 1.0, 1.0, 0.5, 0.2, 0.0);
    cairo_set_source(cr, bar);
    cairo_rectangle(cr, left, top, kBarWidth - left, bottom - top);
    cairo_fill(cr);
    cairo_pattern_destroy(bar);
    cairo_pattern_t* rim = cairo_pattern_create_linear(left, 0.0, kBarWidth, 0.0);
    cairo_pattern_add_color_stop_rgba(rim, 0.0, 1.0, 0.85, 0.5, 1.0);
    cairo_pattern_add_color_stop_rgba(rim, 1.0, 1.0, 0.85, 0.5, 0.0);
    cairo_set_source(cr, rim);
    cairo_rectangle(cr, left, top, kBarWidth - left, 1.5);
    cairo_rectangle(cr, left, bottom - 1.5, kBarWidth - left, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    cairo_move_to(cr, 0.0, kBarHeight / 2.0 - 7.0);
    cairo_line_to(cr, 8.0, kBarHeight / 2.0);
    cairo_line_to(cr, 0.0, kBarHeight / 2.0 + 7.0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1.0, 0.8, 0.4, 1.0);
    cairo_fill(cr);
    return canvas.Pixels();
}

// The row band: warm light strongest in the middle, fading towards both
// ends, with bright rims along its top and bottom.
ImagePixels PaintRowBand() {
    ArtCanvas canvas(kRowBandWidth, kRowBandHeight);
    cairo_t* cr = canvas.Cr();
    auto band = [&](double top, double height, double alpha) {
        cairo_pattern_t* fade = cairo_pattern_create_linear(0.0, 0.0, kRowBandWidth, 0.0);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, 1.0, 0.62, 0.25, 0.0);
        cairo_pattern_add_color_stop_rgba(fade, 0.15, 1.0, 0.62, 0.25, alpha);
        cairo_pattern_add_color_stop_rgba(fade, 0.85, 1.0, 0.62, 0.25, alpha);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, 1.0, 0.62, 0.25, 0.0);
        cairo_set_source(cr, fade);
        cairo_rectangle(cr, 0.0, top, kRowBandWidth, height);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    };
    band(3.0, kRowBandHeight - 6.0, 0.35);
    band(2.0, 1.5, 1.0);
    band(kRowBandHeight - 3.5, 1.5, 1.0);
    return canvas.Pixels();
}

// "cursorNN_": the row cursor of cursor type NN, as SceneMenuCursor plays it:
// enter 000-003 (the band opens from the middle), loop 100-103 (it pulses).
void AddRowCursor(PatFileDesc& desc, int32_t band, int32_t type, int32_t width) {
    struct Frame {
        int32_t number;
        float open;  // share of the full width
        uint32_t alpha;
    };
    const Frame frames[] = {{0, 0.25f, 96},   {1, 0.5f, 160},   {2, 0.75f, 224},  {3, 1.0f, 255},
                            {100, 1.0f, 255}, {101, 1.0f, 216}, {102, 1.0f, 184}, {103, 1.0f, 216}};
    for (const Frame& frame : frames) {
        PAniPartRef ref;
        ref.partNumber = band;
        ref.y = kRowBandDrop;
        ref.zoomX = frame.open * float(width) / float(kRowBandWidth);
        ref.colour = frame.alpha << 24 | 0xFFFFFFu;
        char name[32];
        std::snprintf(name, sizeof name, "cursor%02d_%03d", type, frame.number);
        AddPattern(desc, name, ref);
    }
}

}  // namespace

std::vector<uint8_t> MenuArt_PaintBackground(int32_t backdropY) {
    PatFileDesc desc;
    const int32_t back = AddWholePart(desc, "menu_bg00", PaintBackdrop(), kBackWidth / 2, kBackHeight / 2);
    const int32_t glow = AddWholePart(desc, "option_bgef00", PaintGlow(), kGlowSize / 2, kGlowSize / 2);
    const int32_t panel = AddWholePart(desc, "option_listbg00", PaintListPanel(), 0, 0);
    static_assert(kBackWidth <= kPage && kBackHeight <= kPage && kGlowSize <= kPage && kPanelHeight <= kPage &&
                  kBarWidth <= kPage);
    // The backdrop breathes: its twelve frames brighten and dim once a cycle.
    for (int32_t frame = 0; frame < 12; ++frame) {
        PAniPartRef ref;
        ref.partNumber = back;
        ref.zoomX = ref.zoomY = float(kBackZoom);
        ref.y = backdropY;
        const double light = 0.88 + 0.12 * (0.5 + 0.5 * std::cos(frame * std::numbers::pi / 6.0));
        const uint32_t level = uint32_t(std::lround(255.0 * light));
        ref.colour = 0xFF000000u | level << 16 | level << 8 | level;
        AddPattern(desc, Numbered("menu_bg%03d", frame), ref);
    }
    PAniPartRef effect;
    effect.partNumber = glow;
    effect.x = 260;
    effect.y = -140;
    effect.zoomX = effect.zoomY = 7.0f;
    effect.colour = 0x6040B0FFu;
    effect.blendMode = 2;
    AddPattern(desc, "option_bgef000", effect);
    PAniPartRef list;
    list.partNumber = panel;
    list.x = kPanelLeft;
    list.y = kPanelTop;
    list.zoomX = list.zoomY = float(kPanelZoom);
    AddPattern(desc, "option_listbg000", list);
    return PatFile_Write(desc);
}

namespace {
// A menu background file: the picture as menu_bg100 over the whole screen
// from its centre.
std::vector<uint8_t> MenuBackgroundFile(const ImagePixels& picture) {
    PatFileDesc desc;
    const int32_t back = AddWholePart(desc, "menu_bg00", picture, kBackWidth / 2, kBackHeight / 2);
    PAniPartRef ref;
    ref.partNumber = back;
    ref.zoomX = ref.zoomY = float(kBackZoom);
    AddPattern(desc, "menu_bg100", ref);
    return PatFile_Write(desc);
}
}  // namespace

std::vector<uint8_t> MenuArt_PaintStageBackground(const ImagePixels& thumbnail) {
    return MenuBackgroundFile(PaintStageBackdrop(thumbnail));
}

std::vector<uint8_t> MenuArt_PaintMenuBackground(int32_t number) { return MenuBackgroundFile(PaintMenuSky(number)); }


std::vector<uint8_t> MenuArt_PaintEmbers() {
    PatFileDesc desc;
    const int32_t glow = AddWholePart(desc, "honoo00", PaintGlow(), kGlowSize / 2, kGlowSize / 2);
    // A warm glow that flickers: six frames of a little more or less light.
    const uint32_t alphas[] = {0x38, 0x44, 0x50, 0x48, 0x3C, 0x30};
    for (int32_t frame = 0; frame < 6; ++frame) {
        PAniPartRef ref;
        ref.partNumber = glow;
        ref.zoomX = 8.0f + 0.2f * float(frame % 3);
        ref.zoomY = 5.0f + 0.15f * float(frame % 2);
        ref.colour = alphas[frame] << 24 | 0xFF8030u;
        ref.blendMode = 2;
        AddPattern(desc, Numbered("Cursor_%02d", frame), ref);
    }
    return PatFile_Write(desc);
}

// The custom colour editor's part marker: a gold bead with a dark rim.
constexpr int32_t kBeadSize = 16;
ImagePixels PaintBead() {
    ArtCanvas canvas(kBeadSize, kBeadSize);
    cairo_t* cr = canvas.Cr();
    cairo_arc(cr, kBeadSize / 2.0, kBeadSize / 2.0, kBeadSize / 2.0 - 1.5, 0.0, 2.0 * std::numbers::pi);
    Art_SetColour(cr, 0xFFF0D070u);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    Art_SetColour(cr, 0xFF0A1424u);
    cairo_stroke(cr);
    return canvas.Pixels();
}

// The palette list's arrows: a gold tip pointing up or down.
constexpr int32_t kTipWidth = 24, kTipHeight = 14;
ImagePixels PaintTip(bool down) {
    ArtCanvas canvas(kTipWidth, kTipHeight);
    cairo_t* cr = canvas.Cr();
    const double point = down ? kTipHeight - 1.0 : 1.0, base = down ? 1.0 : kTipHeight - 1.0;
    cairo_move_to(cr, kTipWidth / 2.0, point);
    cairo_line_to(cr, kTipWidth - 1.0, base);
    cairo_line_to(cr, 1.0, base);
    cairo_close_path(cr);
    Art_SetColour(cr, 0xFFF0D070u);
    cairo_fill(cr);
    return canvas.Pixels();
}

// The custom colour editor's buttons: the part bar's resting band, the
// palette rows' bands (the entry palette's gold), the part markers (a
// bead, larger for the base colour) with their flash, and the arrows.
void AddColourEditButtons(PatFileDesc& desc, int32_t dot) {
    const struct {
        const char* name;
        int32_t left, width, height;
        uint32_t colour;
    } bands[] = {{"Rcursor352_na_300", 0, 352, 44, 0x40101828u},
                 {"pale_cursor_na_000", -100, 200, 36, 0x40101828u},
                 {"pale_cursor_na_100", -100, 200, 36, 0x80F0D070u}};
    for (const auto& band : bands) {
        PAniPartRef ref;
        ref.partNumber = dot;
        ref.x = band.left;
        ref.zoomX = float(band.width) / float(kDotSize);
        ref.zoomY = float(band.height) / float(kDotSize);
        ref.colour = band.colour;
        AddPattern(desc, band.name, ref);
    }
    const int32_t bead = AddWholePart(desc, "cursor_color00", PaintBead(), kBeadSize / 2, kBeadSize / 2);
    const uint32_t pulse[4] = {255, 200, 150, 200};
    // The base colour's bead stands 10 pixels above its row's middle, the
    // others' 10 below: each is drawn on the middle.
    const struct {
        const char* format;
        float zoom;
        bool flash;
        int32_t y;
    } beads[] = {{"cursor_color00%d", 1.0f, false, -10}, {"cursor_color01%d", 1.0f, false, -10},
                 {"cursor_color02%d", 1.5f, false, 10},  {"cursor_color10%d", 1.0f, true, -10},
                 {"cursor_color11%d", 1.0f, true, -10}};
    for (const auto& b : beads)
        for (int32_t frame = 0; frame < 4; ++frame) {
            PAniPartRef ref;
            ref.partNumber = bead;
            ref.y = b.y;
            ref.zoomX = ref.zoomY = b.zoom * (b.flash ? 1.0f + 0.25f * float(frame) : 1.0f);
            ref.colour = (b.flash ? uint32_t(255 - 60 * frame) : pulse[frame]) << 24 | 0xFFFFFFu;
            AddPattern(desc, Numbered(b.format, frame), ref);
        }
    for (int32_t down = 0; down < 2; ++down) {
        const int32_t tip = AddWholePart(desc, down ? "arrow_ef10" : "arrow_ef00", PaintTip(down != 0), kTipWidth / 2,
                                         kTipHeight / 2);
        for (int32_t frame = 0; frame < 4; ++frame) {
            PAniPartRef ref;
            ref.partNumber = tip;
            ref.y = (down ? 1 : -1) * 2 * frame;
            ref.colour = uint32_t(255 - 40 * frame) << 24 | 0xFFFFFFu;
            AddPattern(desc, Numbered(down ? "arrow_ef1%02d" : "arrow_ef0%02d", frame), ref);
        }
    }
}

std::vector<uint8_t> MenuArt_PaintCursor() {
    PatFileDesc desc;
    const int32_t bar = AddWholePart(desc, "cursor_ef00", PaintCursorBar(), 0, kBarHeight / 2);
    struct Frame {
        int32_t number;
        float width;     // share of the bar's length
        uint32_t alpha;
    };
    // Enter: the bar grows out of its arrow; loop: it pulses; leave: it fades.
    const Frame frames[] = {{0, 0.25f, 96},    {1, 0.5f, 160},   {2, 0.75f, 224},  {3, 1.0f, 255},
                            {100, 1.0f, 255},  {101, 1.0f, 224}, {102, 1.0f, 200}, {103, 1.0f, 224},
                            {200, 1.0f, 192},  {201, 1.0f, 128}, {202, 1.0f, 64},  {203, 1.0f, 0}};
    for (const Frame& frame : frames) {
        PAniPartRef ref;
        ref.partNumber = bar;
        ref.x = kBarLeft;
        ref.zoomX = frame.width * kBarZoom;
        ref.zoomY = kBarZoom;
        ref.colour = frame.alpha << 24 | 0xFFFFFFu;
        AddPattern(desc, Numbered("Lcursor352_ac_%03d", frame.number), ref);
        // The same bar, dimmed: a list item whose screen has moved on to a
        // sub-list (enter and leave frames only).
        if (frame.number < 100 || frame.number >= 200) {
            ref.colour = frame.alpha << 24 | kCursorDimTint;
            AddPattern(desc, Numbered("Lcursor352_na_%03d", frame.number), ref);
        }
        // The long bar of a row list, drawn from its left end.
        ref.x = 0;
        ref.zoomX = frame.width * float(kRowBarWidth) / float(kBarWidth);
        ref.zoomY = float(kRowBarHeight) / float(kBarHeight);
        ref.colour = frame.alpha << 24 | 0xFFFFFFu;
        AddPattern(desc, Numbered("Rcursor592_ac_%03d", frame.number), ref);
    }
    // The customize screens' bars: the top menu's column (its dimmed twin
    // while a sub-list is open), its sub-list, and the card menus' rows, each
    // drawn from its row's anchor.
    struct BarSet {
        const char* name;
        int32_t left, width, height;
        bool dimmed;
    };
    const BarSet sets[] = {{"Lcursor384", 32, 352, 40, true},  {"Rcursor288", 0, 288, kRowBarHeight, false},
                           {"Rcursor656", 0, 656, kRowBarHeight, false}, {"Rcursor352", 0, 352, 44, true},
                           {"pale_cursor", -100, 200, 36, false}};
    for (const BarSet& set : sets)
        for (const Frame& frame : frames) {
            PAniPartRef ref;
            ref.partNumber = bar;
            ref.x = set.left;
            ref.zoomX = frame.width * float(set.width) / float(kBarWidth);
            ref.zoomY = float(set.height) / float(kBarHeight);
            ref.colour = frame.alpha << 24 | 0xFFFFFFu;
            AddPattern(desc, Numbered((std::string(set.name) + "_ac_%03d").c_str(), frame.number), ref);
            // Dimmed: the enter and leave frames and the held grey bar (100).
            if (!set.dimmed || (frame.number > 100 && frame.number < 200)) continue;
            ref.colour = frame.alpha << 24 | kCursorDimTint;
            AddPattern(desc, Numbered((std::string(set.name) + "_na_%03d").c_str(), frame.number), ref);
        }
    const int32_t frameDot = AddWholePart(desc, "cursor_ef02", PaintWhiteDot(), 0, kDotSize / 2);
    AddCellFrames(desc, frameDot, "gal_cursor_ac_%03d", kCellFrameWidth, kCellFrameHeight, 0xFFE060u);
    // The customize colour screens' frames: around a fighter's grid icon and
    // around a colour's thumbnail.
    AddCellFrames(desc, frameDot, "csel_cursor_ac_%03d", kIconFrameWidth, kIconFrameHeight, 0xFFE060u);
    AddCellFrames(desc, frameDot, "color_cursor_ac_%03d", kThumbFrameWidth, kThumbFrameHeight, 0xFFE060u);
    // The plain band behind each row of a row list, of the customize
    // sub-lists and of the card menus.
    const int32_t dot = AddWholePart(desc, "cursor_ef01", PaintWhiteDot(), 0, kDotSize / 2);
    for (const auto& [name, width] : {std::pair{"Rcursor592_na_000", kRowBarWidth}, std::pair{"Rcursor288_na_000", 288},
                                      std::pair{"Rcursor656_na_000", 656}}) {
        PAniPartRef band;
        band.partNumber = dot;
        band.zoomX = float(width) / float(kDotSize);
        band.zoomY = float(kRowBarHeight) / float(kDotSize);
        band.colour = 0x40101828u;
        AddPattern(desc, name, band);
    }
    AddColourEditButtons(desc, dot);
    const int32_t rowBand = AddWholePart(desc, "cursor_ef03", PaintRowBand(), kRowBandWidth / 2, kRowBandHeight / 2);
    AddRowCursor(desc, rowBand, 3, kItemCursorWidth);
    AddRowCursor(desc, rowBand, 1, kListCursorWidth);
    // The dialogs' choices, the key settings' rows and the matching window's
    // answers.
    AddRowCursor(desc, rowBand, 0, kDialogCursorWidth);
    // The online setting panels' row cursor.
    AddRowCursor(desc, rowBand, 2, kPanelCursorWidth);
    MenuArt_AddOnlineCursors(desc);
    return PatFile_Write(desc);
}

std::vector<uint8_t> MenuArt_PaintTitle(const ImagePixels& backdrop, const ImagePixels& lettering) {
    PatFileDesc desc;
    const int32_t back = AddWholePart(desc, "title_back", backdrop, backdrop.width / 2, backdrop.height / 2);
    // The lettering is wider than a page: it is cut into page-wide columns,
    // each centred on the lettering's middle, so drawn at one place they
    // join up again at the size it was painted.
    std::vector<int32_t> columns;
    for (int32_t left = 0; left < lettering.width; left += kPage) {
        ImagePixels column;
        column.width = std::min(kPage, lettering.width - left);
        column.height = lettering.height;
        for (int32_t y = 0; y < column.height; ++y) {
            const auto row = lettering.argb.begin() + ptrdiff_t(y) * lettering.width + left;
            column.argb.insert(column.argb.end(), row, row + column.width);
        }
        columns.push_back(AddWholePart(desc, Numbered("title_logo%02d", int32_t(columns.size())).c_str(), column,
                                       lettering.width / 2 - left, lettering.height / 2));
    }
    PAniPartRef backRef;
    backRef.partNumber = back;
    backRef.zoomX = float(kScreenWidthPixels) / float(backdrop.width);
    backRef.zoomY = float(kScreenHeightPixels) / float(backdrop.height);
    AddPattern(desc, "title_back", backRef);
    // The lettering glows and dims in turn.
    for (int32_t frame = 0; frame < 2; ++frame) {
        PatPatternDesc pattern{int32_t(desc.patterns.size()), Numbered("title_logo_%03d", frame), {}};
        for (size_t slot = 0; slot < columns.size(); ++slot) {
            PAniPartRef ref;
            ref.partNumber = columns[slot];
            ref.y = -90;
            ref.colour = frame == 0 ? 0xFFFFFFFFu : 0xFFB8C8E0u;
            pattern.refs.push_back({int32_t(slot), ref});
        }
        desc.patterns.push_back(pattern);
    }
    return PatFile_Write(desc);
}

std::vector<uint8_t> MenuArt_PaintGuideNavigator() {
    PatFileDesc desc;
    const int32_t light = AddWholePart(desc, "menucha_system", PaintGuideLight(), kPage / 2, kPage / 2);
    const int32_t glow = AddWholePart(desc, "menucha_glow", PaintGlow(), kGlowSize / 2, kGlowSize / 2);
    // It breathes: six frames a little larger and brighter, then back, with
    // a soft glow behind it; it hovers right of the caption.
    const float zooms[] = {1.50f, 1.55f, 1.60f, 1.62f, 1.58f, 1.52f};
    const uint32_t glows[] = {0x50, 0x60, 0x70, 0x78, 0x68, 0x58};
    for (int32_t frame = 0; frame < 6; ++frame) {
        PAniPartRef back;
        back.partNumber = glow;
        back.x = kNaviLightX;
        back.y = kNaviLightY;
        back.zoomX = back.zoomY = 4.0f * zooms[frame];
        back.colour = glows[frame] << 24 | 0xFFC070u;
        back.blendMode = 2;
        PAniPartRef front;
        front.partNumber = light;
        front.x = kNaviLightX;
        front.y = kNaviLightY - 4 * (frame % 3);
        front.zoomX = front.zoomY = zooms[frame];
        desc.patterns.push_back({int32_t(desc.patterns.size()), Numbered("menucha%03d", frame), {{0, back}, {1, front}}});
        // The announcer menu's picture of the standard announcer: the first
        // frame.
        if (frame == 0) desc.patterns.push_back({int32_t(desc.patterns.size()), "menu_preview000", {{0, back}, {1, front}}});
    }
    return PatFile_Write(desc);
}

std::vector<uint8_t> MenuArt_PaintNowLoading() {
    constexpr int32_t kDots = 8;
    constexpr double kRadius = 28.0;
    // The dots are the glow, drawn small: about 28 pixels across.
    constexpr float kDotZoom = 28.0f / float(kGlowSize);
    PatFileDesc desc;
    const int32_t dot = AddWholePart(desc, "now_loading_dot", PaintGlow(), kGlowSize / 2, kGlowSize / 2);
    // By how far a dot lies behind the lit one: its light and its size.
    const uint32_t alphas[kDots] = {255, 224, 192, 160, 136, 112, 104, 104};
    const float zooms[kDots] = {1.25f, 1.1f, 1.0f, 0.9f, 0.8f, 0.75f, 0.75f, 0.75f};
    for (int32_t frame = 0; frame < kDots; ++frame) {
        PatPatternDesc pattern{int32_t(desc.patterns.size()), Numbered("now_loading%03d", frame), {}};
        for (int32_t n = 0; n < kDots; ++n) {
            // Dot 0 at the top, the others clockwise.
            const double angle = 2.0 * std::numbers::pi * n / kDots;
            const int32_t behind = (frame - n + kDots) % kDots;
            PAniPartRef ref;
            ref.partNumber = dot;
            ref.x = int32_t(std::lround(kRadius * std::sin(angle)));
            ref.y = int32_t(std::lround(-kRadius * std::cos(angle)));
            ref.zoomX = ref.zoomY = zooms[behind] * kDotZoom;
            ref.colour = alphas[behind] << 24 | 0xD8E8FFu;
            pattern.refs.push_back({n, ref});
        }
        desc.patterns.push_back(pattern);
    }
    return PatFile_Write(desc);
}
