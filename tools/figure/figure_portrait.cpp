#include "figure_portrait.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "cairo_pixels.h"
#include "figure_paint.h"
#include "figure_shapes.h"

namespace {

constexpr int kFaceWidth = 256, kFaceHeight = 384;
constexpr uint32_t kFacePlate = 0xFF1C2236u;
// The share of the face the figure may fill.
constexpr double kFaceRoom = 0.96;
constexpr int kTalkWidth = 360, kTalkHeight = 600;
// The dot face's head: this share of the picture's height, its top this
// share down from the picture's top.
constexpr double kDotHeadShare = 0.72, kDotHeadTop = 0.06;

constexpr int kSheetSide = 256;
constexpr int kBustHeight = 112;
// The bust: the figure enlarged so that its head is this tall, the head's
// middle and top here (in the left side's block; the right side's is its
// mirror). The cockpit shows the block from 8 pixels in.
constexpr double kBustHeadHeight = 56;
constexpr int kBustHeadX = 88, kBustHeadTop = 18;
// Dusk behind the bust: a violet sky lighter towards the top.
constexpr uint32_t kSkyTop = 0x6A4A8Au, kSkyBottom = 0x231C3Cu;
// The plates.
constexpr double kPlate[3] = {0.11, 0.13, 0.21};
constexpr double kPlateEdge[3] = {0.88, 0.68, 0.36};
constexpr double kInk[3] = {0.97, 0.94, 0.88};
constexpr const char* kFont = "IPAGothic";

ImagePixels Blank(int width, int height, uint32_t colour) {
    ImagePixels image;
    image.width = width;
    image.height = height;
    image.argb.assign(size_t(width) * size_t(height), colour);
    return image;
}

uint32_t MixRgb(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// The bounds of the head's shapes in the pose (of the whole figure when no
// bone is named head).
FigureBounds HeadBounds(const Figure& figure, const FigurePose& pose) {
    const std::vector<FigureBoneFrame> frames = FigurePose_Place(figure, pose);
    const int head = [&] {
        for (size_t i = 0; i < figure.bones.size(); ++i)
            if (figure.bones[i].name.rfind("head", 0) == 0) return int(i);
        return -1;
    }();
    FigureBounds bounds, all;
    for (const FigureShape& shape : figure.shapes) {
        const FigureBounds b = FigureShape_Bounds(shape, frames[size_t(shape.bone)]);
        all.Add(b);
        if (shape.bone == head) bounds.Add(b);
    }
    return bounds.Empty() ? all : bounds;
}

// How much of the left side's bust shows at column x: all of it up to the
// middle, less and less towards the screen's centre (to the right).
double BustFade(int x) { return std::clamp(1.0 - (x - 120) * 2 / 255.0, 0.0, 1.0); }

// The left side's bust block: the figure over a dusk sky, both fading out
// towards the screen's centre.
ImagePixels Bust(const Figure& figure, const FigurePose& pose, const FigurePalette& layout, const BmpCutPalette& palette) {
    constexpr uint32_t kSkyAlpha = 230;
    ImagePixels block = Blank(kSheetSide, kBustHeight, 0);
    for (int y = 0; y < kBustHeight; ++y)
        for (int x = 0; x < kSheetSide; ++x)
            block.argb[size_t(y * kSheetSide + x)] = kSkyAlpha << 24 | MixRgb(kSkyTop, kSkyBottom, double(y) / kBustHeight);
    // The head drawn about as tall as half the block, its top near the
    // block's top.
    const FigureBounds head = HeadBounds(figure, pose);
    const double scale = std::clamp(kBustHeadHeight / std::max(1.0, head.bottom - head.top), 1.0, 2.5);
    const IndexPicture picture = FigurePaint_Indices(figure, pose, layout, scale);
    FigurePaint_Over(picture, palette, kBustHeadX - int(std::lround((head.left + head.right) / 2 * scale)),
                     kBustHeadTop - int(std::lround(head.top * scale)), &block);
    for (int y = 0; y < kBustHeight; ++y)
        for (int x = 0; x < kSheetSide; ++x) {
            uint32_t& pixel = block.argb[size_t(y * kSheetSide + x)];
            pixel = uint32_t(std::lround((pixel >> 24) * BustFade(x))) << 24 | (pixel & 0xFFFFFFu);
        }
    return block;
}

using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPen = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// A plate with a warm edge and the text centred on it, a dark shadow under
// the letters.
void LetteredPlate(cairo_t* cr, double x, double y, double w, double h, const std::string& text) {
    RoundedBox(cr, x + 0.5, y + 0.5, w - 1, h - 1, 3);
    cairo_set_source_rgb(cr, kPlate[0], kPlate[1], kPlate[2]);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, kPlateEdge[0], kPlateEdge[1], kPlateEdge[2]);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h - 4);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Long names shrink to fit the plate.
    if (extents.width > w - 8) {
        cairo_set_font_size(cr, (h - 4) * (w - 8) / extents.width);
        cairo_text_extents(cr, text.c_str(), &extents);
    }
    const double tx = x + (w - extents.width) / 2 - extents.x_bearing;
    const double ty = y + (h - extents.height) / 2 - extents.y_bearing;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_move_to(cr, tx + 1, ty + 1);
    cairo_show_text(cr, text.c_str());
    cairo_set_source_rgb(cr, kInk[0], kInk[1], kInk[2]);
    cairo_move_to(cr, tx, ty);
    cairo_show_text(cr, text.c_str());
}

