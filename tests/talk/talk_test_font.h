// A Shift-JIS bitmap font for the interpreter's tests, benchmarks and fuzz
// target: every printable ASCII character steps the pen by 10 pixels at
// 24 pixels high, and a few two-byte characters (two of them with '\' as
// their second byte, and the long bar) by 24. No pages are loaded, so
// nothing is sampled; glyphs are measured and queued all the same.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bm_font.h"
#include "gfx/bm_font_file.h"

constexpr int32_t kTestFontHeight = 24;
constexpr int32_t kSingleAdvance = 10;
constexpr int32_t kDoubleAdvance = 24;

// Null when the font does not parse.
inline std::unique_ptr<CBMFont> TalkTestFont() {
    BMFontFileData data;
    data.lineHeight = kTestFontHeight;
    data.base = 20;
    data.scaleW = data.scaleH = 256;
    data.pages = {"none.png"};
    const auto glyph = [&data](uint32_t id, int32_t advance) {
        BMFontGlyph g;
        g.id = id;
        g.width = 8;
        g.height = 20;
        // The font's letter spacing adds the last pixel.
        g.xadvance = advance - 1;
        data.glyphs.push_back(g);
    };
    for (uint32_t id = 0x20; id < 0x7F; ++id) glyph(id, kSingleAdvance);
    // ア, ソ and 表 (second byte '\'), the long bar.
    for (const uint32_t id : {0x30A2u, 0x30BDu, 0x8868u, 0x2015u}) glyph(id, kDoubleAdvance);
    auto font = std::make_unique<CBMFont>();
    font->kind = 0;
    const std::vector<uint8_t> bytes = BMFontFile_Write(data);
    if (!font->Parse(bytes.data(), uint32_t(bytes.size()))) return nullptr;
    font->loaded = true;
    return font;
}
