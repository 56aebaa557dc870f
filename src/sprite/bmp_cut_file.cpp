/*
 * Turns a cut-bitmap file into a BmpCutImageSet and lays a set out as a file again. BmpCut_Convert
 * first runs BmpCut_MeasureFile, which walks the images and checks offsets, cells and pixel sizes
 * against the file; the second walk then reads without checks of its own. Both walks share the
 * header, head and cell readers, so a change of layout has to reach those and BmpCut_Write
 * together. A cell's page rectangle is kept as a slot and a strip, made by ToCell and undone by
 * BmpCut_PlaceCell.
 */
#include "sprite/bmp_cut_file.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

constexpr char kMagic[] = "BMP Cutter3";
constexpr size_t kMagicSize = 11;
constexpr size_t kPaletteOffset = 20;
constexpr size_t kHighestPageOffset = 8212;
constexpr size_t kGridUnitOffset = 8228;
constexpr size_t kImageOffsetsOffset = 8260;
// The 3000 image offsets of 4 bytes end here: 8260 + 12000 = 20260, so ReadHeader reads on without
// a seek.
constexpr size_t kCellTableOffset = 20260;
constexpr size_t kCellRecordSize = 24;
constexpr int kMaxPages = 4096;

constexpr size_t kHeadKind = 32;
constexpr size_t kHeadHasPixels = 44;
constexpr size_t kHeadBounds = 48;
constexpr size_t kHeadFirstCell = 64;
constexpr size_t kHeadCellCount = 68;

// Entries of the image's own palette that follow its head.
int OwnPaletteEntries(int32_t kind) {
    if (kind == BmpCutKind_OwnIndices || kind == BmpCutKind_OwnIndexAlpha) return 256;
    if (kind == BmpCutKind_AlphaMask) return 1;
    return 0;
}

// The header fields the reader uses; the image offsets table runs straight
// into the cell table's offset.
struct FileHeader {
    int32_t highestPage = 0;
    int32_t gridUnit = 0;
    std::array<int32_t, kBmpCutMaxImages> imageOffsets{};
    int32_t cellTable = 0;
};

// Takes the reader by value, so its seeks do not move the caller's.
FileHeader ReadHeader(ByteReader in) {
    FileHeader header;
    in.Seek(kHighestPageOffset);
    header.highestPage = in.LeI32();
    in.Seek(kGridUnitOffset);
    header.gridUnit = in.LeI32();
    in.Seek(kImageOffsetsOffset);
    for (int32_t& offset : header.imageOffsets) offset = in.LeI32();
    header.cellTable = in.LeI32();
    return header;
}

// The fields of an image head that place its cells and pixels.
struct FileHead {
    int32_t kind = 0;
    int32_t hasPixels = 0;
    int32_t firstCell = 0;
    int cellCount = 0;
};

FileHead ReadHead(ByteReader in) {
    FileHead head;
    in.Seek(kHeadKind);
    head.kind = in.LeI32();
    in.Seek(kHeadHasPixels);
    head.hasPixels = in.LeI32();
    in.Seek(kHeadFirstCell);
    head.firstCell = in.LeI32();
    // The count follows the first cell directly, at 68, as an unsigned 16-bit word, so it cannot
    // come out negative.
    head.cellCount = in.LeU16();
    return head;
}

// One record of the file's cell table, as stored.
struct FileCell {
    int16_t x, y;
    int32_t width, height;
    int16_t pageY, pageX, page;
    int8_t flag;
};

// Takes the reader by reference and consumes exactly the 24 bytes of a record, skipped bytes
// included, so repeated calls walk the table.
FileCell ReadFileCell(ByteReader& in) {
    FileCell c;
    c.x = in.LeI16();
    in.Skip(2);
    c.y = in.LeI16();
    in.Skip(2);
    c.width = in.LeI32();
    c.height = in.LeI32();
    c.pageY = in.LeI16();
    c.pageX = in.LeI16();
    c.page = in.LeI16();
    c.flag = int8_t(in.U8());
    in.Skip(1);
    return c;
}

// The cell records of an image, from the cell table.
ByteReader CellRecords(ByteReader file, int32_t cellTable, const FileHead& head) {
    // A negative table offset or first cell would wrap to a huge size_t, so BmpCut_MeasureFile
    // refuses both before calling here. It then learns from Failed() whether the records lie
    // inside the file.
    file.Seek(size_t(cellTable) + size_t(head.firstCell) * kCellRecordSize);
    return file.Slice(size_t(head.cellCount) * kCellRecordSize);
}

