// The headless demo with the sample menu piece: half a second into the demo,
// the panel is open and the items have slid in; a second in, the cursor
// pulses over the first item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"

namespace fs = std::filesystem;

namespace {

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << actual << ", want 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

uint8_t Red(uint32_t c) { return uint8_t(c >> 16); }
uint8_t Blue(uint32_t c) { return uint8_t(c); }

// The demo's first frame follows the wake-up load, which takes a few frames
// that vary with the machine's load: every frame of the first kMaxWakeUp is
// shot to find it, and the frames 30 and 60 of the demo are among the shots.
constexpr int kMaxWakeUp = 16;
constexpr int kDemoFrames[2] = {30, 60};

TEST(DemoMenu, PanelItemsAndCursorPlayOverThePicture) {
    std::string pattern = (fs::temp_directory_path() / "talvorin-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    std::vector<int> frames;
    for (int frame = 1; frame <= kMaxWakeUp; ++frame) frames.push_back(frame);
    for (const int demoFrame : kDemoFrames)
        for (int first = 1; first <= kMaxWakeUp; ++first) frames.push_back(first + demoFrame - 1);
    std::string list;
    for (const int frame : frames) list += (list.empty() ? "" : ",") + std::to_string(frame);
    const std::string command = std::string("'") + TALVORIN_GAME_BINARY + "' --headless --game-dir '" +
                                TALVORIN_GAME_DIR + "' --user-dir '" + (root / "user").string() + "' --frames " +
                                std::to_string(frames.back() + 1) + " --screenshot-frames " + list + " > '" +
                                (root / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Shots are numbered in the order of the frames they were taken at.
    auto shotAt = [&](int frame) {
        const auto index = std::find(frames.begin(), frames.end(), frame) - frames.begin();
        char name[16];
        std::snprintf(name, sizeof name, "%08d.png", int(index));
        std::ifstream in(root / "user" / "ScreenShot" / name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ImagePixels image;
        EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &image)) << frame;
        return image;
    };
    const uint32_t leftFighter = 0xC82828;
    int first = 1;
    while (first <= kMaxWakeUp && (shotAt(first).argb[380 * 1280 + 400] & 0xFFFFFF) != leftFighter) ++first;
    ASSERT_LE(first, kMaxWakeUp) << "the demo never showed";
    std::vector<ImagePixels> shots;
    for (const int demoFrame : kDemoFrames) shots.push_back(shotAt(first + demoFrame - 1));
    std::error_code ec;
    fs::remove_all(root, ec);
    for (const ImagePixels& shot : shots) ASSERT_EQ(shot.width, 1280);
    auto at = [&](int shot, int x, int y) { return shots[size_t(shot)].argb[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF; };

    const uint32_t item = 0xE0E8FF;
    EXPECT_TRUE(Near(at(1, 640, 250), item, 3)) << "second item, in place";
    EXPECT_TRUE(Near(at(1, 640, 320), item, 3)) << "third item";
    EXPECT_TRUE(Near(at(0, 640, 250), item, 8)) << "half a second in the items have all but arrived";
    EXPECT_TRUE(Near(at(0, 640, 285), at(1, 640, 285), 2)) << "the panel is open at both times";
    EXPECT_GT(Blue(at(0, 640, 285)), Red(at(0, 640, 285))) << "the panel is blue";
    EXPECT_TRUE(Near(at(0, 640, 180), item, 8)) << "no cursor before 0.6 s";
    EXPECT_GT(Red(at(1, 640, 180)), Blue(at(1, 640, 180)) + 40) << "the yellow cursor over the first item";
    EXPECT_TRUE(Near(at(1, 400, 380), leftFighter, 3)) << "the picture's left fighter is not covered";
}

}  // namespace
