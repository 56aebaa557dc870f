#include "talk_ending_pictures.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cairo_pixels.h"
#include "scene/net_sprite_rects.h"
#include "stage_paintings.h"
#include "stage_screen.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFace = "IPAPGothic";

struct Rgb {
    double r, g, b;
};

// The painted stage with every pixel moved towards a colour: the evening's
// glow, the night's blue, the morning's pale gold.
struct Tint {
    Rgb colour;
    double share;
};

uint32_t Graded(uint32_t argb, const void* context) {
    const Tint& tint = *static_cast<const Tint*>(context);
    const auto mix = [&](int32_t shift, double target) {
        const double v = double((argb >> shift) & 0xFF);
        return uint32_t(v + (target * 255.0 - v) * tint.share) << shift;
    };
    return (argb & 0xFF000000u) | mix(16, tint.colour.r) | mix(8, tint.colour.g) | mix(0, tint.colour.b);
}

// A cairo picture of w x h, handed over when done.
class Canvas {
public:
    Canvas(int32_t w, int32_t h)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {
        cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    ~Canvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* operator->() const { return cr_; }
    cairo_t* get() const { return cr_; }
    ImagePixels Pixels() {
        cairo_surface_flush(surface_);
        return CairoPixels_Straight(surface_);
    }
    // Text centred on x with its baseline at y.
    void Centred(double x, double y, double size, const std::string& text, Rgb colour) {
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, text.c_str(), &extents);
        cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
        cairo_move_to(cr_, x - extents.width / 2 - extents.x_bearing, y);
        cairo_show_text(cr_, text.c_str());
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// One staff-roll image: a heading and its lines, on a clear ground.
struct Credit {
    const char* heading;
    std::vector<const char*> lines;
    int32_t height;
};

ImagePixels CreditPicture(const Credit& credit) {
    constexpr int32_t kWidth = 400;
    Canvas canvas(kWidth, credit.height);
    canvas.Centred(kWidth / 2.0, 60, 30, credit.heading, {0.95, 0.82, 0.45});
    double y = 120;
    for (const char* line : credit.lines) {
        canvas.Centred(kWidth / 2.0, y, 24, line, {1.0, 1.0, 1.0});
        y += 44;
    }
    return canvas.Pixels();
}

// The fighter's card: a framed figure against the fighter's colours, and the
// name below.
ImagePixels CardPicture(const std::string& name, Rgb robe, Rgb ground) {
    constexpr int32_t kW = 480, kH = 600;
    Canvas canvas(kW, kH);
    cairo_t* cr = canvas.get();
    cairo_set_source_rgb(cr, 0.91, 0.85, 0.69);
    cairo_paint(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 12, 0, kH - 12);
    cairo_pattern_add_color_stop_rgb(sky, 0, ground.r * 0.5, ground.g * 0.5, ground.b * 0.5);
    cairo_pattern_add_color_stop_rgb(sky, 1, ground.r, ground.g, ground.b);
    cairo_rectangle(cr, 12, 12, kW - 24, kH - 24);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Head, shoulders and robe.
    cairo_set_source_rgb(cr, robe.r, robe.g, robe.b);
    cairo_arc(cr, kW / 2.0, 190, 62, 0, 6.2832);
    cairo_fill(cr);
    cairo_move_to(cr, kW / 2.0 - 150, kH - 80);
    cairo_curve_to(cr, kW / 2.0 - 140, 300, kW / 2.0 + 140, 300, kW / 2.0 + 150, kH - 80);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_arc(cr, kW / 2.0 - 20, 170, 18, 0, 6.2832);
    cairo_fill(cr);
    canvas.Centred(kW / 2.0, kH - 34, 40, name, {1.0, 1.0, 1.0});
    return canvas.Pixels();
}

// The selection frame's nine parts (entries 42-50 of the online screens'
// rectangles): one rounded gold outline around the cells' whole area, whose
// 512-wide left pieces leave their first 16 columns clear, so the box the
// back log draws from the screen's left edge shows from x 16. The middle
// pieces are stretched: along them the outline is the same at every step.
void PaintBackLogFrame(cairo_t* cr) {
    const NetSpriteRect& topLeft = kNetSpriteRects[kNetLogBoxFirstCell];
    const NetSpriteRect& bottomRight = kNetSpriteRects[kNetLogBoxFirstCell + kNetBoxCellCount - 1];
    constexpr double kClear = 16, kLine = 3, kGlow = kLine + 2, kRadius = 10;
    // The glow stays inside the cells, clear of the voice mark beside them.
    const double inset = kGlow / 2;
    const double left = topLeft.u + kClear + inset, top = topLeft.v + inset;
    const double right = bottomRight.u + bottomRight.w - inset, bottom = bottomRight.v + bottomRight.h - inset;
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - kRadius, top + kRadius, kRadius, -1.5708, 0);
    cairo_arc(cr, right - kRadius, bottom - kRadius, kRadius, 0, 1.5708);
    cairo_arc(cr, left + kRadius, bottom - kRadius, kRadius, 1.5708, 3.1416);
    cairo_arc(cr, left + kRadius, top + kRadius, kRadius, 3.1416, 4.7124);
    cairo_close_path(cr);
    cairo_set_line_width(cr, kGlow);
    cairo_set_source_rgba(cr, 0.95, 0.82, 0.45, 0.25);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, kLine);
    cairo_set_source_rgb(cr, 0.95, 0.82, 0.45);
    cairo_stroke(cr);
}

