#include "figure_paint.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "figure_shapes.h"

namespace {

// Extra pixels around the shapes' bounds: room for the smooth edge.
constexpr double kMargin = 3.0;
// Smooth-edge coverage (of 255) below which a pixel stays empty.
constexpr int kFaintest = 24;
// Lines inside the figure are this share of a shape's outline width; the
// silhouette's line reaches this far in from the outside.
constexpr double kInnerShare = 0.6;
constexpr double kSilhouetteReach = 2.3;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The id map holds, per pixel, (shape + 1) * 2 for a shape's fill or one
// more for its outline, written as red and green so it survives exactly.
void SetId(cairo_t* cr, int id) { cairo_set_source_rgb(cr, double(id >> 8) / 255.0, double(id & 255) / 255.0, 0.0); }

// The light's strength quantised to a group's shades (0 the lightest).
int ShadeFor(double light, int shades) {
    static constexpr double kThree[] = {0.8, 0.42};
    static constexpr double kFour[] = {0.92, 0.55, 0.3};
    const double* steps = shades == 3 ? kThree : kFour;
    for (int i = 0; i < shades - 1; ++i)
        if (light >= steps[i]) return i;
    return shades - 1;
}

int EdgeFor(int coverage) {
    if (coverage < kFaintest) return -1;
    if (coverage < 96) return 0;
    return coverage < 176 ? 1 : 2;
}

// The palette colour `rgba` laid over the ARGB pixel `under` (both with
// straight alpha).
uint32_t Blend(uint32_t under, const uint8_t* rgba) {
    const double a = rgba[3] / 255.0, underA = (under >> 24) / 255.0 * (1.0 - a);
    const double outA = a + underA;
    if (outA <= 0.0) return 0;
    uint32_t out = uint32_t(std::lround(outA * 255.0)) << 24;
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const double mixed = (rgba[c] * a + double((under >> shift) & 0xFF) * underA) / outA;
        out |= uint32_t(std::lround(mixed)) << shift;
    }
    return out;
}

// What each pixel's centre shows (the id map) and how much of the pixel the
// smooth silhouette covers, for a picture whose top left corner lies at
// (left, top) in scaled figure pixels.
struct Canvas {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint16_t> ids;
    std::vector<uint8_t> cover;

    size_t At(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
};

void PaintIds(const Figure& figure, const std::vector<FigureBoneFrame>& frames, double scale, Canvas* canvas) {
    Surface ids(cairo_image_surface_create(CAIRO_FORMAT_RGB24, canvas->width, canvas->height), cairo_surface_destroy);
    Surface cover(cairo_image_surface_create(CAIRO_FORMAT_A8, canvas->width, canvas->height), cairo_surface_destroy);
    Context idPen(cairo_create(ids.get()), cairo_destroy);
    Context coverPen(cairo_create(cover.get()), cairo_destroy);
    SetId(idPen.get(), 0);
    cairo_paint(idPen.get());
    for (cairo_t* cr : {idPen.get(), coverPen.get()}) {
        cairo_translate(cr, -canvas->left, -canvas->top);
        cairo_scale(cr, scale, scale);
    }
    cairo_set_antialias(idPen.get(), CAIRO_ANTIALIAS_NONE);
    for (size_t s = 0; s < figure.shapes.size(); ++s) {
        const FigureShape& shape = figure.shapes[s];
        const FigureBoneFrame& frame = frames[size_t(shape.bone)];
        cairo_t* cr = idPen.get();
        // The inner outline is stroked inside the shape only, so that it
        // parts the shape from what lies under it without making it fatter.
        FigureShape_Path(cr, shape, frame);
        SetId(cr, int(s + 1) * 2);
        cairo_fill_preserve(cr);
        cairo_clip_preserve(cr);
        SetId(cr, int(s + 1) * 2 + 1);
        cairo_set_line_width(cr, 2 * kInnerShare * FigureShape_OutlineWidth(shape));
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        FigureShape_Path(coverPen.get(), shape, frame);
        cairo_fill(coverPen.get());
    }
    cairo_surface_flush(ids.get());
    cairo_surface_flush(cover.get());
    const unsigned char* idRows = cairo_image_surface_get_data(ids.get());
    const unsigned char* coverRows = cairo_image_surface_get_data(cover.get());
    const size_t idStride = size_t(cairo_image_surface_get_stride(ids.get()));
    const size_t coverStride = size_t(cairo_image_surface_get_stride(cover.get()));
    canvas->ids.resize(size_t(canvas->width) * size_t(canvas->height));
    canvas->cover.resize(canvas->ids.size());
    for (int y = 0; y < canvas->height; ++y)
        for (int x = 0; x < canvas->width; ++x) {
            uint32_t word;
            std::memcpy(&word, idRows + size_t(y) * idStride + size_t(x) * 4, 4);
            canvas->ids[canvas->At(x, y)] = uint16_t((word >> 8) & 0xFFFF);
            canvas->cover[canvas->At(x, y)] = coverRows[size_t(y) * coverStride + size_t(x)];
        }
}

// Turns every pixel of the figure within `reach` of an empty pixel into
// outline: the silhouette's line is bolder than the lines inside it.
void OutlineSilhouette(double reach, Canvas* canvas) {
    std::vector<std::pair<int, int>> near;
    const int r = int(reach);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if ((dx || dy) && dx * dx + dy * dy <= reach * reach) near.emplace_back(dx, dy);
    const std::vector<uint16_t> ids = canvas->ids;
    for (int y = 0; y < canvas->height; ++y)
        for (int x = 0; x < canvas->width; ++x) {
            if (ids[canvas->At(x, y)] == 0) continue;
            for (const auto& [dx, dy] : near) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= canvas->width || ny >= canvas->height || ids[canvas->At(nx, ny)] == 0) {
                    canvas->ids[canvas->At(x, y)] |= 1;
                    break;
                }
            }
        }
}

}  // namespace

