#include "sprite/bmp_cut_file.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"

namespace {

constexpr char kMagic[] = "BMP Cutter3";
constexpr size_t kMagicSize = 11;
constexpr size_t kPaletteOffset = 20;
constexpr size_t kHighestPageOffset = 8212;
constexpr size_t kGridUnitOffset = 8228;
constexpr size_t kImageOffsetsOffset = 8260;
constexpr size_t kCellTableOffset = 20260;
constexpr size_t kCellRecordSize = 24;
constexpr int kMaxPages = 4096;

constexpr size_t kHeadKind = 32;
constexpr size_t kHeadHasPixels = 44;
constexpr size_t kHeadBounds = 48;
constexpr size_t kHeadFirstCell = 64;
constexpr size_t kHeadCellCount = 68;

int16_t LeI16(const uint8_t* p) { return int16_t(Le_ReadU16(p)); }

// Entries of the image's own palette that follow its head.
int OwnPaletteEntries(int32_t kind) {
    if (kind == BmpCutKind_OwnIndices || kind == BmpCutKind_OwnIndexAlpha) return 256;
    if (kind == BmpCutKind_AlphaMask) return 1;
    return 0;
}

bool FitsIn(size_t offset, size_t length, size_t size) { return offset <= size && length <= size - offset; }

// One record of the file's cell table, as stored.
struct FileCell {
    int16_t x, y;
    int32_t width, height;
    int16_t pageY, pageX, page;
    int8_t flag;
};

FileCell ReadFileCell(const uint8_t* p) {
    return {LeI16(p), LeI16(p + 4), Le_ReadI32(p + 8), Le_ReadI32(p + 12), LeI16(p + 16), LeI16(p + 18),
            LeI16(p + 20), int8_t(p[22])};
}

// A cell must be one strip of whole grid units lying inside its page, so that
// its slot and strip give back the same rectangle.
bool CellFits(const FileCell& c, int unit, int pageCount) {
    if (c.page < 0 || c.page >= pageCount || c.pageX < 0 || c.pageY < 0) return false;
    if (c.width <= 0 || c.height <= 0 || c.width > kBmpCutPageSize || c.height > kBmpCutPageSize) return false;
    if (c.pageX % unit || c.pageY % unit || c.width % unit || c.height % unit) return false;
    if (c.pageX + c.width > kBmpCutPageSize || c.pageY + c.height > kBmpCutPageSize) return false;
    const bool horizontal = c.height < c.width;
    if (horizontal ? c.height != unit : c.width != unit) return false;
    return (horizontal ? c.width : c.height) / unit <= 127;
}

BmpCutCell ToCell(const FileCell& c, int unit) {
    const int perRow = kBmpCutPageSize / unit;
    BmpCutCell cell;
    cell.x = int16_t(c.x - kBmpCutFootX);
    cell.y = int16_t(c.y - kBmpCutFootY);
    cell.slot = c.page * perRow * perRow + (c.pageX / unit) * perRow + c.pageY / unit;
    cell.strip = int8_t(c.height < c.width ? -(c.width / unit) : c.height / unit);
    cell.flag = c.flag;
    return cell;
}

}  // namespace

bool BmpCutBounds::IsDrawable(int32_t maxSize) const {
    // The canvas is 256 pixels across; a corner further out than this is no
    // drawing of a character.
    constexpr int32_t kReach = 1 << 16;
    return Width() > 0 && Height() > 0 && Width() <= maxSize && Height() <= maxSize && left > -kReach &&
           left < kReach && top > -kReach && top < kReach;
}

const BmpCutImage* BmpCut_Image(const BmpCutImageSet* set, int32_t n) {
    if (!set || n < 0 || n >= kBmpCutMaxImages) return nullptr;
    const int32_t position = set->imageIndex[size_t(n)];
    return position >= 0 && size_t(position) < set->images.size() ? &set->images[size_t(position)] : nullptr;
}

BmpCutPalette BmpCut_GreyRamp() {
    BmpCutPalette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = uint8_t(i);
        palette[i * 4 + 3] = i == 0 ? 0 : 255;
    }
    return palette;
}

int32_t BmpCutImage::Kind() const { return Le_ReadI32(head.data() + kHeadKind); }

bool BmpCutImage::HasPixels() const { return pixelMarker == 0; }

BmpCutBounds BmpCutImage::Bounds() const {
    const uint8_t* p = head.data() + kHeadBounds;
    return {Le_ReadI32(p), Le_ReadI32(p + 4), Le_ReadI32(p + 8), Le_ReadI32(p + 12)};
}

void BmpCutImage::SetBounds(const BmpCutBounds& bounds) {
    uint8_t* p = head.data() + kHeadBounds;
    Le_WriteU32(p, uint32_t(bounds.left));
    Le_WriteU32(p + 4, uint32_t(bounds.top));
    Le_WriteU32(p + 8, uint32_t(bounds.right));
    Le_WriteU32(p + 12, uint32_t(bounds.bottom));
}

