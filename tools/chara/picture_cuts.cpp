/*
 * Packs numbered index pictures into one cut set. Each picture is scanned in columns one grid unit
 * wide, and FilledRows gives the span of grid rows to keep from each column. PictureCuts_Pack
 * splits that span into cells and gives each the next free place. The page, column and row cursor
 * runs on from picture to picture, so they share pages.
 */
#include "picture_cuts.h"

#include <algorithm>

namespace {

// A cell's strip length is a signed byte.
constexpr int kMaxStripUnits = 127;

// Where a picture's unit-wide column holds pixels: its first and one past its
// last non-empty grid row (equal when the column is empty).
struct RowSpan {
    int first = 0, end = 0;
};

RowSpan FilledRows(const IndexPicture& pic, int x0, int unit) {
    // Rounded up so a partly filled last grid row counts: height 33 with unit 16 gives 3 rows.
    const int rows = (pic.height + unit - 1) / unit;
    RowSpan span{rows, 0};
    for (int y = 0; y < pic.height; ++y)
        for (int x = x0; x < std::min(x0 + unit, pic.width); ++x)
            if (pic.At(x, y)) {
                span.first = std::min(span.first, y / unit);
                span.end = std::max(span.end, y / unit + 1);
                break;
            }
    // Only the empty ends are trimmed; empty rows between filled ones stay inside the span.
    return span.first < span.end ? span : RowSpan{};
}

}  // namespace

bool PictureCuts_Pack(const std::map<int, IndexPicture>& pictures, int unit, const std::string& name,
                      BmpCutImageSet* set, std::string* error) {
    set->gridUnit = unit;
    const int perRow = 256 / unit;
    // With unit 2 a page column holds 128 units, but a strip stops at 127 to fit the signed byte.
    const int longest = std::min(perRow, kMaxStripUnits);
    int page = 0, column = 0, row = 0;
    for (const auto& [number, pic] : pictures) {
        if (number < 0 || number >= kBmpCutMaxImages) {
            *error = "picture " + std::to_string(number) + " is out of range";
            return false;
        }
        set->imageIndex[size_t(number)] = int32_t(set->images.size());
        BmpCutImage& image = set->images.emplace_back();
        image.firstCell = int32_t(set->cells.size());
        image.pixelMarker = 0;
        image.SetName((name + "_" + std::to_string(number)).c_str());
        const int left = kBmpCutFootX - pic.originX, top = kBmpCutFootY - pic.originY;
        image.SetBounds({left, top, left + pic.width - 1, top + pic.height - 1});
        std::vector<uint8_t>& pixels = set->pixels[size_t(number)];
        for (int x0 = 0; x0 < pic.width; x0 += unit) {
            const RowSpan span = FilledRows(pic, x0, unit);
            for (int first = span.first; first < span.end; first += longest) {
                const int units = std::min(longest, span.end - first);
                // A strip never crosses a column's end. With unit 16, an 8-unit strip at row 10
                // would reach 18 of 16, so it starts the next column at row 0.
                if (row + units > perRow) row = 0, ++column;
                if (column == perRow) column = 0, ++page;
                BmpCutCell cell;
                cell.x = int16_t(x0 - pic.originX);
                cell.y = int16_t(first * unit - pic.originY);
                // Slots count down a column, then across the page, then on to the next page.
                cell.slot = page * perRow * perRow + column * perRow + row;
                cell.strip = int8_t(units);
                set->cells.push_back(cell);
                ++image.cellCount;
                row += units;
                // Pixels follow in cell order, units * unit * unit bytes per cell; the parts
                // beyond the picture's edges are filled with 0 to keep that size.
                for (int y = first * unit; y < (first + units) * unit; ++y)
                    for (int x = x0; x < x0 + unit; ++x)
                        pixels.push_back(x < pic.width && y < pic.height ? pic.At(x, y) : 0);
            }
        }
        set->imagePixelSize[size_t(number)] = int32_t(pixels.size());
    }
    set->imageCount = int32_t(set->images.size());
    set->pageCount = page + 1;
    set->loaded = true;
    return true;
}
