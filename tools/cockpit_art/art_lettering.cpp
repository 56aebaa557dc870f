/*
 * Draws and measures text with letters made of stroked lines instead of a font. Each character is
 * looked up in a table of small path scripts, which AddShape turns into a Cairo path in grid
 * units. Art_DrawText strokes those paths in three passes over the whole text: ink outline, base
 * colour, then light and dark bands. Measuring and drawing both step by Advance, so a change to
 * the spacing there keeps them in agreement.
 */
#include "art_lettering.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace {

// Each shape is drawn on a grid 10 units high (y down) and `width` units
// wide, through the middle of its stroke:
//   M x y       starts a line        L x y        a straight piece
//   C 6 numbers a curve              A cx cy rx ry from to   an elliptic arc
//                                    (degrees, clockwise from 3 o'clock)
// A space is an advance with no path.
struct Shape {
    char c;
    double width;
    // Numbers and ops are parted by spaces, as the path is read with stream extraction.
    const char* path;
};

// Only the characters listed here can be drawn, and no lowercase letters are among them. A shape
// of width 0, such as the dot or the I, still advances by the stroke and spacing. The dot is a
// piece 0.1 units long that the round line caps turn into a spot.
constexpr Shape kShapes[] = {
    {'0', 6.0, "A 3 5 3 5 0 360"},
    {'1', 5.0, "M 0.8 2 L 3 0 L 3 10"},
    {'2', 6.0, "M 0.2 2.6 C 0.2 -0.7 5.8 -0.7 5.8 2.6 C 5.8 4.8 3 6.4 0 10 L 6 10"},
    {'3', 6.0,
     "M 0.3 1.4 C 1.4 -0.4 5.6 -0.4 5.6 2.5 C 5.6 4.3 4 4.8 2.6 4.8 C 4.4 4.8 6 5.5 6 7.4 C 6 10.7 1.2 10.7 0 8.6"},
    {'4', 6.0, "M 4.4 10 L 4.4 0 L 0 7 L 6 7"},
    {'5', 6.0, "M 5.6 0 L 1 0 L 0.5 4.5 C 2.4 3.3 6 3.5 6 6.9 C 6 10.7 1.2 10.7 0 8.6"},
    {'6', 6.0, "M 5.3 0.9 C 2.4 -1 0 1.2 0 6.3 A 3 7 3 3 180 540"},
    {'7', 6.0, "M 0 0 L 6 0 L 2.3 10"},
    {'8', 6.0, "A 3 2.5 2.5 2.5 90 450 A 3 7.3 3 2.7 270 630"},
    {'9', 6.0, "A 3 3 3 3 0 360 M 6 3.6 C 6 8.8 3.6 11 0.7 9.1"},
    {'%', 6.0, "M 5.4 0 L 0.6 10 A 1.2 1.8 1.2 1.8 0 360 A 4.8 8.2 1.2 1.8 0 360"},
    {' ', 3.0, ""},
    {'.', 0.0, "M 0 9.9 L 0 10"},
    {'-', 5.0, "M 0 5 L 5 5"},
    {'+', 5.0, "M 0 5 L 5 5 M 2.5 2.5 L 2.5 7.5"},
    {'A', 6.4, "M 0 10 L 3.2 0 L 6.4 10 M 1.2 6.6 L 5.2 6.6"},
    {'B', 5.8, "M 0 5 L 2.8 5 C 5.6 5 5.6 0 2.8 0 L 0 0 L 0 10 L 3 10 C 6.2 10 6.2 5 3 5"},
    {'C', 6.2, "A 3.2 5 3.2 5 -40 -320"},
    {'D', 6.2, "M 0 0 L 0 10 L 1.8 10 C 7.7 10 7.7 0 1.8 0 L 0 0"},
    {'E', 5.2, "M 5.2 0 L 0 0 L 0 10 L 5.2 10 M 0 5 L 4.4 5"},
    {'F', 5.2, "M 5.2 0 L 0 0 L 0 10 M 0 5 L 4.4 5"},
    {'G', 6.4, "A 3.2 5 3.2 5 -40 -360 L 3.6 5"},
    {'H', 6.0, "M 0 0 L 0 10 M 6 0 L 6 10 M 0 5 L 6 5"},
    {'I', 0.0, "M 0 0 L 0 10"},
    {'K', 5.6, "M 0 0 L 0 10 M 5.6 0 L 0 6.2 M 1.9 4.1 L 5.6 10"},
    {'L', 5.0, "M 0 0 L 0 10 L 5 10"},
    {'M', 7.4, "M 0 10 L 0 0 L 3.7 6.4 L 7.4 0 L 7.4 10"},
    {'N', 6.0, "M 0 10 L 0 0 L 6 10 L 6 0"},
    {'O', 6.6, "A 3.3 5 3.3 5 0 360"},
    {'P', 5.6, "M 0 10 L 0 0 L 2.8 0 C 6.4 0 6.4 5.4 2.8 5.4 L 0 5.4"},
    {'R', 6.0, "M 0 10 L 0 0 L 3 0 C 6.6 0 6.6 5 3 5 L 0 5 M 2.8 5 L 6 10"},
    {'S', 5.8, "M 5.5 1.3 C 4.4 -0.4 0.2 -0.5 0.2 2.6 C 0.2 5.2 5.8 4.7 5.8 7.4 C 5.8 10.7 1.2 10.6 0 8.8"},
    {'T', 6.0, "M 0 0 L 6 0 M 3 0 L 3 10"},
    {'U', 6.0, "M 0 0 L 0 6.4 C 0 11.2 6 11.2 6 6.4 L 6 0"},
    {'V', 6.4, "M 0 0 L 3.2 10 L 6.4 0"},
    {'W', 9.0, "M 0 0 L 2.1 10 L 4.5 2.4 L 6.9 10 L 9 0"},
    {'X', 6.0, "M 0 0 L 6 10 M 6 0 L 0 10"},
};

