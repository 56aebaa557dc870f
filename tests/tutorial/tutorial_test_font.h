// A Shift-JIS bitmap font for the tutorial text tests and benchmark: every
// printable ASCII character is 10 pixels wide, the full-width space, the
// full stop and the letter A of katakana 24. No pages are loaded; glyphs
// are measured and queued all the same.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bm_font.h"
#include "gfx/bm_font_file.h"

constexpr int32_t kTutorialFontNarrow = 10;
constexpr int32_t kTutorialFontWide = 24;
// Shift-JIS bytes of the wide glyphs.
constexpr const char* kFullWidthSpace = "\x81\x40";
constexpr const char* kFullStop = "\x81\x42";
constexpr const char* kKatakanaA = "\x83\x41";

inline std::unique_ptr<CBMFont> TutorialTestFont() {
    BMFontFileData data;
    data.lineHeight = 24;
    data.base = 20;
    data.scaleW = data.scaleH = 256;
    data.pages = {"none.png"};
    const auto add = [&data](uint32_t id, int32_t advance) {
        BMFontGlyph glyph;
        glyph.id = id;
        glyph.width = 8;
        glyph.height = 20;
        glyph.xadvance = advance - 1;  // the font's letter spacing adds the last pixel
        data.glyphs.push_back(glyph);
    };
    for (uint32_t id = 0x20; id < 0x7F; ++id) add(id, kTutorialFontNarrow);
    for (const uint32_t id : {0x3000u, 0x3002u, 0x30A2u}) add(id, kTutorialFontWide);
    auto font = std::make_unique<CBMFont>();
    font->kind = 0;
    const std::vector<uint8_t> bytes = BMFontFile_Write(data);
    if (!font->Parse(bytes.data(), uint32_t(bytes.size()))) return nullptr;
    font->loaded = true;
    return font;
}
