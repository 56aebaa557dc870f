// Pattern drawing on the headless OpenGL stack: the screen path, the world
// path with each of its techniques, and the blur and mask hooks through the
// work targets, checked by reading pixels back.
#include "gfx/gfx_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/screen_target.h"
#include "sprite/chara_tech.h"
#include "sprite/pattern_draw.h"
#include "sprite_fixture.h"

namespace {

// In these 0xAARRGGBB values shift 0 is blue, 8 green, 16 red and 24 alpha.
uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int32_t tolerance = 3) {
    // The loop ends before shift 24, so alpha is not compared: 0x00FF0000 and 0xFFFF0000 count as
    // near.
    for (int shift = 0; shift < 24; shift += 8) {
        // The casts to signed come before the subtraction; with unsigned channels 0x7F minus 0x80
        // would wrap to a huge number instead of giving a difference of 1.
        if (std::abs(int32_t(Channel(actual, shift)) - int32_t(Channel(expected, shift))) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "got 0x%08X, want 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// Owns the parsed record that the draw commands point to, and loads the techniques anew for each
// test. A test calls MakeRecord, then Command, then a PAni_DrawPattern function, then
// DrawList_Flush, and reads pixels last, because drawing only queues work until the flush.
class PatternPixelTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
    }
    // Hooks sit in slots outside the fixture, so one left set would also run in the tests that
    // follow. The record, the techniques and the tags go before the base class takes down what its
    // own SetUp made.
    void TearDown() override {
        record.reset();
        for (int slot = 0; slot < kPAniDrawHooks; ++slot) PAni_SetDrawHook(slot, nullptr);
        CharaTech_ReleaseAll();
        DxEffTag_ResetAll();
        PixelTest::TearDown();
    }

    // A white 16 x 16 page with part 1 (4 x 4 from its corner) and pattern 0
    // placing it at (x, y) with the given colour and blend mode.
    void MakeRecord(int32_t x, int32_t y, uint32_t colour, uint8_t blendMode = 0, int32_t size = 4) {
        // The record goes through the writer and the parser, so the tests draw what a loaded file
        // would give. Assigning it frees the record before, so a command must be built after this
        // call: it holds the raw pointer. With size 16 the part covers the whole page.
        PatFileDesc desc;
        desc.pages.push_back(SolidPage(0xFFFFFFFF));
        PAniPart part = MakePart(0, 0, 0, size, size);
        part.ppa = 1;
        desc.parts.push_back({1, part, 0});
        PAniPartRef ref = MakeRef(1, x, y);
        ref.colour = colour;
        ref.blendMode = blendMode;
        desc.patterns.push_back({0, "p", {{0, ref}}});
        record = Parse(PatFile_Write(desc), nullptr, true);
        ASSERT_TRUE(record);
        ASSERT_TRUE(record->pages[0]->texture);
    }

    // A null target stands for the default draw list, which exists only in tests that have
    // initialised it.
    PAniDrawCommand Command(DxDrawList* target) {
        PAniDrawCommand command;
        command.drawList = target;
        command.layer = 2;
        command.pattern = 0;
        command.record = record.get();
        return command;
    }

    std::unique_ptr<PAniDataRecord> record;
};

TEST_F(PatternPixelTest, EveryTechniqueLoadsUnderItsId) {
    EXPECT_EQ(DxEffect_GetEntry(11)->techniqueName, "TecCharaPtMaskCopy");
    EXPECT_EQ(DxEffect_GetEntry(11)->fileName, "Shader/sh_panimask.txt");
    EXPECT_EQ(DxEffect_GetEntry(47)->techniqueName, "bloom11_11");
    EXPECT_EQ(DxEffect_GetEntry(47)->fileName, "Shader/bg11_11.txt");
    EXPECT_EQ(DxEffect_GetEntry(1)->techniqueName, "TecCharaDrawEx");
}

TEST_F(PatternPixelTest, ScreenPathMultipliesColourAndAddsSpecular) {
    // White times 0x80 gives 0x80 per channel, and the specular adds 0x40 to red: 0x80 + 0x40 =
    // 0xC0. The part covers pixels 4 to 7 both ways, so (8, 8) and (3, 5) lie just outside and
    // must stay black.
    MakeRecord(4, 4, 0xFF808080);
    PAniDrawCommand command = Command(&list);
    command.specular = 0x00400000;
    PAni_DrawPatternFlat(&command);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    EXPECT_TRUE(Near(Pixel(5, 5), 0xFFC08080));
    EXPECT_TRUE(Near(Pixel(8, 8), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(3, 5), 0xFF000000));
}

TEST_F(PatternPixelTest, WorldPathDrawsWithTheTechniqueOfTheDrawType) {
    // Pixels to Direct3D clip space: x right, y up.
    DxMatrix proj = DxMatrix_Identity();
    // Clip x is 2x / kSize - 1 and clip y is 1 - 2y / kSize: pixel 0 lands on -1 and +1, pixel
    // kSize on +1 and -1. The offsets are in elements 12 and 13, as row vectors need.
    proj.m[0] = 2.0f / float(kSize);
    proj.m[5] = -2.0f / float(kSize);
    proj.m[12] = -1.0f;
    proj.m[13] = 1.0f;
    const DxMatrix identity = DxMatrix_Identity();
    // Entry 0 is zero, so taking the wrong entry would draw black instead of green. Yellow (FF,
    // FF, 00) times green (00, FF, 00) leaves (00, FF, 00).
    const uint32_t palette[2] = {0, 0xFF00FF00};  // entry 1: bytes 0..2 are R, G, B
    struct Case {
        int32_t drawType;
        uint32_t want;
    };
    // On blue: normal multiplies the yellow part by the palette entry's
    // green, fill takes the part colour, the shadows draw black.
    const Case cases[] = {{0, 0xFF00FF00}, {10, 0xFFFFFF00}, {101, 0xFF000000}, {2, 0xFF000000}};
    for (const auto& c : cases) {
        // Blue is cleared afresh for every case, so the black of one shadow type cannot pass for
        // the result of the next.
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF0000FF);
        MakeRecord(4, 4, 0xFFFFFF00);
        DrawList_Reset(&list);
        PAniDrawCommand command = Command(&list);
        command.drawType = c.drawType;
        // Identity world and view leave the part's pixel coordinates as they are, so the
        // projection alone maps them to the screen.
        command.world = &identity;
        command.view = &identity;
        command.projection = &proj;
        command.paletteTable = palette;
        PAni_DrawPatternWorld(&command);
        ASSERT_EQ(DrawList_Flush(&list), 1);
        EXPECT_TRUE(Near(Pixel(5, 5), c.want)) << "draw type " << c.drawType;
        EXPECT_TRUE(Near(Pixel(12, 12), 0xFF0000FF)) << "draw type " << c.drawType;
        DxEffTag_ResetAll();
    }
}