// Copies what Cairo painted on `surface` into `image` at (x, y).
void CopyPainted(cairo_surface_t* surface, int x, int y, ImagePixels* image) {
    const ImagePixels painted = CairoPixels_Straight(surface);
    for (int py = 0; py < painted.height; ++py)
        for (int px = 0; px < painted.width; ++px)
            if (const uint32_t pixel = painted.argb[size_t(py) * size_t(painted.width) + size_t(px)])
                image->argb[size_t(y + py) * size_t(image->width) + size_t(x + px)] = pixel;
}

// A gauge pip in the 6 x 16 cell at (x, y): an upright orb in a dark rim,
// lit from its top left; an empty pip is the hollow socket alone.
void PaintPip(cairo_t* cr, double x, double y, const double* core, const double* rim, bool lit) {
    RoundedBox(cr, x + 0.5, y + 1.5, 5, 13, 2.5);
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, rim[0], rim[1], rim[2]);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (!lit) return;
    cairo_pattern_t* orb = cairo_pattern_create_radial(x + 2.2, y + 5.5, 0.5, x + 3, y + 8, 6.5);
    cairo_pattern_add_color_stop_rgb(orb, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(orb, 0.35, core[0], core[1], core[2]);
    cairo_pattern_add_color_stop_rgb(orb, 1, core[0] * 0.45, core[1] * 0.45, core[2] * 0.45);
    RoundedBox(cr, x + 1.5, y + 2.5, 3, 11, 1.5);
    cairo_set_source(cr, orb);
    cairo_fill(cr);
    cairo_pattern_destroy(orb);
}

// The per-character gauge's pips at row 240: empty at x 0, lit at 8 and
// pending (drawn blinking) at 16.
void PaintPips(cairo_t* cr, double y) {
    constexpr double kEmptyRim[3] = {0.42, 0.38, 0.5}, kLitCore[3] = {1.0, 0.72, 0.2},
                     kPendingCore[3] = {0.55, 0.9, 1.0};
    PaintPip(cr, 0, y, kLitCore, kEmptyRim, false);
    PaintPip(cr, 8, y, kLitCore, kPlateEdge, true);
    PaintPip(cr, 16, y, kPendingCore, kInk, true);
}

