// Feeds the online text drawer what a data file or another player could
// write: the first byte picks the switches (tags off, system-text mode,
// grouping, alignment, font kind), the rest is the text, also taken as the
// unit words of the number texts. Measuring must give the width drawing
// returns, and nothing may read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/bm_font.h"
#include "gfx/bm_font_file.h"
#include "gfx/draw_list.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"

namespace {
// Every byte but 0 has a glyph, so texts of any bytes advance the pen.
CBMFont& FuzzFont() {
    static CBMFont font;
    if (!font.loaded) {
        BMFontFileData data;
        data.lineHeight = 10;
        data.scaleW = data.scaleH = 256;
        for (uint32_t id = 1; id < 256; ++id) {
            BMFontGlyph glyph;
            glyph.id = id;
            glyph.width = 8;
            glyph.height = 10;
            glyph.xadvance = 9;
            data.glyphs.push_back(glyph);
        }
        const std::vector<uint8_t> bytes = BMFontFile_Write(data);
        font.Parse(bytes.data(), uint32_t(bytes.size()));
        font.loaded = true;
        font.kind = 1;
    }
    return font;
}

DxDrawList& FuzzList() {
    static DxDrawList list;
    static const bool ready = [] {
        DrawList_Init(&list, 16, 64);
        return true;
    }();
    (void)ready;
    return list;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CBMFont* const saved = BMFontSlots[0];
    BMFontSlots[0] = &FuzzFont();
    DxDrawList& list = FuzzList();
    DrawList_Reset(&list);
    NetFont_ResetState();
    NetFont_SetDrawList(&list);
    NetFont_SetNumberDrawList(&list);
    NetFont_SetTagsOff(flags & 1);
    NetFont_SetSystemTextMode(false);
    NetFont_SetGrouping(flags & 2);
    g_NetFontState.textAlign = flags >> 2 & 3;
    g_NetFontState.numberAlign = flags >> 2 & 3;

    const int32_t measured = NetFont_MeasureText(text.c_str());
    if (NetFont_DrawTaggedText(0, 0, text.c_str(), 1) != measured) std::abort();
    char grouped[kNetTextBuffer];
    NetFont_GroupThousands(grouped, sizeof grouped, text.c_str());
    NetFont_DrawNumberText(0, 0, text.c_str(), 1);
    NetFont_MeasureNumberText(text.c_str());
    NetFont_DrawLinesCentred(640, 0, text.c_str(), 1);
    const int32_t kind = flags >> 4;
    NetFont_DrawByKind(kind == 4 ? 0 : kind, 0, 0, text.c_str(), 1);
    NetFont_MeasureByKind(kind == 4 ? 0 : kind, text.c_str());

    // The text as the unit words and the extra word, which come from the
    // online text table: a value with its word must measure what it draws.
    for (int32_t n = 0; n < kNetUnitCount; ++n) NetUnit_SetUnitText(n, text.c_str());
    NetUnit_SetWord(text.c_str());
    const uint32_t value = uint32_t(size) * 7919u;
    if (NetUnit_DrawValue0(0, 0, value, 1) != NetUnit_MeasureValue0(value)) std::abort();
    if (NetUnit_DrawPercentUnit(0, 0, value, flags, 1) != NetUnit_MeasurePercentUnit(value, flags)) std::abort();
    NetUnit_DrawRecord(0, 0, value, flags, 1);
    NetUnit_MeasureRecord(value, flags);
    NetUnit_MeasureWordUnit3();
    NetUnit_ResetTexts();

    NetFont_ResetState();
    BMFontSlots[0] = saved;
    return 0;
}
