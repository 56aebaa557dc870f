// The customize scene's pieces in the menus' look: dark glass panels with
// lit rims in the list plates' blue, gold where something is chosen. Each
// pattern piece is painted at a fraction of its size and drawn larger by its
// zoom, placed from the screen's centre, where the scene anchors them.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

#include "art_canvas.h"
#include "menu_art.h"
#include "pattern_parts.h"

namespace {

constexpr int32_t kCentreX = 640, kCentreY = 360;
constexpr uint32_t kGlass = 0xC80A1424u;
constexpr uint32_t kRim = 0xFF7FD4F0u;
constexpr uint32_t kGold = 0xFFF0D070u;
constexpr uint32_t kInk = 0xFF0A1424u;

// A picture placed with its top-left corner at screen (x, y), drawn zoom
// times its painted size.
PAniPartRef Placed(int32_t part, int32_t x, int32_t y, float zoomX, float zoomY, uint32_t colour = 0xFFFFFFFFu) {
    PAniPartRef ref;
    ref.partNumber = part;
    ref.x = x - kCentreX;
    ref.y = y - kCentreY;
    ref.zoomX = zoomX;
    ref.zoomY = zoomY;
    ref.colour = colour;
    return ref;
}

uint32_t Alpha(double alpha) { return Art_WithAlpha(0xFFFFFFu, alpha); }

// The fighter's shadow: a soft dark ellipse, drawn twice its size with its
// centre under the preview's feet (x 986, y 620).
constexpr int32_t kShadowWidth = 128, kShadowHeight = 24, kShadowX = 986, kShadowY = 620;
ImagePixels PaintShadow() {
    ArtCanvas canvas(kShadowWidth, kShadowHeight);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, kShadowWidth / 2.0, kShadowHeight / 2.0);
    cairo_scale(cr, kShadowWidth / 2.0, kShadowHeight / 2.0);
    cairo_pattern_t* shade = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 0.0, 0.0, 0.0, 0.7);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0.0, 0.0, 0.0, 0.0);
    cairo_set_source(cr, shade);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    return canvas.Pixels();
}

// A rounded glass panel of the canvas's size with a lit rim.
ImagePixels PaintGlassPanel(int32_t width, int32_t height, double radius, uint32_t rim) {
    ArtCanvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    Art_RoundedRect(cr, 0.5, 0.5, width - 1.0, height - 1.0, radius);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0.0, 0.0, 0.0, height);
    cairo_pattern_add_color_stop_rgba(glass, 0.0, 0.06, 0.11, 0.18, 0.86);
    cairo_pattern_add_color_stop_rgba(glass, 1.0, 0.02, 0.05, 0.10, 0.78);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    cairo_set_line_width(cr, 1.0);
    Art_SetColour(cr, Art_WithAlpha(rim, 0.8));
    cairo_stroke(cr);
    return canvas.Pixels();
}

// The screen's shade: the list side and the top and bottom bands a little
// darker, so texts stand out from the moving backdrop.
ImagePixels PaintShade() {
    ArtCanvas canvas(256, 144);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* side = cairo_pattern_create_linear(0.0, 0.0, 256.0, 0.0);
    cairo_pattern_add_color_stop_rgba(side, 0.0, 0.0, 0.02, 0.05, 0.45);
    cairo_pattern_add_color_stop_rgba(side, 0.55, 0.0, 0.02, 0.05, 0.25);
    cairo_pattern_add_color_stop_rgba(side, 1.0, 0.0, 0.02, 0.05, 0.1);
    cairo_set_source(cr, side);
    cairo_paint(cr);
    cairo_pattern_destroy(side);
    cairo_rectangle(cr, 0.0, 0.0, 256.0, 1.0);
    cairo_rectangle(cr, 0.0, 143.0, 256.0, 1.0);
    Art_SetColour(cr, Art_WithAlpha(kGold, 0.5));
    cairo_fill(cr);
    return canvas.Pixels();
}

// The IP frame: a pill with a gold coin at its left end.
ImagePixels PaintPointsFrame() {
    ArtCanvas canvas(132, 21);
    cairo_t* cr = canvas.Cr();
    Art_RoundedRect(cr, 0.5, 0.5, 131.0, 20.0, 10.0);
    Art_SetColour(cr, kGlass);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    Art_SetColour(cr, Art_WithAlpha(kGold, 0.9));
    cairo_stroke(cr);
    cairo_arc(cr, 11.0, 10.5, 7.0, 0.0, 2.0 * std::numbers::pi);
    Art_CelFill(cr, Art_Ramp(kGold), 7.0, 14.0, 1.0);
    cairo_new_path(cr);
    return canvas.Pixels();
}