// A cell must be one strip of whole grid units lying inside its page, so that
// its slot and strip give back the same rectangle.
bool CellFits(const FileCell& c, int unit, int pageCount) {
    if (c.page < 0 || c.page >= pageCount || c.pageX < 0 || c.pageY < 0) return false;
    if (c.width <= 0 || c.height <= 0 || c.width > kBmpCutPageSize || c.height > kBmpCutPageSize) return false;
    if (c.pageX % unit || c.pageY % unit || c.width % unit || c.height % unit) return false;
    if (c.pageX + c.width > kBmpCutPageSize || c.pageY + c.height > kBmpCutPageSize) return false;
    // A square cell counts as vertical: one unit by one unit passes with strip 1, while two by two
    // fails because its width is not one unit.
    const bool horizontal = c.height < c.width;
    if (horizontal ? c.height != unit : c.width != unit) return false;
    // The length has to fit the int8_t strip. With unit 1 a strip of 200 pixels is refused; with
    // unit 16 the longest is 256 / 16 = 16.
    return (horizontal ? c.width : c.height) / unit <= 127;
}

BmpCutCell ToCell(const FileCell& c, int unit) {
    const int perRow = kBmpCutPageSize / unit;
    BmpCutCell cell;
    cell.x = int16_t(c.x - kBmpCutFootX);
    cell.y = int16_t(c.y - kBmpCutFootY);
    // With unit 16 a page holds 16 x 16 = 256 slots, so page 2, pageX 48, pageY 32 gives 2 * 256 +
    // 3 * 16 + 2 = 562.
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
    // Width and Height work in 64 bits, so extreme edges from a file cannot overflow before they
    // are compared. The default bounds, with right and bottom at -1, have width 0 and are not
    // drawable.
    return Width() > 0 && Height() > 0 && Width() <= maxSize && Height() <= maxSize && left > -kReach &&
           left < kReach && top > -kReach && top < kReach;
}