// Adds the screen target set and the default draw list. Slot 0 is the picture that is read back,
// and the slots from 1 up are the work targets the hooks draw through.
class ScreenTargetPixelTest : public PatternPixelTest {
protected:
    void SetUp() override {
        PatternPixelTest::SetUp();
        ScreenTargetSet_CreateDefault();
        ASSERT_TRUE(ScreenTarget_Current());
        for (int i = 1; i < kScreenTargetSlots; ++i) ASSERT_TRUE(ScreenTarget_Work(i)) << i;
        DrawList_InitDefault();
        // Null names the default list, so it has to be initialised first.
        DrawList_Reset(nullptr);
    }
    void TearDown() override {
        DrawList_FreeDefault();
        ScreenTargetSet_Release();
        PatternPixelTest::TearDown();
    }
    // Leaves the cleared slot bound as render target 0, so the slot cleared last is the one later
    // drawing goes to.
    void ClearTarget(int32_t slot, uint32_t colour) {
        DxDevice_SetRenderTarget(0, DxTex_GetSurface(g_ScreenTargets.targets[slot]));
        DxDevice_Clear(kDxClearTarget, colour);
    }
    uint32_t TargetPixel(int32_t x, int32_t y) {
        return Pixel(x, y, DxTex_GetSurface(g_ScreenTargets.targets[0]));
    }
};

TEST_F(ScreenTargetPixelTest, BlurHooksBlurTheScreenUnderABlendModeThreePart) {
    CharaTech_InstallBlurHooks();
    // The work targets start black, so nothing left in them can reach the blurred result, and slot
    // 0 is cleared last to stay bound.
    for (int slot : {1, 2, 3}) ClearTarget(slot, 0xFF000000);
    ClearTarget(0, 0xFF000000);
    // A sharp white-to-black edge at x = 640, and a blurring part over its
    // middle rows.
    DrawList_AddSolidRect(nullptr, 0, 0, 640, 720, 0xFFFFFFFF, 1, 0);
    MakeRecord(600, 340, 0xFFFFFFFF, 3, 16);
    // The page still supplies 16 x 16 texels, but the part is drawn 80 x 80: it covers x 600 to
    // 679 and y 340 to 419, which puts the edge at x = 640 and row 380 in its middle.
    record->parts[0]->size[0] = record->parts[0]->size[1] = 80;
    PAniDrawCommand command = Command(nullptr);
    PAni_DrawPatternFlat(&command);
    ASSERT_EQ(DrawList_Flush(nullptr), 1);
    uint32_t edge = TargetPixel(640, 380);
    // Unblurred, this pixel would be 0 or 255; a value well between them shows that white and
    // black were mixed.
    EXPECT_GT(Channel(edge, 8), 30u) << std::hex << edge;
    EXPECT_LT(Channel(edge, 8), 225u) << std::hex << edge;
    EXPECT_TRUE(Near(TargetPixel(636, 100), 0xFFFFFFFF)) << "above the part the edge stays sharp";
    EXPECT_TRUE(Near(TargetPixel(643, 100), 0xFF000000));
    EXPECT_TRUE(Near(TargetPixel(200, 380), 0xFFFFFFFF)) << "away from the part nothing changes";
}

TEST_F(ScreenTargetPixelTest, MaskHooksCopyWorkTargetOneThroughThePartsShape) {
    PAni_SetDrawHook(0, CharaTech_MaskBegin);
    PAni_SetDrawHook(1, CharaTech_MaskEnd);
    ClearTarget(1, 0xFFFF0000);
    ClearTarget(0, 0xFF000000);
    DxDevice_SetRenderTarget(0, DxTex_GetSurface(g_ScreenTargets.targets[0]));
    // The part itself is white and covers (100, 200) to (115, 215). Red inside it must therefore
    // come from work target 1, while (130, 208) to its right and (108, 230) below it must stay
    // black.
    MakeRecord(100, 200, 0xFFFFFFFF, 3, 16);
    PAniDrawCommand command = Command(nullptr);
    PAni_DrawPatternFlat(&command);
    ASSERT_EQ(DrawList_Flush(nullptr), 1);
    EXPECT_TRUE(Near(TargetPixel(108, 208), 0xFFFF0000));
    EXPECT_TRUE(Near(TargetPixel(130, 208), 0xFF000000));
    EXPECT_TRUE(Near(TargetPixel(108, 230), 0xFF000000));
}

}  // namespace