// A list header: a ribbon with angled ends, a gem at its left end and a
// line of the accent colour along its foot.
ImagePixels PaintHeader(uint32_t accent) {
    ArtCanvas canvas(228, 16);
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 6.0, 1.0);
    cairo_line_to(cr, 222.0, 1.0);
    cairo_line_to(cr, 214.0, 14.0);
    cairo_line_to(cr, 0.0, 14.0);
    cairo_close_path(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0.0, 0.0, 228.0, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 0.05, 0.09, 0.16, 0.92);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 0.05, 0.09, 0.16, 0.35);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    cairo_rectangle(cr, 0.0, 14.0, 214.0, 1.5);
    Art_SetColour(cr, accent);
    cairo_fill(cr);
    cairo_move_to(cr, 14.0, 3.0);
    cairo_line_to(cr, 19.0, 7.5);
    cairo_line_to(cr, 14.0, 12.0);
    cairo_line_to(cr, 9.0, 7.5);
    cairo_close_path(cr);
    Art_SetColour(cr, accent);
    cairo_fill(cr);
    return canvas.Pixels();
}

// A header's title, lettered at its own size on a strip of its own.
ImagePixels PaintTitle(const std::string& facePath, const std::string& text) {
    ArtCanvas canvas(256, 32);
    MenuArt_Letter(canvas.Cr(), facePath, 2.0, 0.0, 32.0, 22.0, text, 0xFFFFFFFFu);
    return canvas.Pixels();
}

// A thread of light fading out at both ends.
ImagePixels PaintThread(uint32_t colour) {
    ArtCanvas canvas(256, 4);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* line = cairo_pattern_create_linear(0.0, 0.0, 256.0, 0.0);
    const double r = double(colour >> 16 & 0xFF) / 255.0, g = double(colour >> 8 & 0xFF) / 255.0,
                 b = double(colour & 0xFF) / 255.0;
    cairo_pattern_add_color_stop_rgba(line, 0.0, r, g, b, 0.0);
    cairo_pattern_add_color_stop_rgba(line, 0.2, r, g, b, 0.9);
    cairo_pattern_add_color_stop_rgba(line, 0.8, r, g, b, 0.9);
    cairo_pattern_add_color_stop_rgba(line, 1.0, r, g, b, 0.0);
    cairo_set_source(cr, line);
    cairo_rectangle(cr, 0.0, 1.0, 256.0, 2.0);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
    return canvas.Pixels();
}

// A pill outline with a soft glow inside: the title's and the info row's
// cursors.
ImagePixels PaintGlowPill(int32_t width, int32_t height, uint32_t colour) {
    ArtCanvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    const double r = height / 2.0 - 1.0;
    Art_RoundedRect(cr, 1.0, 1.0, width - 2.0, height - 2.0, r);
    Art_SetColour(cr, Art_WithAlpha(colour, 0.22));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    Art_SetColour(cr, colour);
    cairo_stroke(cr);
    return canvas.Pixels();
}

void AddPulse(PatFileDesc& desc, const char* format, int32_t first, int32_t part, int32_t x, int32_t y, float zoom,
              const double (&alphas)[4]) {
    for (int32_t frame = 0; frame < 4; ++frame)
        AddPattern(desc, Numbered(format, first + frame), Placed(part, x, y, zoom, zoom, Alpha(alphas[frame])));
}

}  // namespace