// The name plates for both sides, the icon and the gauge pips, below the
// busts.
void PaintPlates(const std::string& name, ImagePixels* sheet) {
    constexpr int kPlatesTop = 2 * kBustHeight;
    CairoSurface plates(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetSide, kSheetSide - kPlatesTop),
                        cairo_surface_destroy);
    CairoPen cr(cairo_create(plates.get()), cairo_destroy);
    for (int side = 0; side < 2; ++side) LetteredPlate(cr.get(), 128 * side, 0, 128, 16, name);
    LetteredPlate(cr.get(), 64, 16, 32, 16, name.substr(0, 1));
    PaintPips(cr.get(), 16);
    CopyPainted(plates.get(), 0, kPlatesTop, sheet);
}

// The whole figure as large as it fits in the picture, centred and standing
// on its bottom edge over the background colour.
ImagePixels Standing(const Figure& figure, const FigurePose& pose, const FigurePalette& layout,
                     const BmpCutPalette& palette, int width, int height, uint32_t background) {
    ImagePixels image = Blank(width, height, background);
    const IndexPicture life = FigurePaint_Indices(figure, pose, layout);
    if (life.width == 0) return image;
    const double scale = std::min(kFaceRoom * width / life.width, kFaceRoom * height / life.height);
    const IndexPicture picture = FigurePaint_Indices(figure, pose, layout, scale);
    const int left = (width - picture.width) / 2;
    FigurePaint_Over(picture, palette, left + picture.originX, height - picture.height + picture.originY, &image);
    return image;
}

}  // namespace

ImagePixels FigurePortrait_Face(const Figure& figure, const FigurePose& pose, const FigurePalette& layout,
                                const BmpCutPalette& palette) {
    return Standing(figure, pose, layout, palette, kFaceWidth, kFaceHeight, kFacePlate);
}

ImagePixels FigurePortrait_Talk(const Figure& figure, const FigurePose& pose, const FigurePalette& layout,
                                const BmpCutPalette& palette) {
    return Standing(figure, pose, layout, palette, kTalkWidth, kTalkHeight, 0);
}

ImagePixels FigurePortrait_Cockpit(const Figure& figure, const FigurePose& pose, const FigurePalette& layout,
                                   const BmpCutPalette& palette, const std::string& name) {
    ImagePixels sheet = Blank(kSheetSide, kSheetSide, 0);
    const ImagePixels bust = Bust(figure, pose, layout, palette);
    for (int y = 0; y < kBustHeight; ++y)
        for (int x = 0; x < kSheetSide; ++x) {
            const uint32_t pixel = bust.argb[size_t(y * kSheetSide + x)];
            sheet.argb[size_t(y * kSheetSide + x)] = pixel;
            sheet.argb[size_t((kBustHeight + y) * kSheetSide + kSheetSide - 1 - x)] = pixel;
        }
    PaintPlates(name, &sheet);
    CairoText_ReleaseFontCaches();
    return sheet;
}

IndexPicture FigurePortrait_DotFace(const Figure& figure, const FigurePose& pose, const FigurePalette& layout, int size) {
    IndexPicture face{size, size, 0, 0, std::vector<uint8_t>(size_t(size) * size_t(size), 0)};
    const FigureBounds head = HeadBounds(figure, pose);
    const double scale = kDotHeadShare * size / std::max(1.0, head.bottom - head.top);
    const IndexPicture picture = FigurePaint_Indices(figure, pose, layout, scale);
    // Where the picture's foot point lands in the face: the head's middle
    // on the face's middle, its top just below the face's top.
    const int footX = size / 2 - int(std::lround((head.left + head.right) / 2 * scale));
    const int footY = int(std::lround(kDotHeadTop * size - head.top * scale));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int fx = footX - picture.originX + x, fy = footY - picture.originY + y;
            if (fx >= 0 && fy >= 0 && fx < size && fy < size)
                if (const uint8_t index = picture.At(x, y)) face.indices[size_t(fy * size + fx)] = index;
        }
    return face;
}
