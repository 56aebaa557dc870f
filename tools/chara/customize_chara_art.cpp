#include "customize_chara_art.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "figure_paint.h"
#include "single_menu_art.h"
#include "sprite/pat_writer.h"

namespace {
constexpr int32_t kThumbWidth = 96, kThumbHeight = 168, kThumbColumns = 5, kThumbRows = 3;
constexpr int32_t kFaceZoom = 2, kThumbMargin = 4;
constexpr int32_t kFaceTop = 14;
// The bands of the recoloured parts under the face.
constexpr int32_t kBandTop = 88, kBandHeight = 8;
constexpr size_t kBands = 7;
// The select face is this many pixels on a side.
constexpr int32_t kFaceSide = 256;
constexpr int32_t kCustomizeIconWidth = 48, kCustomizeIconHeight = 128, kCustomizeIconFrames = 5;
constexpr uint32_t kCustomizeIconTint = 0x303848u, kCustomizeIconGold = 0xFFE090u;
// The standard announcer's icon (picture 99): a gold diamond on the plate.
constexpr int32_t kStandardAnnouncerIcon = 99;

void FillRect(ImagePixels& image, int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t argb) {
    for (int32_t y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int32_t x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x)
            image.argb[size_t(y) * size_t(image.width) + size_t(x)] = argb;
}

// The dot face `zoom` times its size, each index a square.
IndexPicture EnlargedFace(const IndexPicture& face, int32_t zoom) {
    IndexPicture big;
    big.width = face.width * zoom;
    big.height = face.height * zoom;
    big.indices.resize(size_t(big.width) * size_t(big.height));
    for (int32_t y = 0; y < big.height; ++y)
        for (int32_t x = 0; x < big.width; ++x)
            big.indices[size_t(y) * size_t(big.width) + size_t(x)] = face.At(x / zoom, y / zoom);
    return big;
}

// A colour's cell: a dark plate with a clear margin, where the list draws
// the cell's frame, the face in the colour on it and under the face a band
// for each recoloured part (its first palette entry).
void PaintColourCell(ImagePixels& sheet, int32_t left, int32_t top, const IndexPicture& face,
                     const std::vector<std::vector<int>>& parts, const BmpCutPalette& palette) {
    FillRect(sheet, left + kThumbMargin, top + kThumbMargin, kThumbWidth - 2 * kThumbMargin, kThumbHeight - 2 * kThumbMargin,
         0xFF1C2A3Cu);
    if (face.width > 0) {
        const int32_t x = left + (kThumbWidth - face.width) / 2;
        FigurePaint_Over(face, palette, x + face.originX, top + kFaceTop + face.originY, &sheet);
    }
    int32_t y = top + kBandTop;
    for (size_t part = 1; part < parts.size() && part <= kBands; ++part) {
        if (parts[part].empty()) continue;
        const size_t entry = size_t(parts[part].front()) * 4;
        const uint32_t argb = 0xFF000000u | uint32_t(palette[entry]) << 16 | uint32_t(palette[entry + 1]) << 8 |
                              uint32_t(palette[entry + 2]);
        FillRect(sheet, left + 12, y, kThumbWidth - 24, kBandHeight, argb);
        y += kBandHeight + 2;
    }
}

// The picture's w x h square at (x0, y0) as a part drawn drawnW x drawnH,
// centred.
int32_t AddIconPart(PatFileDesc& desc, const ImagePixels& picture, int32_t x0, int32_t y0, int32_t w, int32_t h,
                    int32_t drawnW, int32_t drawnH) {
    const int32_t number = PatternArt_AddTile(desc, picture, x0, y0, w, h);
    PAniPart& part = desc.parts[size_t(number)].part;
    part.size[0] = drawnW;
    part.size[1] = drawnH;
    part.centreX = drawnW / 2;
    part.centreY = drawnH / 2;
    return number;
}

// An icon's looks: plain, darkened ("l": not in the game, or for sale) and
// gold ("c": an announcer that is on).
enum class IconLook { Plain, Dark, Gold };

void AddIconFrames(PatFileDesc& desc, int32_t part, int32_t number, IconLook look) {
    for (int32_t frame = 0; frame < kCustomizeIconFrames; ++frame) {
        PAniPartRef ref;
        ref.partNumber = part;
        const uint32_t alpha = uint32_t(255 * (frame + 1) / kCustomizeIconFrames);
        ref.colour = alpha << 24 | (look == IconLook::Dark ? kCustomizeIconTint : look == IconLook::Gold ? kCustomizeIconGold : 0xFFFFFFu);
        char name[32];
        std::snprintf(name, sizeof name, "cus_chr%03d_%03d%s", number, frame,
                      look == IconLook::Dark ? "l" : look == IconLook::Gold ? "c" : "");
        PatPatternDesc pattern{int32_t(desc.patterns.size()), name, {{0, ref}}};
        desc.patterns.push_back(pattern);
    }
}
}  // namespace

