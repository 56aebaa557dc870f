/*
 * Reads a BMFont binary into a BMFontFileData and writes one back. The parser checks the
 * signature, then cuts four blocks off in a fixed order and gives each to its own reader as a
 * separate slice, so a reader stays inside its block. The writer emits the same blocks, leaving a
 * gap for each size and filling it afterwards. Both sides list the fields in file order, so a
 * change to one needs the same change to the other.
 */
#include "gfx/bm_font_file.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {
constexpr uint8_t kInfoBlock = 1, kCommonBlock = 2, kPagesBlock = 3, kCharsBlock = 4, kLastBlockType = 5;
// Two bytes of font size, two single bytes, two bytes of stretch and eight single bytes: 2 + 2 + 2
// + 8 = 14, before the name.
constexpr uint32_t kInfoFixedSize = 14;
constexpr uint32_t kCommonSize = 15;

// The next block's content: a type byte, a uint32 size and that many bytes.
// A failed reader when the header or content leaves the file or the type is
// unknown.
ByteReader NextBlock(ByteReader& in) {
    // Just the upper limit is checked: which block this is follows from its place in the file, not
    // from its type.
    if (in.U8() > kLastBlockType) in.Fail();
    return in.Slice(in.LeU32());
}

bool ReadInfo(ByteReader b, BMFontFileData& out) {
    if (b.Remaining() < kInfoFixedSize) return false;
    out.fontSize = b.LeI16();
    for (int32_t* field : {&out.bitField, &out.charSet}) *field = b.U8();
    out.stretchH = b.LeU16();
    for (int32_t* field : {&out.antiAliasing, &out.paddingUp, &out.paddingRight, &out.paddingDown, &out.paddingLeft,
                           &out.spacingH, &out.spacingV, &out.outline})
        *field = b.U8();
    out.fontName = b.Text(b.Remaining());
    return true;
}

bool ReadCommon(ByteReader b, BMFontFileData& out) {
    if (b.Remaining() < kCommonSize) return false;
    for (int32_t* field : {&out.lineHeight, &out.base, &out.scaleW, &out.scaleH}) *field = b.LeU16();
    const int32_t pageCount = b.LeU16();
    for (int32_t* field : {&out.commonBits, &out.alphaChannel, &out.redChannel, &out.greenChannel, &out.blueChannel})
        *field = b.U8();
    // The count is an unsigned 16-bit value, so only the upper bound needs a clamp. ReadPages
    // later fills up to this many entries.
    out.pages.resize(pageCount < kBMFontMaxPages ? pageCount : kBMFontMaxPages);
    return true;
}

// Names one after another, each zero-terminated; a name cut by the block's
// end is kept as far as it goes, and missing names stay empty.
void ReadPages(ByteReader b, BMFontFileData& out) {
    for (auto& page : out.pages) {
        if (b.Remaining() == 0) break;
        const size_t start = b.Position();
        page = b.Text(b.Remaining());
        // Skips the name and its zero. A final "a.png" without a zero gives 5 + 1 = 6 in a block
        // of 5, and the min holds the position at the end.
        b.Seek(std::min(b.Size(), start + page.size() + 1));
    }
}

void ReadChars(ByteReader b, BMFontFileData& out) {
    // A block of 45 bytes gives two records of 20; the odd 5 bytes are ignored.
    out.glyphs.resize(b.Remaining() / kBMFontGlyphRecordSize);
    for (BMFontGlyph& g : out.glyphs) {
        g.id = b.LeU32();
        for (int32_t* field : {&g.x, &g.y, &g.width, &g.height}) *field = b.LeU16();
        for (int32_t* field : {&g.xoffset, &g.yoffset, &g.xadvance}) *field = b.LeI16();
        g.page = b.U8();
        g.channel = b.U8();
    }
}

// Starts a block: its type, and a size that EndBlock fills in once the
// content is written.
size_t BeginBlock(ByteWriter& out, uint8_t type) {
    out.U8(type);
    const size_t sizeAt = out.Position();
    out.LeU32(0);
    return sizeAt;
}

void EndBlock(ByteWriter& out, size_t sizeAt) {
    const size_t end = out.Position();
    out.Seek(sizeAt);
    // The size leaves out its own four bytes: an info block with an empty name has sizeAt 5 and
    // end 24, so 24 - 5 - 4 = 15.
    out.LeU32(uint32_t(end - sizeAt - 4));
    out.Seek(end);
}
}  // namespace

bool BMFontFile_Parse(const uint8_t* data, uint32_t size, BMFontFileData& out) {
    out = BMFontFileData{};
    ByteReader in(data, size);
    const uint8_t* signature = in.Bytes(4);
    if (!signature || std::memcmp(signature, "BMF\3", 4) != 0) return false;
    const ByteReader info = NextBlock(in);
    if (in.Failed() || !ReadInfo(info, out)) return false;
    const ByteReader common = NextBlock(in);
    if (in.Failed() || !ReadCommon(common, out)) return false;
    const ByteReader pages = NextBlock(in);
    if (in.Failed()) return false;
    // Must follow ReadCommon, which sets how many names there are.
    ReadPages(pages, out);
    const ByteReader chars = NextBlock(in);
    if (in.Failed()) return false;
    ReadChars(chars, out);
    return true;
}

std::vector<uint8_t> BMFontFile_Write(const BMFontFileData& font) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.Bytes("BMF\3", 4);

    size_t block = BeginBlock(out, kInfoBlock);
    out.LeU16(uint16_t(font.fontSize));
    for (int32_t field : {font.bitField, font.charSet}) out.U8(uint8_t(field));
    out.LeU16(uint16_t(font.stretchH));
    for (int32_t field : {font.antiAliasing, font.paddingUp, font.paddingRight, font.paddingDown, font.paddingLeft,
                          font.spacingH, font.spacingV, font.outline})
        out.U8(uint8_t(field));
    out.Bytes(font.fontName.data(), font.fontName.size());
    out.U8(0);
    EndBlock(out, block);

    block = BeginBlock(out, kCommonBlock);
    for (int32_t field : {font.lineHeight, font.base, font.scaleW, font.scaleH, int32_t(font.pages.size())})
        out.LeU16(uint16_t(field));
    for (int32_t field : {font.commonBits, font.alphaChannel, font.redChannel, font.greenChannel, font.blueChannel})
        out.U8(uint8_t(field));
    EndBlock(out, block);

    block = BeginBlock(out, kPagesBlock);
    for (const auto& name : font.pages) {
        out.Bytes(name.data(), name.size());
        out.U8(0);
    }
    EndBlock(out, block);

    block = BeginBlock(out, kCharsBlock);
    for (const BMFontGlyph& g : font.glyphs) {
        out.LeU32(g.id);
        // Negative offsets keep their low 16 bits: -3 is written as 0xFFFD and read back as -3 by
        // LeI16.
        for (int32_t field : {g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance}) out.LeU16(uint16_t(field));
        out.U8(uint8_t(g.page));
        out.U8(uint8_t(g.channel));
    }
    EndBlock(out, block);
    return bytes;
}