std::array<char, kBmpCutNameBytes> BmpCutImage::Name() const {
    std::array<char, kBmpCutNameBytes> name{};
    for (int i = 0; i < kBmpCutNameBytes - 1 && head[size_t(i)]; ++i) name[size_t(i)] = char(head[size_t(i)]);
    return name;
}

void BmpCutImage::SetName(const char* name) {
    std::fill(head.begin(), head.begin() + kBmpCutNameBytes, 0);
    for (int i = 0; i < kBmpCutNameBytes - 1 && name[i]; ++i) head[size_t(i)] = uint8_t(name[i]);
}

int BmpCut_CellsPerRow(int gridUnit) { return gridUnit > 0 ? kBmpCutPageSize / gridUnit : 0; }

BmpCutPlacement BmpCut_PlaceCell(const BmpCutCell& cell, int gridUnit) {
    const int perRow = BmpCut_CellsPerRow(gridUnit);
    const int perPage = perRow * perRow;
    BmpCutPlacement place;
    if (perPage == 0) return place;
    const int inPage = cell.slot % perPage;
    place.page = cell.slot / perPage;
    place.x = inPage / perRow * gridUnit;
    place.y = inPage % perRow * gridUnit;
    place.width = cell.strip > 0 ? gridUnit : -cell.strip * gridUnit;
    place.height = cell.strip > 0 ? cell.strip * gridUnit : gridUnit;
    return place;
}

int BmpCut_CellBytes(int32_t kind, int width, int height) {
    const int area = width * height;
    switch (kind) {
        case BmpCutKind_Colour: return 4 * area;
        case BmpCutKind_OwnIndexAlpha:
        case BmpCutKind_SetIndexAlpha: return 2 * area;
        default: return area;
    }
}

