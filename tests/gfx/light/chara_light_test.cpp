// The character light block: light mode, brightness frame choice and the
// default per-mode value.
#include "gfx/chara_light.h"

#include <gtest/gtest.h>

namespace {

bool g_Switch = false;
int g_Value = -1;
bool g_Valid = false;
int g_LastFrame = -1;

CharaLightServices Stage() {
    CharaLightServices s;
    s.battleLightSwitch = [] { return g_Switch; };
    s.battleLightValue = [] { return g_Value; };
    s.stageColours = [](int mode, int, float base[4], float difference[4]) {
        base[0] = float(mode + 1);
        difference[3] = 0.5f;
    };
    s.stageBrightness = [](int) { return CharaLightBrightness{true, true, 10}; };
    s.stageBrightnessComponent = [](int, int frame) {
        g_LastFrame = frame;
        return 51;
    };
    s.stageModeValueValid = [](int) { return g_Valid; };
    s.stageModeValue = [](int, int index) { return float(index * 10); };
    return s;
}

TEST(CharaLight, ModeColoursAndModeValue) {
    CharaLight_SetServices(Stage());
    g_Switch = false;
    g_Value = -1;
    g_Valid = false;
    CharaLightBlock block;
    CharaLight_Build(&block, 0, 3, 7);
    EXPECT_EQ(block.mode, 0);
    EXPECT_EQ(block.flag, 7);
    EXPECT_EQ(block.baseColour[0], 1.0f);
    EXPECT_EQ(block.colourDifference[3], 0.5f);
    EXPECT_EQ(block.modeValue, 400.0f);
    g_Value = 2;
    g_Valid = true;
    CharaLight_Build(&block, 0, 3, 0);
    EXPECT_EQ(block.mode, 1);
    EXPECT_EQ(block.baseColour[0], 2.0f);
    EXPECT_EQ(block.modeValue, 30.0f);
    CharaLight_ClearMode();
    EXPECT_EQ(CharaLight_GetMode(), 0);
}

TEST(CharaLight, BrightnessFrameIsClampedToTheAnimation) {
    CharaLight_SetServices(Stage());
    struct Case {
        int offset, frame;
    } cases[] = {{-20, 0}, {20, 9}, {0, 5}};
    for (const Case& c : cases) {
        CharaLightBlock block;
        CharaLight_Build(&block, c.offset, 0, 0);
        EXPECT_EQ(g_LastFrame, c.frame) << c.offset;
        EXPECT_FLOAT_EQ(block.brightness, 0.2f);
    }
    CharaLight_SetServices(CharaLightServices{});
    CharaLightBlock block;
    CharaLight_Build(&block, 0, 0, 0);
    EXPECT_EQ(block.brightness, 0.0f);
    EXPECT_EQ(block.modeValue, 400.0f);
}

}  // namespace
