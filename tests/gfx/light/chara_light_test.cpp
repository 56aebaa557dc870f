// The character light block: light mode, brightness frame choice and the
// default per-mode value.
#include "gfx/chara_light.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The service lambdas capture nothing and read these globals, so a test can change the answers
// between two builds without installing the services again.
bool g_Switch = false;
int g_Value = -1;
bool g_Valid = false;
int g_LastFrame = -1;

CharaLightServices Stage() {
    CharaLightServices s;
    s.battleLightSwitch = [] { return g_Switch; };
    s.battleLightValue = [] { return g_Value; };
    // The first base colour is the mode plus one, so a block's colour shows which mode was asked
    // for.
    s.stageColours = [](int mode, int, float base[4], float difference[4]) {
        base[0] = float(mode + 1);
        difference[3] = 0.5f;
    };
    s.stageBrightness = [](int) { return CharaLightBrightness{true, true, 10}; };
    s.stageBrightnessComponent = [](int, int frame) {
        g_LastFrame = frame;
        // 51 of 255 is the brightness of 0.2 expected below.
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
    CharaLight_Build(&block, nullptr, 0, 3, 7);
    EXPECT_EQ(block.mode, 0);
    EXPECT_EQ(block.flag, 7);
    EXPECT_EQ(block.baseColour[0], 1.0f);
    EXPECT_EQ(block.colourDifference[3], 0.5f);
    // With no valid stage value the default of 400 is used. Once g_Valid is set, index 3 gives 3 *
    // 10 = 30.
    EXPECT_EQ(block.modeValue, 400.0f);
    g_Value = 2;
    g_Valid = true;
    CharaLight_Build(&block, nullptr, 0, 3, 0);
    EXPECT_EQ(block.mode, 1);
    EXPECT_EQ(block.baseColour[0], 2.0f);
    EXPECT_EQ(block.modeValue, 30.0f);
    // The mode is kept outside the block as well: the last build left it at 1, and this call sets
    // it back to 0.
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
        CharaLight_Build(&block, nullptr, c.offset, 0, 0);
        EXPECT_EQ(g_LastFrame, c.frame) << c.offset;
        EXPECT_FLOAT_EQ(block.brightness, 0.2f);
    }
    // With no services installed a build must still work, with zero brightness and the default
    // mode value.
    CharaLight_SetServices(CharaLightServices{});
    CharaLightBlock block;
    CharaLight_Build(&block, nullptr, 0, 0, 0);
    EXPECT_EQ(block.brightness, 0.0f);
    EXPECT_EQ(block.modeValue, 400.0f);
}

TEST(CharaLight, TheCharactersTransformIsAppliedOnlyForACharacter) {
    // Static, so that the lambda can write it without a capture.
    static const CHARA_DATA* g_Seen = nullptr;
    CharaLightServices s;
    s.applyDrawTransform = [](const CHARA_DATA* character, DxMatrix* matrix) {
        g_Seen = character;
        *matrix = DxMatrix_Translation(5, -3, 0);
    };
    CharaLight_SetServices(s);
    int marker = 0;
    // The pointer is just handed through and compared. Nothing may read through it, since it
    // points at an int.
    const auto* character = reinterpret_cast<const CHARA_DATA*>(&marker);
    CharaLightBlock block;
    CharaLight_Build(&block, character, 0, 0, 0);
    EXPECT_EQ(g_Seen, character);
    EXPECT_EQ(block.transform.m[12], 5.0f);
    EXPECT_EQ(block.transform.m[13], -3.0f);
    g_Seen = nullptr;
    CharaLight_Build(&block, nullptr, 0, 0, 0);
    EXPECT_EQ(g_Seen, nullptr);
    // The same block held 5 here after the build before, so a build without a character must write
    // the transform anew.
    EXPECT_EQ(block.transform.m[12], 0.0f);
    // The services are shared by the whole program, so they are emptied for the tests that follow.
    CharaLight_SetServices(CharaLightServices{});
}

TEST(CharaLight, TheCameraIsZoomedInAboveScaleOne) {
    static float g_Scale = 1.0f;
    CharaLightServices s;
    s.battleCameraScale = [] { return g_Scale; };
    CharaLight_SetServices(s);
    // The limit is strict: exactly 1.0 does not count as zoomed in, while 1.01 does.
    for (const auto& [scale, zoomed] : {std::pair{0.8f, false}, {1.0f, false}, {1.01f, true}, {2.0f, true}}) {
        g_Scale = scale;
        EXPECT_EQ(BtlCamera_IsZoomedIn(), zoomed) << scale;
    }
    CharaLight_SetServices(CharaLightServices{});
    EXPECT_FALSE(BtlCamera_IsZoomedIn()) << "no camera";
}

}  // namespace