// An unlisted character throws, from measuring as well as from drawing, instead of leaving a gap.
const Shape& ShapeOf(char c) {
    for (const Shape& shape : kShapes)
        if (shape.c == c) return shape;
    throw std::invalid_argument(std::string("no letter shape for '") + c + "'");
}

// Lays the shape's path into cairo in grid units.
void AddShape(cairo_t* cr, const Shape& shape) {
    std::istringstream in(shape.path);
    char op = 0;
    while (in >> op) {
        double v[6] = {};
        switch (op) {
        case 'M': in >> v[0] >> v[1]; cairo_move_to(cr, v[0], v[1]); break;
        case 'L': in >> v[0] >> v[1]; cairo_line_to(cr, v[0], v[1]); break;
        case 'C':
            for (double& n : v) in >> n;
            cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case 'A': {
            for (int i = 0; i < 6; ++i) in >> v[i];
            // Without a new sub-path Cairo would draw a line from the previous point to the arc's
            // start. An L after the arc still goes on from its end, as the bar of the G does.
            cairo_new_sub_path(cr);
            cairo_save(cr);
            cairo_translate(cr, v[0], v[1]);
            // A unit circle is stretched into the ellipse. The restore below leaves the path's
            // points as they are but removes the stretch, so it does not distort later pieces or
            // the pen.
            cairo_scale(cr, v[2], v[3]);
            const double from = v[4] * std::numbers::pi / 180.0, to = v[5] * std::numbers::pi / 180.0;
            // An end angle below the start runs the arc anticlockwise: the C goes from -40 to -320
            // degrees round its left side and stays open on the right.
            if (to >= from)
                cairo_arc(cr, 0.0, 0.0, 1.0, from, to);
            else
                cairo_arc_negative(cr, 0.0, 0.0, 1.0, from, to);
            cairo_restore(cr);
            break;
        }
        default: throw std::invalid_argument(std::string("bad letter path op ") + op);
        }
    }
}

double Unit(const ArtLettering& style) { return style.height / 10.0; }

// The shape's width is measured between stroke middles, so one full stroke is added for the two
// halves outside it. At height 20, stroke 4 and spacing 2, an H takes 6 * 2 + 4 + 2 = 18.
double Advance(const Shape& shape, const ArtLettering& style) {
    return shape.width * Unit(style) + style.stroke + style.spacing;
}