std::vector<uint8_t> MenuArt_PaintCustomizeScreen(const std::string& facePath, const CustomizeHeaderTitles& titles) {
    PatFileDesc desc;
    const int32_t shade = AddWholePart(desc, "cus_bg00", PaintShade(), 128, 72);
    PAniPartRef back;
    back.partNumber = shade;
    back.zoomX = back.zoomY = 5.0f;
    AddPattern(desc, "cus_bg000", back);

    const int32_t help4 = AddWholePart(desc, "cus_info00", PaintGlassPanel(240, 26, 3.0, kRim), 0, 0);
    const int32_t help2 = AddWholePart(desc, "cus_info01", PaintGlassPanel(240, 16, 3.0, kRim), 0, 0);
    AddPattern(desc, "cus_info_4line", Placed(help4, 160, 566, 4.0f, 4.0f));
    // The two-line box stands lower, under a list that reaches further down.
    AddPattern(desc, "cus_info_2line", Placed(help2, 160, 612, 4.0f, 4.0f));

    const int32_t points = AddWholePart(desc, "cus_ip00", PaintPointsFrame(), 0, 0);
    AddPattern(desc, "cus_ip000", Placed(points, 972, 38, 2.0f, 2.0f));

    // The card's backing, 540 x 204 around a 512 x 176 card; two of them
    // for the lists' two cards (at y 144 and 414).
    const int32_t preview = AddWholePart(desc, "cus_preview00", PaintGlassPanel(180, 68, 3.0, kRim), 0, 0);
    AddPattern(desc, "cus_preview_000", Placed(preview, 730, 130, 3.0f, 3.0f));
    desc.patterns.push_back({int32_t(desc.patterns.size()), "cus_preview_001",
                             {{0, Placed(preview, 730, 130, 3.0f, 3.0f)}, {1, Placed(preview, 730, 400, 3.0f, 3.0f)}}});
    // The title words' preview: a backing under the title frame and its words.
    const int32_t titlePreview = AddWholePart(desc, "cus_preview01", PaintGlassPanel(180, 40, 3.0, kRim), 0, 0);
    AddPattern(desc, "cus_preview_002", Placed(titlePreview, 730, 96, 3.0f, 3.0f));

    // Headers: gold over the top menu, blue over the lists and the parts
    // menu, violet over the texts menu and the info chooser.
    const struct {
        const char* name;
        uint32_t accent;
        const std::string& title;
    } headers[] = {{"cus_listbg000", kGold, titles.top},
                   {"cus_listbg100", kRim, titles.parts},
                   {"cus_listbg200", 0xFFC8A0F0u, titles.texts},
                   {"cus_listbg201", 0xFFC8A0F0u, titles.titleWords},
                   {"cus_listbg300", 0xFFF0A070u, titles.colours},
                   {"cus_listbg400", 0xFFF0A070u, titles.customColours},
                   {"cus_listbg401", 0xFFF0A070u, titles.customColours},
                   {"cus_listbg500", kGold, titles.announcers}};
    for (const auto& header : headers) {
        const int32_t ribbon = AddWholePart(desc, header.name, PaintHeader(header.accent), 0, 0);
        const int32_t title = AddWholePart(desc, (std::string(header.name) + "_t").c_str(),
                                           PaintTitle(facePath, header.title), 0, 0);
        // The title first: it is drawn over the ribbon.
        desc.patterns.push_back({int32_t(desc.patterns.size()), header.name,
                                 {{0, Placed(title, 100, 20, 1.0f, 1.0f)}, {1, Placed(ribbon, 32, 22, 3.0f, 3.0f)}}});
    }

    // The shadow under the colour screens' fighter, breathing a little.
    const int32_t shadow = AddWholePart(desc, "cus_shadow00", PaintShadow(), kShadowWidth / 2, kShadowHeight / 2);
    for (int32_t frame = 0; frame < 5; ++frame)
        AddPattern(desc, Numbered("cus_shadow_%03d", frame),
                   Placed(shadow, kShadowX, kShadowY, 2.0f + 0.05f * float(frame % 3), 2.0f,
                          Alpha(0.7 + 0.05 * double(frame % 3))));

    const int32_t line = AddWholePart(desc, "cus_cateline00", PaintThread(kGold), 0, 0);
    AddPattern(desc, "cus_cateline000", Placed(line, 64, 130, 582.0f / 256.0f, 1.0f));

    // The custom colour editor's window: a panel behind the part list and
    // one behind the palette list.
    const int32_t parts = AddWholePart(desc, "cus_palewin00", PaintGlassPanel(100, 102, 3.0, kRim), 0, 0);
    const int32_t palettes = AddWholePart(desc, "cus_palewin01", PaintGlassPanel(64, 114, 3.0, kRim), 0, 0);
    desc.patterns.push_back({int32_t(desc.patterns.size()), "cus_palewin_000",
                             {{0, Placed(parts, 24, 64, 4.0f, 5.0f)}, {1, Placed(palettes, 460, 136, 4.0f, 4.0f)}}});

    const int32_t price = AddWholePart(desc, "customize_win00", PaintGlassPanel(110, 32, 6.0, kGold), 55, 16);
    PAniPartRef window;
    window.partNumber = price;
    window.zoomX = window.zoomY = 2.0f;
    AddPattern(desc, "customize_win10", window);

    // The category title's cursor between the shoulder marks: a slow pulse,
    // and its flash a little brighter.
    const int32_t title = AddWholePart(desc, "cursor_title00", PaintGlowPill(171, 18, kGold), 0, 0);
    AddPulse(desc, "cursor_title%03d", 0, title, 184, 82, 2.0f, {0.55, 0.7, 0.85, 0.7});
    AddPulse(desc, "cursor_title%03d", 100, title, 184, 82, 2.0f, {1.0, 0.85, 1.0, 0.85});

    // The info row the chooser edits, on the card: a pill over the row's
    // text, from its anchor on the row.
    const int32_t row = AddWholePart(desc, "cus_pinfo00", PaintGlowPill(180, 12, kGold), 90, 6);
    for (int32_t frame = 0; frame < 4; ++frame) {
        PAniPartRef ref;
        ref.partNumber = row;
        ref.x = 10;
        ref.y = -4;
        ref.zoomX = ref.zoomY = 2.0f;
        ref.colour = Alpha(0.6 + 0.12 * frame);
        AddPattern(desc, Numbered("cus_pinfo_%03d", frame), ref);
    }

    // The panel behind a sub-list: it opens in three frames and closes in two.
    const int32_t panel = AddWholePart(desc, "submenu_listbg00", PaintGlassPanel(160, 136, 4.0, kRim), 0, 0);
    const struct {
        int32_t frame;
        double alpha;
    } panels[] = {{0, 0.35}, {1, 0.7}, {2, 1.0}, {100, 0.6}, {101, 0.25}};
    for (const auto& p : panels)
        AddPattern(desc, Numbered("submenu_listbg%03d", p.frame), Placed(panel, 388, 84, 2.0f, 2.0f, Alpha(p.alpha)));
    return PatFile_Write(desc);
}