bool BmpCut_IsCutFile(const uint8_t* data, size_t size) {
    return data && size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

int BmpCut_MeasureFile(const uint8_t* data, size_t size, BmpCutMeasure* out) {
    *out = BmpCutMeasure{};
    if (!BmpCut_IsCutFile(data, size) || size < size_t(kBmpCutHeaderSize)) return 0;
    const int32_t unit = Le_ReadI32(data + kGridUnitOffset);
    const int32_t highestPage = Le_ReadI32(data + kHighestPageOffset);
    const int32_t cellTable = Le_ReadI32(data + kCellTableOffset);
    if (unit <= 0 || unit > kBmpCutPageSize || kBmpCutPageSize % unit) return 0;
    if (highestPage < 0 || highestPage >= kMaxPages || cellTable < 0) return 0;
    BmpCutMeasure m;
    for (int n = 0; n < kBmpCutMaxImages; ++n) {
        const int32_t offset = Le_ReadI32(data + kImageOffsetsOffset + 4 * n);
        if (offset == -1) continue;
        if (offset < 0 || !FitsIn(size_t(offset), kBmpCutHeadSize, size)) return 0;
        const uint8_t* head = data + offset;
        const int32_t kind = Le_ReadI32(head + kHeadKind);
        const int32_t firstCell = Le_ReadI32(head + kHeadFirstCell);
        const int cellCount = Le_ReadU16(head + kHeadCellCount);
        if (firstCell < 0 || !FitsIn(size_t(cellTable) + size_t(firstCell) * kCellRecordSize,
                                     size_t(cellCount) * kCellRecordSize, size))
            return 0;
        int64_t pixelBytes = 0;
        for (int i = 0; i < cellCount; ++i) {
            const FileCell c = ReadFileCell(data + cellTable + (size_t(firstCell) + i) * kCellRecordSize);
            if (!CellFits(c, unit, highestPage + 1)) return 0;
            pixelBytes += BmpCut_CellBytes(kind, c.width, c.height);
        }
        if (Le_ReadI32(head + kHeadHasPixels) != 0) {
            if (kind < BmpCutKind_SetIndices || kind > BmpCutKind_SetIndexAlpha) return 0;
            const size_t paletteBytes = size_t(OwnPaletteEntries(kind)) * 4;
            if (!FitsIn(size_t(offset) + kBmpCutHeadSize, paletteBytes + size_t(pixelBytes), size)) return 0;
            m.totalPaletteEntries += OwnPaletteEntries(kind);
            m.pixelSize[n] = int32_t(pixelBytes);
        }
        m.totalCells += cellCount;
        ++m.imageCount;
    }
    *out = m;
    return m.imageCount;
}

std::unique_ptr<BmpCutImageSet> BmpCut_Convert(const uint8_t* data, size_t size) {
    BmpCutMeasure m;
    if (BmpCut_MeasureFile(data, size, &m) == 0) return nullptr;
    auto set = std::make_unique<BmpCutImageSet>();
    set->images.reserve(size_t(m.imageCount));
    set->cells.reserve(size_t(m.totalCells));
    set->palettePool.reserve(size_t(m.totalPaletteEntries) * 4);
    set->imagePixelSize = m.pixelSize;
    set->imageCount = m.imageCount;
    set->pageCount = Le_ReadI32(data + kHighestPageOffset) + 1;
    set->gridUnit = Le_ReadI32(data + kGridUnitOffset);
    std::memcpy(set->firstPalette.data(), data + kPaletteOffset, set->firstPalette.size());
    set->palettedPageLimit = UINT32_MAX;
    const int32_t cellTable = Le_ReadI32(data + kCellTableOffset);
    for (int n = 0; n < kBmpCutMaxImages; ++n) {
        const int32_t offset = Le_ReadI32(data + kImageOffsetsOffset + 4 * n);
        if (offset == -1) continue;
        set->imageIndex[n] = int32_t(set->images.size());
        BmpCutImage& image = set->images.emplace_back();
        const uint8_t* head = data + offset;
        std::memcpy(image.head.data(), head, kBmpCutHeadSize);
        const int32_t firstFileCell = Le_ReadI32(head + kHeadFirstCell);
        image.firstCell = int32_t(set->cells.size());
        image.cellCount = Le_ReadU16(head + kHeadCellCount);
        for (int i = 0; i < image.cellCount; ++i)
            set->cells.push_back(
                ToCell(ReadFileCell(data + cellTable + (size_t(firstFileCell) + i) * kCellRecordSize),
                       set->gridUnit));
        if (Le_ReadI32(head + kHeadHasPixels) == 0) continue;
        const int32_t kind = image.Kind();
        const int entries = OwnPaletteEntries(kind);
        if (entries > 0) {
            image.palettePosition = int32_t(set->palettePool.size() / 4);
            set->palettePool.insert(set->palettePool.end(), head + kBmpCutHeadSize,
                                    head + kBmpCutHeadSize + entries * 4);
        }
        image.pixelMarker = 0;
        const uint8_t* pixels = head + kBmpCutHeadSize + entries * 4;
        set->pixels[n].assign(pixels, pixels + m.pixelSize[n]);
        if (kind != BmpCutKind_SetIndices) set->palettedPageLimit = 0;
    }
    set->loaded = true;
    return set;
}

std::vector<uint8_t> BmpCut_Write(const BmpCutImageSet& set) {
    std::vector<uint8_t> out(kBmpCutHeaderSize, 0);
    std::memcpy(out.data(), kMagic, kMagicSize);
    std::memcpy(out.data() + kPaletteOffset, set.firstPalette.data(), set.firstPalette.size());
    Le_WriteU32(out.data() + kHighestPageOffset, uint32_t(set.pageCount - 1));
    Le_WriteU32(out.data() + kGridUnitOffset, uint32_t(set.gridUnit));
    for (int n = 0; n < kBmpCutMaxImages; ++n) {
        const int32_t position = set.imageIndex[n];
        Le_WriteU32(out.data() + kImageOffsetsOffset + 4 * n, position < 0 ? UINT32_MAX : uint32_t(out.size()));
        if (position < 0) continue;
        const BmpCutImage& image = set.images[size_t(position)];
        const size_t at = out.size();
        out.insert(out.end(), image.head.begin(), image.head.end());
        Le_WriteU32(out.data() + at + kHeadHasPixels, image.HasPixels() ? 1 : 0);
        Le_WriteU32(out.data() + at + kHeadFirstCell, uint32_t(image.firstCell));
        Le_WriteU16(out.data() + at + kHeadCellCount, uint16_t(image.cellCount));
        if (!image.HasPixels()) continue;
        const int entries = OwnPaletteEntries(image.Kind());
        if (entries > 0) {
            const auto first = set.palettePool.begin() + image.palettePosition * 4;
            out.insert(out.end(), first, first + entries * 4);
        }
        out.insert(out.end(), set.pixels[n].begin(), set.pixels[n].end());
    }
    Le_WriteU32(out.data() + kCellTableOffset, uint32_t(out.size()));
    for (const BmpCutCell& cell : set.cells) {
        const BmpCutPlacement place = BmpCut_PlaceCell(cell, set.gridUnit);
        uint8_t record[kCellRecordSize] = {};
        Le_WriteU16(record, uint16_t(cell.x + kBmpCutFootX));
        Le_WriteU16(record + 4, uint16_t(cell.y + kBmpCutFootY));
        Le_WriteU32(record + 8, uint32_t(place.width));
        Le_WriteU32(record + 12, uint32_t(place.height));
        Le_WriteU16(record + 16, uint16_t(place.y));
        Le_WriteU16(record + 18, uint16_t(place.x));
        Le_WriteU16(record + 20, uint16_t(place.page));
        record[22] = uint8_t(cell.flag);
        out.insert(out.end(), record, record + kCellRecordSize);
    }
    return out;
}
