#include "gfx/bm_font_file.h"

#include <cstring>

#include "files/byte_order.h"

namespace {
constexpr uint8_t kInfoBlock = 1, kCommonBlock = 2, kPagesBlock = 3, kCharsBlock = 4, kLastBlockType = 5;
constexpr uint32_t kInfoFixedSize = 14;
constexpr uint32_t kCommonSize = 15;

struct Block {
    const uint8_t* data;
    uint32_t size;
};

// The block at offset, or false when its header or content leaves the file.
bool NextBlock(const uint8_t* data, uint32_t size, uint32_t& offset, Block& block) {
    if (offset > size || size - offset < 5) return false;
    if (data[offset] > kLastBlockType) return false;
    const uint32_t length = Le_ReadU32(data + offset + 1);
    if (length > size - offset - 5) return false;
    block = {data + offset + 5, length};
    offset += 5 + length;
    return true;
}

bool ReadInfo(const Block& b, BMFontFileData& out) {
    if (b.size < kInfoFixedSize) return false;
    out.fontSize = int16_t(Le_ReadU16(b.data));
    out.bitField = b.data[2];
    out.charSet = b.data[3];
    out.stretchH = Le_ReadU16(b.data + 4);
    out.antiAliasing = b.data[6];
    out.paddingUp = b.data[7];
    out.paddingRight = b.data[8];
    out.paddingDown = b.data[9];
    out.paddingLeft = b.data[10];
    out.spacingH = b.data[11];
    out.spacingV = b.data[12];
    out.outline = b.data[13];
    const char* name = reinterpret_cast<const char*>(b.data + kInfoFixedSize);
    out.fontName.assign(name, strnlen(name, b.size - kInfoFixedSize));
    return true;
}

bool ReadCommon(const Block& b, BMFontFileData& out) {
    if (b.size < kCommonSize) return false;
    out.lineHeight = Le_ReadU16(b.data);
    out.base = Le_ReadU16(b.data + 2);
    out.scaleW = Le_ReadU16(b.data + 4);
    out.scaleH = Le_ReadU16(b.data + 6);
    const int32_t pageCount = Le_ReadU16(b.data + 8);
    out.commonBits = b.data[10];
    out.alphaChannel = b.data[11];
    out.redChannel = b.data[12];
    out.greenChannel = b.data[13];
    out.blueChannel = b.data[14];
    out.pages.resize(pageCount < kBMFontMaxPages ? pageCount : kBMFontMaxPages);
    return true;
}

// Names one after another, each zero-terminated; a name cut by the block's
// end is kept as far as it goes, and missing names stay empty.
void ReadPages(const Block& b, BMFontFileData& out) {
    uint32_t at = 0;
    for (auto& page : out.pages) {
        if (at >= b.size) break;
        const char* name = reinterpret_cast<const char*>(b.data + at);
        const size_t length = strnlen(name, b.size - at);
        page.assign(name, length);
        at += uint32_t(length) + 1;
    }
}

void ReadChars(const Block& b, BMFontFileData& out) {
    const uint32_t count = b.size / kBMFontGlyphRecordSize;
    out.glyphs.resize(count);
    for (uint32_t n = 0; n < count; ++n) {
        const uint8_t* r = b.data + n * kBMFontGlyphRecordSize;
        BMFontGlyph& g = out.glyphs[n];
        g.id = Le_ReadU32(r);
        g.x = Le_ReadU16(r + 4);
        g.y = Le_ReadU16(r + 6);
        g.width = Le_ReadU16(r + 8);
        g.height = Le_ReadU16(r + 10);
        g.xoffset = int16_t(Le_ReadU16(r + 12));
        g.yoffset = int16_t(Le_ReadU16(r + 14));
        g.xadvance = int16_t(Le_ReadU16(r + 16));
        g.page = r[18];
        g.channel = r[19];
    }
}

void PutBlock(std::vector<uint8_t>& out, uint8_t type, const std::vector<uint8_t>& content) {
    const size_t at = out.size();
    out.resize(at + 5);
    out[at] = type;
    Le_WriteU32(out.data() + at + 1, uint32_t(content.size()));
    out.insert(out.end(), content.begin(), content.end());
}
}  // namespace