IndexPicture FigurePaint_Indices(const Figure& figure, const FigurePose& pose, const FigurePalette& layout, double scale) {
    const std::vector<FigureBoneFrame> frames = FigurePose_Place(figure, pose);
    FigureBounds bounds;
    for (const FigureShape& shape : figure.shapes) bounds.Add(FigureShape_Bounds(shape, frames[size_t(shape.bone)]));
    bounds = bounds.Grown(kMargin);
    Canvas canvas;
    canvas.left = int(std::floor(bounds.left * scale));
    canvas.top = int(std::floor(bounds.top * scale));
    canvas.width = int(std::ceil(bounds.right * scale)) - canvas.left;
    canvas.height = int(std::ceil(bounds.bottom * scale)) - canvas.top;
    if (canvas.width <= 0 || canvas.height <= 0 || canvas.width > kFigureLargestPicture || canvas.height > kFigureLargestPicture)
        return {};
    PaintIds(figure, frames, scale, &canvas);
    OutlineSilhouette(kSilhouetteReach * scale, &canvas);

    IndexPicture picture{canvas.width, canvas.height, -canvas.left, -canvas.top,
                         std::vector<uint8_t>(canvas.ids.size(), 0)};
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const int id = canvas.ids[canvas.At(x, y)];
            uint8_t& index = picture.indices[canvas.At(x, y)];
            if (id == 0) {
                const int edge = EdgeFor(canvas.cover[canvas.At(x, y)]);
                if (edge >= 0) index = uint8_t(layout.Edge(edge));
                continue;
            }
            const FigureShape& shape = figure.shapes[size_t(id / 2 - 1)];
            if (id & 1) {
                index = uint8_t(layout.Outline(shape.group));
                continue;
            }
            const FigurePoint centre{(x + canvas.left + 0.5) / scale, (y + canvas.top + 0.5) / scale};
            const double light = FigureShape_Light(shape, frames[size_t(shape.bone)], centre);
            const bool back = figure.bones[size_t(shape.bone)].back;
            index = uint8_t(layout.Shade(shape.group, ShadeFor(light, layout.groupShades[size_t(shape.group)]), back));
        }
    return picture;
}

void FigurePaint_Over(const IndexPicture& picture, const BmpCutPalette& palette, int x, int y, ImagePixels* image) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            const uint8_t index = picture.At(px, py);
            const int ix = x - picture.originX + px, iy = y - picture.originY + py;
            if (index == 0 || ix < 0 || iy < 0 || ix >= image->width || iy >= image->height) continue;
            const uint8_t* rgba = &palette[size_t(index) * 4];
            uint32_t& out = image->argb[size_t(iy) * size_t(image->width) + size_t(ix)];
            out = Blend(out, rgba);
        }
}
