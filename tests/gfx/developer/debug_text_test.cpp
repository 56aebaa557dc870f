#include "gfx/debug_text.h"

#include <gtest/gtest.h>

#include "gfx/draw_list.h"

namespace {

TEST(DebugText, GlyphsThenABoxPerLine) {
    DxDrawList list;
    DrawList_Init(&list, 4, 64);
    // Without a device there is no font texture: the glyphs are boxes.
    EXPECT_EQ(DebugText_Draw(&list, 10, 20, "AB\n\x01" "C", 1.0f, 2.0f, 0xffffffffu, 1), 3);
    ASSERT_EQ(list.nextFree, 5);
    const DxDrawCommand* secondGlyph = list.pool[1];
    EXPECT_EQ(secondGlyph->quad.v[0].x, 16.0f);
    const DxDrawCommand* firstBox = list.pool[2];
    EXPECT_EQ(firstBox->quad.v[0].x, 9.0f);
    EXPECT_EQ(firstBox->quad.v[0].y, 19.0f);
    EXPECT_EQ(firstBox->quad.v[0].diffuse, kDebugTextBoxColour);
    // The next line starts 10 x scale y lower, back at x.
    const DxDrawCommand* thirdGlyph = list.pool[3];
    EXPECT_EQ(thirdGlyph->quad.v[0].x, 10.0f);
    EXPECT_EQ(thirdGlyph->quad.v[0].y, 40.0f);
    DrawList_Free(&list);
}

TEST(DebugText, TheDebugListIsMadeAndFreed) {
    DebugDrawList_Release();
    DebugDrawList_Init();
    EXPECT_EQ(DebugDrawList_Get()->layerCount, 10);
    DebugText_Print(0, 0, "hi");
    EXPECT_EQ(DebugDrawList_Get()->nextFree, 3);
    DebugDrawList_Release();
    EXPECT_EQ(DebugDrawList_Get()->layerCount, 0);
    // A second release does nothing.
    DebugDrawList_Release();
    EXPECT_EQ(DebugDrawList_Get()->layers, nullptr);
}

}  // namespace
