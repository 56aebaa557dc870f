// The headless demo with the sample menu piece: half a second in, the panel
// is open and the items have slid in; a second in, the cursor pulses over
// the first item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << actual << ", want 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

uint8_t Red(uint32_t c) { return uint8_t(c >> 16); }
uint8_t Blue(uint32_t c) { return uint8_t(c); }

TEST(DemoMenu, PanelItemsAndCursorPlayOverThePicture) {
    const TempFolder temp("talvorin-menu");
    const fs::path root = temp.Path();
    auto run = [&](const std::string& options) {
        const std::string command = std::string("'") + TALVORIN_GAME_BINARY + "' --headless --game-dir '" +
                                    TALVORIN_GAME_DIR + "' --user-dir '" + (root / "user").string() + "' " +
                                    options + " > '" + (root / "log.txt").string() + "' 2>&1";
        return std::system(command.c_str());
    };
    // A first run answers the start-up question of a new user folder and
    // writes the save, so the second run's panel is not under the question.
    ASSERT_EQ(run("--frames 120"), 0);
    ASSERT_EQ(run("--frames 90 --screenshot-frames 30,80"), 0);
    std::vector<ImagePixels> shots(2);
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(root / "user" / "ScreenShot" / ("0000000" + std::to_string(i) + ".png"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &shots[size_t(i)])) << i;
        ASSERT_EQ(shots[size_t(i)].width, 1280);
    }
    auto at = [&](int shot, int x, int y) { return shots[size_t(shot)].argb[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF; };

    const uint32_t item = 0xE0E8FF;
    EXPECT_TRUE(ColourNear(at(1, 640, 250), item, 3)) << "second item, in place";
    EXPECT_TRUE(ColourNear(at(1, 640, 320), item, 3)) << "third item";
    EXPECT_TRUE(ColourNear(at(0, 640, 250), item, 8)) << "half a second in the items have all but arrived";
    for (int shot = 0; shot < 2; ++shot)
        EXPECT_GT(Blue(at(shot, 640, 285)), Red(at(shot, 640, 285)) + 40) << "the blue panel is open at " << shot;
    EXPECT_TRUE(ColourNear(at(0, 640, 180), item, 8)) << "no cursor before 0.6 s";
    EXPECT_GT(Red(at(1, 640, 180)), Blue(at(1, 640, 180)) + 40) << "the yellow cursor over the first item";
    // A second in, the demo has entered the battle, which draws its own scene.
    // (Below the save-data notice the wake-up shows meanwhile.)
    EXPECT_TRUE(ColourNear(at(0, 400, 460), 0xC82828, 3)) << "the picture's left fighter is not covered";
}

}  // namespace
