// Runs the game binary headless with --screenshot-frames and reads the PNG
// files it leaves in ScreenShot under the user folder.
#include <gtest/gtest.h>

#include <algorithm>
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
class DemoScreenshotTest : public ::testing::Test {
protected:
    int RunGame(const std::string& options) {
        const std::string command = std::string("'") + TALVORIN_GAME_BINARY + "' --headless --game-dir '" +
                                    TALVORIN_GAME_DIR + "' --user-dir '" + (root / "user").string() + "' " + options +
                                    " > '" + (root / "log.txt").string() + "' 2>&1";
        return std::system(command.c_str());
    }

    std::vector<std::string> Screenshots() {
        std::vector<std::string> names;
        const fs::path folder = root / "user" / "ScreenShot";
        if (!fs::is_directory(folder)) return names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ImagePixels ReadShot(const std::string& name) {
        std::ifstream in(root / "user" / "ScreenShot" / name, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ImagePixels image;
        EXPECT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &image)) << name;
        return image;
    }

    TempFolder temp{"talvorin-demo"};
    fs::path root = temp.Path();
};

::testing::AssertionResult PixelNear(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 3)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << actual << ", want 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DemoScreenshotTest, OneScheduledShotShowsTheSamplePictureOverTheWholeScreen) {
    // A first run answers the start-up question of a new user folder and
    // writes the save, so the second run's picture is not under the question.
    ASSERT_EQ(RunGame("--frames 120"), 0);
    // Before the demo enters character select, a third of a second in.
    ASSERT_EQ(RunGame("--frames 30 --screenshot-frames 20"), 0);
    const std::vector<std::string> shots = Screenshots();
    ASSERT_EQ(shots, std::vector<std::string>{"00000000.png"});
    const ImagePixels image = ReadShot(shots[0]);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    auto at = [&](int x, int y) { return image.argb[size_t(y) * 1280 + x]; };
    // The sample stage, drawn four times its size: two fighters, the ground, the sun.
    // (The fighters are probed below the save-data notice the wake-up may show.)
    EXPECT_TRUE(PixelNear(at(400, 460), 0xC82828)) << "left fighter";
    EXPECT_TRUE(PixelNear(at(880, 460), 0x2850DC)) << "right fighter";
    EXPECT_TRUE(PixelNear(at(640, 640), 0x3C6E32)) << "ground";
    EXPECT_TRUE(PixelNear(at(1040, 140), 0xFFDC3C)) << "sun";
    EXPECT_TRUE(PixelNear(at(1270, 700), 0x3C6E32)) << "the picture reaches the right edge";
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same seed gives the same frames, through character select's load and
// into the battle, however long the loader thread takes in either run.
TEST_F(DemoScreenshotTest, TwoRunsWithTheSameSeedShowTheSamePictures) {
    ASSERT_EQ(RunGame("--frames 120"), 0);
    const fs::path shots = root / "user" / "ScreenShot";
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs) {
        fs::remove_all(shots);
        ASSERT_EQ(RunGame("--seed 1234 --frames 2400 --screenshot-frames 600,1200,2400"), 0);
        for (const std::string& name : Screenshots()) run.push_back(ReadBytes(shots / name));
    }
    ASSERT_EQ(runs[0].size(), 3u);
    ASSERT_EQ(runs[1].size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(runs[0][i] == runs[1][i]) << "shot " << i << " differs";
}

TEST_F(DemoScreenshotTest, EveryScheduledFrameAddsTheNextNumberedShot) {
    fs::create_directories(root / "user" / "ScreenShot");
    std::ofstream(root / "user" / "ScreenShot" / "00000001.png") << "kept";
    ASSERT_EQ(RunGame("--frames 40 --screenshot-frames 10,30"), 0);
    EXPECT_EQ(Screenshots(), (std::vector<std::string>{"00000000.png", "00000001.png", "00000002.png"}));
    EXPECT_EQ(ReadShot("00000002.png").width, 1280);
    std::ifstream kept(root / "user" / "ScreenShot" / "00000001.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << "an existing shot is never replaced";
}

// The title music reaches the sound output: SDL's disk driver records what
// the game plays into a file of 16-bit stereo samples.
TEST_F(DemoScreenshotTest, HeadlessRunRecordsTheTitleMusic) {
    const fs::path recording = root / "output.raw";
    const std::string environment =
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + recording.string() + "' ";
    const std::string command = environment + "'" + TALVORIN_GAME_BINARY + "' --headless --frames 60 --game-dir '" +
                                TALVORIN_GAME_DIR + "' --user-dir '" + (root / "user").string() + "' > '" +
                                (root / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(recording, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 48000u);  // a good part of a second of sound
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int sample = int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(sample));
    }
    EXPECT_GT(peak, 4000);
}

// The game at rest goes through character select, where the CPU takes both
// sides' default fighters, and the VS screen into the battle: scene 1's loop
// runs its frames in the running game until the run's frames end it.
TEST_F(DemoScreenshotTest, TheRunPassesThroughCharacterSelectAndTheVsScreenIntoTheBattle) {
    ASSERT_EQ(RunGame("--frames 400"), 0);
    // The scenes' steps are in the log file, not on the terminal.
    std::ifstream in(root / "user" / "talvorin.log");
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t select = log.find("demo: entering character select (CPU against CPU)");
    ASSERT_NE(select, std::string::npos) << log;
    const size_t vs = log.find("demo: kesra against ombrel; the VS screen", select);
    ASSERT_NE(vs, std::string::npos) << log;
    const size_t battle = log.find("demo: entering the battle", vs);
    ASSERT_NE(battle, std::string::npos) << log;
    EXPECT_NE(log.find("BattleProc Create", battle), std::string::npos) << log;
}

}  // namespace
