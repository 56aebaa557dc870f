// The player plate's parts on the recording device: each kind's picture by
// number, part 0000 in place of a missing one, and a plate with a part
// missing that is not drawn.
#include "battle/hud/player_plate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "gfx/image_pixels.h"
#include "script/script_test_support.h"

namespace {

class PlayerPlateTest : public ScriptHostTest {
protected:
    // The device reads its shaders from a folder of its own; the game
    // folder of the plates' pictures is set after it.
    void SetUp() override {
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        ScriptHostTest::SetUp();
    }
    void TearDown() override {
        BtlPcInfo_ReleasePlateTextures();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
        ScriptHostTest::TearDown();
    }
    GpuRecordingBackend gpu;
};

TEST_F(PlayerPlateTest, PartsFallBackToPartZero) {
    ImagePixels picture;
    picture.width = picture.height = 2;
    picture.argb.assign(4, 0xFF808080u);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(picture, &png, true));
    const std::string bytes(png.begin(), png.end());
    WriteGameFile("grpdat/Customize/plate/fr_0000.png", bytes);
    WriteGameFile("grpdat/Customize/plate/fr_0003.png", bytes);
    struct Case {
        const char* name;
        int32_t number;
        bool fallback;
        bool loaded;
    } const cases[] = {
        {"its own picture", 3, true, true},
        {"a missing part falls back", 7, true, true},
        {"a missing part without fallback", 7, false, false},
        {"a negative part has none", -1, true, false},
        {"a number past 9999 falls back", 10000, true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerPlate_LoadPart(0, kPlateFrame, c.number, c.fallback), c.loaded) << c.name;
    EXPECT_FALSE(PlayerPlate_LoadPart(2, kPlateFrame, 0, true)) << "no third side";
    EXPECT_FALSE(PlayerPlate_LoadPart(0, kPlatePartKinds, 0, true)) << "no fifth kind";

    BtlPlayerPlate plate;
    PlayerPlate_LoadAll(plate, 0);
    EXPECT_EQ(plate.plateLoaded, 1);
    EXPECT_NE(plate.parts[kPlateFrame].texture, 0u);
    EXPECT_EQ(plate.parts[kPlateBase].texture, 0u) << "the base has no picture at all";
    EXPECT_FALSE(PlayerPlate_IsReady(plate)) << "a plate with a part missing is not drawn";
}

}  // namespace