bool BMFontFile_Parse(const uint8_t* data, uint32_t size, BMFontFileData& out) {
    out = BMFontFileData{};
    if (!data || size < 4 || std::memcmp(data, "BMF\3", 4) != 0) return false;
    uint32_t offset = 4;
    Block info{}, common{}, pages{}, chars{};
    if (!NextBlock(data, size, offset, info) || !ReadInfo(info, out)) return false;
    if (!NextBlock(data, size, offset, common) || !ReadCommon(common, out)) return false;
    if (!NextBlock(data, size, offset, pages)) return false;
    ReadPages(pages, out);
    if (!NextBlock(data, size, offset, chars)) return false;
    ReadChars(chars, out);
    return true;
}

std::vector<uint8_t> BMFontFile_Write(const BMFontFileData& font) {
    std::vector<uint8_t> out = {'B', 'M', 'F', 3};

    std::vector<uint8_t> info(kInfoFixedSize);
    Le_WriteU16(info.data(), uint16_t(font.fontSize));
    const int32_t infoBytes[] = {font.bitField,     font.charSet,     0,           0,
                                 font.antiAliasing, font.paddingUp,   font.paddingRight,
                                 font.paddingDown,  font.paddingLeft, font.spacingH,
                                 font.spacingV,     font.outline};
    for (int i = 0; i < 12; ++i) info[2 + i] = uint8_t(infoBytes[i]);
    Le_WriteU16(info.data() + 4, uint16_t(font.stretchH));
    info.insert(info.end(), font.fontName.begin(), font.fontName.end());
    info.push_back(0);
    PutBlock(out, kInfoBlock, info);

    std::vector<uint8_t> common(kCommonSize);
    Le_WriteU16(common.data(), uint16_t(font.lineHeight));
    Le_WriteU16(common.data() + 2, uint16_t(font.base));
    Le_WriteU16(common.data() + 4, uint16_t(font.scaleW));
    Le_WriteU16(common.data() + 6, uint16_t(font.scaleH));
    Le_WriteU16(common.data() + 8, uint16_t(font.pages.size()));
    common[10] = uint8_t(font.commonBits);
    common[11] = uint8_t(font.alphaChannel);
    common[12] = uint8_t(font.redChannel);
    common[13] = uint8_t(font.greenChannel);
    common[14] = uint8_t(font.blueChannel);
    PutBlock(out, kCommonBlock, common);

    std::vector<uint8_t> pages;
    for (const auto& name : font.pages) {
        pages.insert(pages.end(), name.begin(), name.end());
        pages.push_back(0);
    }
    PutBlock(out, kPagesBlock, pages);

    std::vector<uint8_t> chars(font.glyphs.size() * kBMFontGlyphRecordSize);
    for (size_t n = 0; n < font.glyphs.size(); ++n) {
        const BMFontGlyph& g = font.glyphs[n];
        uint8_t* r = chars.data() + n * kBMFontGlyphRecordSize;
        Le_WriteU32(r, g.id);
        Le_WriteU16(r + 4, uint16_t(g.x));
        Le_WriteU16(r + 6, uint16_t(g.y));
        Le_WriteU16(r + 8, uint16_t(g.width));
        Le_WriteU16(r + 10, uint16_t(g.height));
        Le_WriteU16(r + 12, uint16_t(g.xoffset));
        Le_WriteU16(r + 14, uint16_t(g.yoffset));
        Le_WriteU16(r + 16, uint16_t(g.xadvance));
        r[18] = uint8_t(g.page);
        r[19] = uint8_t(g.channel);
    }
    PutBlock(out, kCharsBlock, chars);
    return out;
}
