// BMFont binary files (version 3): "BMF", the byte 3, then blocks of a type
// byte, a little-endian uint32 size and the content, read in the fixed order
// info, common, pages, chars (a kerning block after them is not read). The
// reader checks every size against the file; the writer makes what the
// reader reads (the font tool writes the sample fonts with it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kBMFontMaxPages = 32;
constexpr uint32_t kBMFontGlyphRecordSize = 20;

// A glyph record as stored: sizes without the extra drawing pixel.
struct BMFontGlyph {
    uint32_t id = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t xoffset = 0, yoffset = 0, xadvance = 0;
    int32_t page = 0, channel = 0;
};

struct BMFontFileData {
    // info
    int32_t fontSize = 0, bitField = 0, charSet = 0, stretchH = 100, antiAliasing = 1;
    int32_t paddingUp = 0, paddingRight = 0, paddingDown = 0, paddingLeft = 0;
    int32_t spacingH = 0, spacingV = 0, outline = 0;
    std::string fontName;
    // common
    int32_t lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, commonBits = 0;
    int32_t alphaChannel = 0, redChannel = 0, greenChannel = 0, blueChannel = 0;
    // pages: only the first 32 names are kept
    std::vector<std::string> pages;
    std::vector<BMFontGlyph> glyphs;
};

// False for a bad signature, a block that runs past the data or a block type
// above 5; out then holds nothing useful.
bool BMFontFile_Parse(const uint8_t* data, uint32_t size, BMFontFileData& out);
std::vector<uint8_t> BMFontFile_Write(const BMFontFileData& font);
