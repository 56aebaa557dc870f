// The font of the text benchmarks: the printable ASCII range on one
// 256 x 256 page, every glyph 12 x 18 pixels stepping the pen by 13.
#pragma once
#include <cstdint>

#include "gfx/bm_font_file.h"

inline BMFontFileData BenchFontData() {
    BMFontFileData data;
    data.lineHeight = 20;
    data.scaleW = data.scaleH = 256;
    data.pages = {"bench_0.png"};
    for (uint32_t id = 0x20; id < 0x7F; ++id) {
        BMFontGlyph glyph;
        glyph.id = id;
        glyph.x = int32_t(id % 16) * 16;
        glyph.y = int32_t(id / 16) * 20;
        glyph.width = 12;
        glyph.height = 18;
        glyph.xadvance = 13;
        data.glyphs.push_back(glyph);
    }
    return data;
}