std::vector<ImagePixels> CustomizeCharaArt_Thumbnails(const CharaBuild& build) {
    const IndexPicture face = build.dotFace.width > 0 ? EnlargedFace(build.dotFace, kFaceZoom) : IndexPicture{};
    // The palette file holds the colours, then their partners.
    const int32_t colours = int32_t(build.palettes.palettes.size()) / 2;
    std::vector<ImagePixels> sheets;
    for (int32_t sheet = 0; sheet < kCustomizeThumbSheets; ++sheet) {
        ImagePixels image;
        image.width = kThumbWidth * kThumbColumns;
        image.height = kThumbHeight * kThumbRows;
        image.argb.assign(size_t(image.width) * size_t(image.height), 0);
        for (int32_t cell = 0; cell < kThumbColumns * kThumbRows; ++cell) {
            const int32_t colour = sheet * kThumbColumns * kThumbRows + cell;
            if (colour >= colours) break;
            PaintColourCell(image, kThumbWidth * (cell % kThumbColumns), kThumbHeight * (cell / kThumbColumns), face,
                            build.colourParts, build.palettes.palettes[size_t(colour)]);
        }
        sheets.push_back(std::move(image));
    }
    return sheets;
}

std::vector<uint8_t> CustomizeCharaArt_Icons(const std::map<int, ImagePixels>& selectFaces) {
    PatFileDesc desc;
    ImagePixels plate;
    plate.width = kCustomizeIconWidth;
    plate.height = kCustomizeIconHeight;
    plate.argb.assign(size_t(kCustomizeIconWidth) * kCustomizeIconHeight, 0xFF2A3A50u);
    const int32_t plain = AddIconPart(desc, plate, 0, 0, kCustomizeIconWidth, kCustomizeIconHeight, kCustomizeIconWidth - 4, kCustomizeIconHeight - 4);
    for (int32_t number = 0; number < kCustomizeIconCharas; ++number) {
        const auto face = selectFaces.find(number);
        if (face == selectFaces.end() || face->second.width < kFaceSide) {
            AddIconFrames(desc, plain, number, IconLook::Dark);
            continue;
        }
        // A column of the face through its middle, half its size.
        const int32_t cut = AddIconPart(desc, face->second, (face->second.width - 2 * kCustomizeIconWidth) / 2, 0,
                                           2 * kCustomizeIconWidth, kFaceSide, kCustomizeIconWidth, kCustomizeIconHeight);
        for (IconLook look : {IconLook::Plain, IconLook::Dark, IconLook::Gold}) AddIconFrames(desc, cut, number, look);
    }
    ImagePixels standard = plate;
    for (int32_t y = 0; y < kCustomizeIconHeight; ++y) {
        const int32_t half = kCustomizeIconWidth / 3 - std::abs(y - kCustomizeIconHeight / 2) / 2;
        if (half > 0) FillRect(standard, kCustomizeIconWidth / 2 - half, y, 2 * half, 1, 0xFFF0D070u);
    }
    const int32_t mark = AddIconPart(desc, standard, 0, 0, kCustomizeIconWidth, kCustomizeIconHeight, kCustomizeIconWidth - 4,
                                     kCustomizeIconHeight - 4);
    for (IconLook look : {IconLook::Plain, IconLook::Dark, IconLook::Gold}) AddIconFrames(desc, mark, kStandardAnnouncerIcon, look);
    return PatFile_Write(desc);
}