void Stroke(cairo_t* cr, uint32_t colour, double width) {
    Art_SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

}  // namespace

double Art_TextWidth(const std::string& text, const ArtLettering& style) {
    double width = 0.0;
    for (const char c : text) width += Advance(ShapeOf(c), style);
    // The last letter's spacing is dropped, and the outline on both sides and the lean are added.
    // The single H above, with outline 1 and slant 0.2, measures 18 - 2 + 2 + 4 = 22.
    return width - style.spacing + 2.0 * style.outline + style.slant * style.height;
}

void Art_DrawText(cairo_t* cr, double x, double y, const std::string& text, const ArtLettering& style) {
    // The edge is the distance from a stroke's middle to the outside of its outline; starting that
    // far in makes (x, y) the top-left corner of the painted text.
    const double unit = Unit(style), edge = style.stroke / 2.0 + style.outline;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Grid y 0 is the top of the stroke's middle; the slant leans about the baseline.
    cairo_translate(cr, x + edge + style.slant * style.height, y + edge);
    cairo_matrix_t lean;
    // The matrix moves a point left by slant times its y. At height 20 and slant 0.2 the baseline
    // moves back by the 4 added above, while the top keeps them and leans right.
    cairo_matrix_init(&lean, 1.0, 0.0, -style.slant, 1.0, 0.0, 0.0);
    cairo_transform(cr, &lean);
    // The whole text's outline first, so no letter's ink covers its neighbour.
    for (int pass = 0; pass < 3; ++pass) {
        double penX = 0.0;
        for (const char c : text) {
            const Shape& shape = ShapeOf(c);
            const auto trace = [&] {
                // The path is not part of Cairo's saved state, so each trace must clear what the
                // last stroke kept.
                cairo_new_path(cr);
                cairo_save(cr);
                cairo_translate(cr, penX, 0.0);
                cairo_scale(cr, unit, unit);
                AddShape(cr, shape);
                // The grid scale is undone before stroking, so line widths stay in the caller's
                // units and do not grow with the letter height.
                cairo_restore(cr);
            };
            if (pass == 0 && style.outline > 0.0) {
                trace();
                Stroke(cr, style.ramp.ink, style.stroke + 2.0 * style.outline);
            } else if (pass == 1) {
                trace();
                Stroke(cr, style.ramp.base, style.stroke);
            } else if (pass == 2) {
                // The light falls from above: the upper part in the light
                // shade, the foot in the dark one.
                const struct {
                    // At height 20 the light band ends at 8.4 and the dark one starts at 17.2;
                    // between them the base colour of the second pass stays visible.
                    double from, to;
                    uint32_t colour;
                } bands[] = {{-edge, style.height * 0.42, style.ramp.light},
                             {style.height * 0.86, style.height + edge, style.ramp.dark}};
                for (const auto& band : bands) {
                    cairo_save(cr);
                    cairo_new_path(cr);
                    // The rectangle reaches well past the letter on both sides, so only the band's
                    // top and bottom cut the stroke. The lean shifts points sideways only, which
                    // keeps those cuts level.
                    cairo_rectangle(cr, penX - edge - style.height, band.from,
                                    Advance(shape, style) + 2.0 * style.height, band.to - band.from);
                    cairo_clip(cr);
                    trace();
                    Stroke(cr, band.colour, style.stroke);
                    cairo_restore(cr);
                }
            }
            // Also leaves no path behind for the caller after the last letter, as the restore
            // below would not remove it.
            cairo_new_path(cr);
            penX += Advance(shape, style);
        }
    }
    cairo_restore(cr);
}

void Art_DrawTextCentred(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
                         const ArtLettering& style) {
    // The painted height includes the stroke and outline above and below the grid, matching what
    // Art_DrawText adds inside y. Text larger than the box sticks out equally on opposite sides.
    const double height = style.height + style.stroke + 2.0 * style.outline;
    Art_DrawText(cr, x + (w - Art_TextWidth(text, style)) / 2.0, y + (h - height) / 2.0, text, style);
}