ImagePixels MenuArt_PaintCustomizeNavigation() {
    ArtCanvas canvas(1024, 1024);
    cairo_t* cr = canvas.Cr();
    // The tab marks: the other tabs' and the current one's.
    for (const auto& [x, colour] : {std::pair{0.0, 0xFF5A6C88u}, std::pair{16.0, kGold}}) {
        cairo_move_to(cr, x + 8.0, 1.5);
        cairo_line_to(cr, x + 14.5, 8.0);
        cairo_line_to(cr, x + 8.0, 14.5);
        cairo_line_to(cr, x + 1.5, 8.0);
        cairo_close_path(cr);
        Art_SetColour(cr, colour);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        Art_SetColour(cr, kInk);
        cairo_stroke(cr);
    }
    // The list frame's band above the area: glass from half its height, a
    // gold thread at its foot; the long piece carries a raised tab.
    const auto topBand = [cr](double left, double width, bool tab) {
        cairo_rectangle(cr, left, 586.0, width, 54.0);
        Art_SetColour(cr, kGlass);
        cairo_fill(cr);
        if (tab) {
            cairo_move_to(cr, left, 566.0);
            cairo_line_to(cr, left + 280.0, 566.0);
            cairo_line_to(cr, left + 300.0, 586.0);
            cairo_line_to(cr, left, 586.0);
            cairo_close_path(cr);
            Art_SetColour(cr, kGlass);
            cairo_fill(cr);
            cairo_rectangle(cr, left, 566.0, 280.0, 1.5);
            Art_SetColour(cr, Art_WithAlpha(kRim, 0.8));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, left, 637.0, width, 2.0);
        Art_SetColour(cr, kGold);
        cairo_fill(cr);
    };
    topBand(0.0, 32.0, false);
    topBand(64.0, 960.0, true);
    // The area: translucent glass.
    cairo_rectangle(cr, 0.0, 640.0, 1024.0, 32.0);
    Art_SetColour(cr, 0x900A1424u);
    cairo_fill(cr);
    // Below the area: a gold thread, then glass fading out.
    for (const auto& [left, width] : {std::pair{0.0, 960.0}, std::pair{992.0, 32.0}}) {
        cairo_pattern_t* fade = cairo_pattern_create_linear(0.0, 672.0, 0.0, 736.0);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, 0.04, 0.08, 0.14, 0.8);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, 0.04, 0.08, 0.14, 0.0);
        cairo_rectangle(cr, left, 672.0, width, 64.0);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
        cairo_rectangle(cr, left, 672.0, width, 2.0);
        Art_SetColour(cr, kGold);
        cairo_fill(cr);
    }
    // The title words' category bar: a gem, drawn squeezed to half its
    // width, in white for the colour it is given.
    cairo_move_to(cr, 736.0, 829.0);
    cairo_line_to(cr, 749.0, 842.0);
    cairo_line_to(cr, 736.0, 855.0);
    cairo_line_to(cr, 723.0, 842.0);
    cairo_close_path(cr);
    Art_SetColour(cr, 0xFFFFFFFFu);
    cairo_fill(cr);
    // The card's header: a short bar over the card's top edge with a gem at
    // its left end, fading out to the right. It lies wholly in the left
    // piece (x 512-671): the pieces drawn after it, from x 672 on, repeat
    // their source, so that part stays clear.
    cairo_pattern_t* fade = cairo_pattern_create_linear(512.0, 0.0, 672.0, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 0.04, 0.08, 0.14, 0.88);
    cairo_pattern_add_color_stop_rgba(fade, 0.6, 0.04, 0.08, 0.14, 0.6);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 0.04, 0.08, 0.14, 0.0);
    cairo_move_to(cr, 524.0, 882.0);
    cairo_line_to(cr, 672.0, 882.0);
    cairo_line_to(cr, 672.0, 906.0);
    cairo_line_to(cr, 512.0, 906.0);
    cairo_close_path(cr);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    cairo_pattern_t* thread = cairo_pattern_create_linear(512.0, 0.0, 672.0, 0.0);
    cairo_pattern_add_color_stop_rgba(thread, 0.0, 0.94, 0.82, 0.44, 1.0);
    cairo_pattern_add_color_stop_rgba(thread, 1.0, 0.94, 0.82, 0.44, 0.0);
    cairo_rectangle(cr, 512.0, 905.0, 160.0, 2.0);
    cairo_set_source(cr, thread);
    cairo_fill(cr);
    cairo_pattern_destroy(thread);
    cairo_move_to(cr, 540.0, 887.0);
    cairo_line_to(cr, 547.0, 894.0);
    cairo_line_to(cr, 540.0, 901.0);
    cairo_line_to(cr, 533.0, 894.0);
    cairo_close_path(cr);
    Art_SetColour(cr, kGold);
    cairo_fill(cr);
    return canvas.Pixels();
}