// The back log's sheet: the title bar (the last 128 columns are the bar's
// plain middle, stretched across the rest of the screen), the selection
// frame's nine parts and the voice mark beside them.
ImagePixels BackLogSheet() {
    constexpr int32_t kW = 1024, kH = 256;
    Canvas canvas(kW, kH);
    cairo_t* cr = canvas.get();
    cairo_pattern_t* bar = cairo_pattern_create_linear(0, 0, 0, 80);
    cairo_pattern_add_color_stop_rgba(bar, 0, 0.10, 0.14, 0.30, 0.95);
    cairo_pattern_add_color_stop_rgba(bar, 1, 0.02, 0.04, 0.12, 0.85);
    cairo_rectangle(cr, 0, 0, kW, 80);
    cairo_set_source(cr, bar);
    cairo_fill(cr);
    cairo_pattern_destroy(bar);
    cairo_set_source_rgb(cr, 0.95, 0.82, 0.45);
    cairo_rectangle(cr, 0, 74, kW, 3);
    cairo_fill(cr);
    cairo_set_font_size(cr, 36);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 40, 52);
    cairo_show_text(cr, "BACK LOG");
    PaintBackLogFrame(cr);
    // The voice mark at (577, 97), 64 x 32: a speaker and two waves.
    cairo_set_source_rgb(cr, 0.95, 0.82, 0.45);
    cairo_rectangle(cr, 585, 105, 10, 16);
    cairo_fill(cr);
    cairo_move_to(cr, 595, 105);
    cairo_line_to(cr, 608, 99);
    cairo_line_to(cr, 608, 127);
    cairo_line_to(cr, 595, 121);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    for (double radius : {10.0, 18.0}) {
        cairo_arc(cr, 610, 113, radius, -0.8, 0.8);
        cairo_stroke(cr);
    }
    return canvas.Pixels();
}

}  // namespace

void PaintTalkEndingPictures(const fs::path& gameDir) {
    const fs::path talk = gameDir / "BattleRes" / "talk";
    const std::vector<std::pair<int32_t, LayerPainter>> stage = {
        {kStageSky, PaintSky}, {kStageFar, PaintFar}, {kStageMid, PaintMid}, {kStageFloor, PaintFloor}};
    const Tint tints[] = {{{1.0, 0.55, 0.25}, 0.25}, {{0.08, 0.12, 0.35}, 0.55}, {{1.0, 0.92, 0.70}, 0.35}};
    for (int32_t i = 0; i < 3; ++i)
        StageScreen_Write(StageScreen_Paint(stage, 40 * i, Graded, &tints[i]),
                          talk / "st_ending" / ("ed_last0" + std::to_string(i) + ".png"));
    const Credit credits[] = {
        {"STAFF", {"Talvorin", "a sample fighting game"}, 360},
        {"FIGHTERS", {"Kesra", "Ombrel"}, 300},
        {"STAGES AND MUSIC", {"The lantern court", "The dusk hills", "Synthesised themes"}, 420},
        {"THANK YOU", {"for playing"}, 360},
    };
    for (int32_t i = 0; i < 4; ++i)
        StageScreen_Write(CreditPicture(credits[i]), talk / "st_ending" / ("staff0" + std::to_string(i) + ".png"));
    StageScreen_Write(CardPicture("Kesra", {0.75, 0.20, 0.18}, {0.95, 0.62, 0.35}),
                      talk / "st_ev" / "kesra_ed001.png");
    // Her ending's other card: the road at night, for the answer that walks on.
    StageScreen_Write(CardPicture("Kesra", {0.75, 0.20, 0.18}, {0.22, 0.28, 0.55}),
                      talk / "st_ev" / "kesra_ed002.png");
    StageScreen_Write(CardPicture("Ombrel", {0.20, 0.30, 0.62}, {0.45, 0.65, 0.85}),
                      talk / "st_ev" / "ombrel_ed001.png");
    StageScreen_Write(BackLogSheet(), talk / "st_grp" / "talk00.png");
    CairoText_ReleaseFontCaches();
}