const BmpCutImage* BmpCut_Image(const BmpCutImageSet* set, int32_t n) {
    if (!set || n < 0 || n >= kBmpCutMaxImages) return nullptr;
    // Image numbers may have gaps while the images vector has none; imageIndex translates between
    // them, and -1 fails the range test below.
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

int32_t BmpCutImage::Kind() const {
    ByteReader in(head.data(), head.size());
    in.Seek(kHeadKind);
    return in.LeI32();
}

// Goes by the marker and not by the has-pixels word in head; BmpCut_Write stores that word anew
// from this answer.
bool BmpCutImage::HasPixels() const { return pixelMarker == 0; }

BmpCutBounds BmpCutImage::Bounds() const {
    ByteReader in(head.data(), head.size());
    in.Seek(kHeadBounds);
    BmpCutBounds bounds;
    for (int32_t* edge : {&bounds.left, &bounds.top, &bounds.right, &bounds.bottom}) *edge = in.LeI32();
    return bounds;
}

void BmpCutImage::SetBounds(const BmpCutBounds& bounds) {
    ByteWriter out(head.data(), head.size());
    out.Seek(kHeadBounds);
    for (int32_t edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) out.LeI32(edge);
}

std::array<char, kBmpCutNameBytes> BmpCutImage::Name() const {
    std::array<char, kBmpCutNameBytes> name{};
    // Copies 31 bytes at most, so the zero-filled array keeps a closing zero even when the field
    // has none.
    for (int i = 0; i < kBmpCutNameBytes - 1 && head[size_t(i)]; ++i) name[size_t(i)] = char(head[size_t(i)]);
    return name;
}

void BmpCutImage::SetName(const char* name) {
    // The whole field is cleared first, so no tail of a longer old name stays behind a shorter
    // one.
    std::fill(head.begin(), head.begin() + kBmpCutNameBytes, 0);
    for (int i = 0; i < kBmpCutNameBytes - 1 && name[i]; ++i) head[size_t(i)] = uint8_t(name[i]);
}

int BmpCut_CellsPerRow(int gridUnit) { return gridUnit > 0 ? kBmpCutPageSize / gridUnit : 0; }

BmpCutPlacement BmpCut_PlaceCell(const BmpCutCell& cell, int gridUnit) {
    const int perRow = BmpCut_CellsPerRow(gridUnit);
    const int perPage = perRow * perRow;
    BmpCutPlacement place;
    // A grid unit of 0 or less, or one above 256, gives no cells per row; returning the empty
    // placement avoids a division by zero.
    if (perPage == 0) return place;
    // The reverse of ToCell: slot 562 with unit 16 is page 2 with 50 left over, then 50 / 16 = 3
    // gives x 48 and 50 % 16 = 2 gives y 32.
    const int inPage = cell.slot % perPage;
    place.page = cell.slot / perPage;
    place.x = inPage / perRow * gridUnit;
    place.y = inPage % perRow * gridUnit;
    place.width = cell.strip > 0 ? gridUnit : -cell.strip * gridUnit;
    place.height = cell.strip > 0 ? cell.strip * gridUnit : gridUnit;
    return place;
}

// A 16 x 64 cell has 1024 pixels: 4096 bytes as colour, 2048 when an alpha plane follows the
// indices, 1024 otherwise.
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
    // kMagicSize leaves out the literal's closing zero, so the byte after the text in the file is
    // not compared.
    return data && size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

// Counts in a local and stores it at the end, so a refusal midway leaves *out cleared, not half
// filled. A file without a single image also gives 0, and BmpCut_Convert then returns null.
int BmpCut_MeasureFile(const uint8_t* data, size_t size, BmpCutMeasure* out) {
    *out = BmpCutMeasure{};
    if (!BmpCut_IsCutFile(data, size) || size < size_t(kBmpCutHeaderSize)) return 0;
    const ByteReader file(data, size);
    const FileHeader header = ReadHeader(file);
    const int32_t unit = header.gridUnit;
    // The unit has to divide 256 so that whole cells fill a page row: 16 passes, 48 leaves a
    // remainder and is refused.
    if (unit <= 0 || unit > kBmpCutPageSize || kBmpCutPageSize % unit) return 0;
    if (header.highestPage < 0 || header.highestPage >= kMaxPages || header.cellTable < 0) return 0;
    BmpCutMeasure m;
    for (int n = 0; n < kBmpCutMaxImages; ++n) {
        const int32_t offset = header.imageOffsets[size_t(n)];
        // -1 marks an unused image number; other negative offsets refuse the file.
        if (offset == -1) continue;
        ByteReader image = file;
        if (offset < 0 || !image.Seek(size_t(offset))) return 0;
        const ByteReader headBytes = image.Slice(kBmpCutHeadSize);
        const FileHead head = ReadHead(headBytes);
        if (headBytes.Failed() || head.firstCell < 0) return 0;
        ByteReader cells = CellRecords(file, header.cellTable, head);
        if (cells.Failed()) return 0;
        // 65535 colour cells of 256 x 256 would come to about 17 billion bytes, more than 32 bits
        // hold.
        int64_t pixelBytes = 0;
        for (int i = 0; i < head.cellCount; ++i) {
            const FileCell c = ReadFileCell(cells);
            if (!CellFits(c, unit, header.highestPage + 1)) return 0;
            pixelBytes += BmpCut_CellBytes(head.kind, c.width, c.height);
        }
        if (head.hasPixels != 0) {
            if (head.kind < BmpCutKind_SetIndices || head.kind > BmpCutKind_SetIndexAlpha) return 0;
            const size_t paletteBytes = size_t(OwnPaletteEntries(head.kind)) * 4;
            // Fails when the palette and pixels run past the end of the file, so the size stored
            // below is backed by real bytes.
            if (!image.Skip(paletteBytes + size_t(pixelBytes))) return 0;
            m.totalPaletteEntries += OwnPaletteEntries(head.kind);
            m.pixelSize[n] = int32_t(pixelBytes);
        }
        m.totalCells += head.cellCount;
        ++m.imageCount;
    }
    *out = m;
    return m.imageCount;
}

std::unique_ptr<BmpCutImageSet> BmpCut_Convert(const uint8_t* data, size_t size) {
    BmpCutMeasure m;
    if (BmpCut_MeasureFile(data, size, &m) == 0) return nullptr;
    // Measuring checked every offset and size read below.
    const ByteReader file(data, size);
    const FileHeader header = ReadHeader(file);
    auto set = std::make_unique<BmpCutImageSet>();
    set->images.reserve(size_t(m.imageCount));
    set->cells.reserve(size_t(m.totalCells));
    set->palettePool.reserve(size_t(m.totalPaletteEntries) * 4);
    set->imagePixelSize = m.pixelSize;
    set->imageCount = m.imageCount;
    set->pageCount = header.highestPage + 1;
    set->gridUnit = header.gridUnit;
    ByteReader palette = file;
    palette.Seek(kPaletteOffset);
    palette.Copy(set->firstPalette.data(), set->firstPalette.size());
    set->palettedPageLimit = UINT32_MAX;
    for (int n = 0; n < kBmpCutMaxImages; ++n) {
        const int32_t offset = header.imageOffsets[size_t(n)];
        if (offset == -1) continue;
        set->imageIndex[n] = int32_t(set->images.size());
        BmpCutImage& image = set->images.emplace_back();
        ByteReader in = file;
        in.Seek(size_t(offset));
        ByteReader headBytes = in.Slice(kBmpCutHeadSize);
        headBytes.Copy(image.head.data(), kBmpCutHeadSize);
        const FileHead head = ReadHead(headBytes);
        // Cells are numbered anew in image order, so this can differ from the first cell in the
        // head bytes; the set's code uses this one.
        image.firstCell = int32_t(set->cells.size());
        image.cellCount = head.cellCount;
        ByteReader cells = CellRecords(file, header.cellTable, head);
        for (int i = 0; i < image.cellCount; ++i) set->cells.push_back(ToCell(ReadFileCell(cells), set->gridUnit));
        if (head.hasPixels == 0) continue;
        const int entries = OwnPaletteEntries(head.kind);
        if (entries > 0) {
            // Counted in entries, not bytes: after one image with 256 entries the next one starts
            // at 256, which is byte 1024 of the pool.
            image.palettePosition = int32_t(set->palettePool.size() / 4);
            const uint8_t* own = in.Bytes(size_t(entries) * 4);
            set->palettePool.insert(set->palettePool.end(), own, own + entries * 4);
        }
        image.pixelMarker = 0;
        // Pixels follow the image's own palette in the file, so this read has to come after the
        // palette's.
        const uint8_t* pixels = in.Bytes(size_t(m.pixelSize[n]));
        set->pixels[n].assign(pixels, pixels + m.pixelSize[n]);
        // One image with pixels of another kind is enough to make all the pages colour pages; the
        // limit is either everything or nothing.
        if (head.kind != BmpCutKind_SetIndices) set->palettedPageLimit = 0;
    }
    set->loaded = true;
    return set;
}

// Takes pixels from set.pixels, so it has to run before PAni_BuildPagePixels lets them go. The
// header is laid down as zeros first and its fields are patched once their values are known.
std::vector<uint8_t> BmpCut_Write(const BmpCutImageSet& set) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.Bytes(kMagic, kMagicSize);
    out.Zeros(kBmpCutHeaderSize - kMagicSize);
    out.Seek(kPaletteOffset);
    out.Bytes(set.firstPalette.data(), set.firstPalette.size());
    out.Seek(kHighestPageOffset);
    out.LeI32(set.pageCount - 1);
    out.Seek(kGridUnitOffset);
    out.LeI32(set.gridUnit);
    for (int n = 0; n < kBmpCutMaxImages; ++n) {
        const int32_t position = set.imageIndex[n];
        // The end of the file so far is where this image goes. Its offset is patched into the
        // header, then writing returns here.
        const size_t at = out.Size();
        out.Seek(kImageOffsetsOffset + 4 * size_t(n));
        out.LeU32(position < 0 ? UINT32_MAX : uint32_t(at));
        out.Seek(at);
        if (position < 0) continue;
        const BmpCutImage& image = set.images[size_t(position)];
        out.Bytes(image.head.data(), image.head.size());
        // Patches the written copy of the head, since the set keeps these values outside the head
        // bytes.
        out.Seek(at + kHeadHasPixels);
        out.LeU32(image.HasPixels() ? 1 : 0);
        out.Seek(at + kHeadFirstCell);
        out.LeI32(image.firstCell);
        out.LeU16(uint16_t(image.cellCount));
        out.Seek(at + kBmpCutHeadSize);
        if (!image.HasPixels()) continue;
        const int entries = OwnPaletteEntries(image.Kind());
        if (entries > 0) out.Bytes(set.palettePool.data() + size_t(image.palettePosition) * 4, size_t(entries) * 4);
        out.Bytes(set.pixels[n].data(), set.pixels[n].size());
    }
    // The table's place is known only after the last image, so its header field is filled in now.
    const size_t cellTable = out.Size();
    out.Seek(kCellTableOffset);
    out.LeU32(uint32_t(cellTable));
    out.Seek(cellTable);
    for (const BmpCutCell& cell : set.cells) {
        const BmpCutPlacement place = BmpCut_PlaceCell(cell, set.gridUnit);
        out.LeU16(uint16_t(cell.x + kBmpCutFootX));
        out.Zeros(2);
        out.LeU16(uint16_t(cell.y + kBmpCutFootY));
        out.Zeros(2);
        out.LeI32(place.width);
        out.LeI32(place.height);
        // Row before column, the order in which ReadFileCell takes them.
        out.LeU16(uint16_t(place.y));
        out.LeU16(uint16_t(place.x));
        out.LeU16(uint16_t(place.page));
        out.U8(uint8_t(cell.flag));
        out.Zeros(1);
    }
    return bytes;
}