ImagePixels MenuArt_PaintCustomizeThumbnails() {
    ArtCanvas canvas(256, 64);
    cairo_t* cr = canvas.Cr();
    // Frame, panel, character and plate base, as small marks.
    const uint32_t colours[] = {kGold, kRim, 0xFFE07060u, 0xFF80C890u};
    for (int32_t i = 0; i < 4; ++i) {
        const double x = 64.0 * i + 8.0;
        Art_RoundedRect(cr, x, 8.0, 48.0, 48.0, 6.0);
        Art_CelFill(cr, Art_Ramp(colours[i]), 20.0, 44.0, 2.0);
        cairo_new_path(cr);
    }
    return canvas.Pixels();
}

ImagePixels MenuArt_PaintColourThumbnailBase() {
    constexpr int32_t kCell = 96, kCellHeight = 168, kCustomTop = 170;
    ArtCanvas canvas(512, 340);
    cairo_t* cr = canvas.Cr();
    // The cell frames: a colour's (x 96) and the default colour's (x 192),
    // rims around where the thumbnail's own plate stops.
    for (const auto& [x, rim, width] : {std::tuple{96.0, Art_WithAlpha(kRim, 0.6), 2.0}, std::tuple{192.0, kGold, 4.0}}) {
        Art_RoundedRect(cr, x + width / 2.0, width / 2.0, kCell - width, kCellHeight - width, 5.0);
        cairo_set_line_width(cr, width);
        Art_SetColour(cr, rim);
        cairo_stroke(cr);
    }
    // The five custom colours: a plate with a fan of colour bands, each slot
    // turning the fan a step further.
    for (int32_t slot = 0; slot < 5; ++slot) {
        const double x = kCell * slot;
        Art_RoundedRect(cr, x + 4.0, kCustomTop + 4.0, kCell - 8.0, kCellHeight - 8.0, 5.0);
        Art_SetColour(cr, 0xFF1C2A3Cu);
        cairo_fill(cr);
        const double cx = x + kCell / 2.0, cy = kCustomTop + 70.0;
        for (int32_t band = 0; band < 6; ++band) {
            const double from = (band + slot) * std::numbers::pi / 3.0;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, 32.0, from, from + std::numbers::pi / 3.0);
            cairo_close_path(cr);
            const uint32_t hues[] = {0xFFE05050u, 0xFFF0C050u, 0xFF60C060u, 0xFF50B0E0u, 0xFF6070E0u, 0xFFC060D0u};
            Art_SetColour(cr, hues[band]);
            cairo_fill(cr);
        }
        cairo_arc(cr, cx, cy, 12.0, 0.0, 2.0 * std::numbers::pi);
        Art_SetColour(cr, 0xFFF0F0F0u);
        cairo_fill(cr);
        for (int32_t dot = 0; dot <= slot; ++dot) {
            cairo_arc(cr, cx - 4.0 * slot + 8.0 * dot, kCustomTop + 130.0, 3.0, 0.0, 2.0 * std::numbers::pi);
            Art_SetColour(cr, kGold);
            cairo_fill(cr);
        }
    }
    return canvas.Pixels();
}
