#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <utility>

#include "art_canvas.h"
#include "menu_art.h"
#include "tool_main.h"

namespace {

constexpr uint32_t kPlateEdge = 0xFF7FD4F0u;
constexpr uint32_t kLetterInk = 0xFF0A1424u;
constexpr double kLetterSize = 19.0;

// FreeType's library for the whole run, never closed: faces handed to cairo
// are closed by cairo, whenever it lets go of them.
FT_Library FreeTypeLibrary(const std::string& path) {
    static FT_Library library = [] {
        FT_Library opened = nullptr;
        return FT_Init_FreeType(&opened) == 0 ? opened : nullptr;
    }();
    if (!library) throw ToolError("cannot start FreeType for the face", path);
    return library;
}

// The outline face as a Cairo font face. Cairo keeps its record of a
// FreeType face, found by the face's address and holding the size it last set
// on it, after the last painter lets go; so the face is closed by cairo when
// it drops that record. Closed here, the next face opened at the same address
// was taken for the old one and left at its unset size: the letters it had not
// drawn yet came out as tall as the strip.
class FaceFont {
public:
    explicit FaceFont(const std::string& path) {
        FT_Face face = nullptr;
        if (FT_New_Face(FreeTypeLibrary(path), path.c_str(), 0, &face) != 0)
            throw ToolError("cannot open the face", path);
        cairoFace_ = cairo_ft_font_face_create_for_ft_face(face, 0);
        static const cairo_user_data_key_t kFaceKey{};
        if (cairo_font_face_set_user_data(cairoFace_, &kFaceKey, face, CloseFace) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(cairoFace_);
            FT_Done_Face(face);
            throw ToolError("cannot open the face", path);
        }
    }
    ~FaceFont() { cairo_font_face_destroy(cairoFace_); }
    FaceFont(const FaceFont&) = delete;
    FaceFont& operator=(const FaceFont&) = delete;
    cairo_font_face_t* Get() const { return cairoFace_; }

private:
    static void CloseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

    cairo_font_face_t* cairoFace_ = nullptr;
};

// One row's plate: a slanted translucent band that fades out to the right,
// with a lit left edge.
void PaintPlate(cairo_t* cr, double y, double width) {
    const double top = y + 3.0, bottom = y + kMenuListStripHeight - 3.0;
    cairo_pattern_t* fade = cairo_pattern_create_linear(0.0, 0.0, width, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 0.13, 0.2, 0.3, 0.85);
    cairo_pattern_add_color_stop_rgba(fade, 0.7, 0.13, 0.2, 0.3, 0.55);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 0.13, 0.2, 0.3, 0.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 8.0, top);
    cairo_line_to(cr, width, top);
    cairo_line_to(cr, width - 6.0, bottom);
    cairo_line_to(cr, 2.0, bottom);
    cairo_close_path(cr);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    Art_SetColour(cr, kPlateEdge);
    cairo_move_to(cr, 4.0, top);
    cairo_line_to(cr, 8.0, top);
    cairo_line_to(cr, 6.0, bottom);
    cairo_line_to(cr, 2.0, bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The name in white with a dark outline, left-aligned on the plate and
// centred on its height.
void Letter(cairo_t* cr, const FaceFont& font, double x, double y, double height, double size,
            const std::string& name, uint32_t ink) {
    cairo_set_font_face(cr, font.Get());
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double baseline = y + (height - (fe.ascent + fe.descent)) / 2.0 + fe.ascent;
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, name.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, std::max(3.0, size / 8.0));
    Art_SetColour(cr, kLetterInk);
    cairo_stroke_preserve(cr);
    Art_SetColour(cr, ink);
    cairo_fill(cr);
}

// One lettered plate in the strip at (x, y).
void PaintLetteredPlate(cairo_t* cr, const FaceFont& font, double x, double y, const std::string& name,
                        double width = kMenuListStripWidth) {
    cairo_save(cr);
    cairo_translate(cr, x, 0.0);
    PaintPlate(cr, y, width);
    Letter(cr, font, 18.0, y, kMenuListStripHeight, kLetterSize, name, 0xFFFFFFFFu);
    cairo_restore(cr);
}

}  // namespace

ImagePixels MenuArt_PaintList(const std::string& facePath, const std::vector<std::string>& names, int32_t width,
                              int32_t plateWidth) {
    const FaceFont font(facePath);
    ArtCanvas canvas(width, kMenuListStripHeight * int32_t(std::max<size_t>(names.size(), 1)));
    cairo_t* cr = canvas.Cr();
    for (size_t row = 0; row < names.size(); ++row) {
        if (names[row].empty()) continue;
        PaintLetteredPlate(cr, font, 0.0, double(row) * kMenuListStripHeight, names[row],
                           plateWidth > 0 ? plateWidth : width);
    }
    return canvas.Pixels();
}

ImagePixels MenuArt_PaintMainList(const std::string& facePath, const std::vector<MainListLabel>& labels) {
    const FaceFont font(facePath);
    int32_t rows = 0;
    for (const MainListLabel& label : labels) rows = std::max(rows, label.pictureRow + 1);
    ArtCanvas canvas(2 * kMenuListStripWidth, kMenuListStripHeight * std::max(rows, 1));
    for (const MainListLabel& label : labels)
        PaintLetteredPlate(canvas.Cr(), font, label.sub ? kMenuListStripWidth : 0.0,
                           double(label.pictureRow) * kMenuListStripHeight, label.text);
    return canvas.Pixels();
}

void MenuArt_Letter(cairo_t* cr, const std::string& facePath, double x, double y, double height, double size,
                    const std::string& text, uint32_t ink) {
    const FaceFont font(facePath);
    Letter(cr, font, x, y, height, size, text, ink);
}

ImagePixels MenuArt_PaintCard(const std::string& facePath, const ArtCard& card) {
    const FaceFont font(facePath);
    ArtCanvas canvas(card.width, card.height);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0.0, 0.0, 0.0, card.height);
    for (const auto& [offset, argb] : {std::pair{0.0, card.top}, std::pair{1.0, card.bottom}})
        cairo_pattern_add_color_stop_rgba(sky, offset, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                          (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (const ArtCardLine& line : card.lines) {
        cairo_set_font_face(cr, font.Get());
        cairo_set_font_size(cr, line.size);
        cairo_text_extents_t te;
        cairo_text_extents(cr, line.text.c_str(), &te);
        Letter(cr, font, (card.width - te.x_advance) / 2.0, line.y, line.size * 1.4, line.size, line.text, line.ink);
    }
    return canvas.Pixels();
}

ImagePixels MenuArt_PaintPageSheet() {
    ArtCanvas canvas(1024, 512);
    cairo_t* cr = canvas.Cr();
    // A plain panel in the sheet's top-left corner.
    Art_RoundedRect(cr, 4.0, 4.0, 368.0, 424.0, 10.0);
    Art_SetColour(cr, 0xD0142238u);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.0);
    Art_SetColour(cr, kPlateEdge);
    cairo_stroke(cr);
    // The separator line (272 x 8 at 384, 440): a bright thread fading out at
    // both ends.
    cairo_pattern_t* line = cairo_pattern_create_linear(384.0, 0.0, 656.0, 0.0);
    cairo_pattern_add_color_stop_rgba(line, 0.0, 0.5, 0.83, 0.94, 0.0);
    cairo_pattern_add_color_stop_rgba(line, 0.2, 0.5, 0.83, 0.94, 0.9);
    cairo_pattern_add_color_stop_rgba(line, 0.8, 0.5, 0.83, 0.94, 0.9);
    cairo_pattern_add_color_stop_rgba(line, 1.0, 0.5, 0.83, 0.94, 0.0);
    cairo_set_source(cr, line);
    cairo_rectangle(cr, 384.0, 443.0, 272.0, 2.0);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
    return canvas.Pixels();
}

ImagePixels MenuArt_PaintArrow() {
    ArtCanvas canvas(32, 32);
    cairo_t* cr = canvas.Cr();
    cairo_move_to(cr, 8.0, 6.0);
    cairo_line_to(cr, 26.0, 16.0);
    cairo_line_to(cr, 8.0, 26.0);
    cairo_close_path(cr);
    Art_SetColour(cr, kPlateEdge);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.0);
    Art_SetColour(cr, kLetterInk);
    cairo_stroke(cr);
    return canvas.Pixels();
}
