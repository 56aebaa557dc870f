// The training menu of a game set to Japanese, in the running game: its key
// guide names its buttons' actions in Japanese, the word between two buttons
// that do the same included. The guide's band is kept as a golden.
#include "training_game.h"

#include <filesystem>
#include <fstream>

#include "gfx/golden_image.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace training_game;

namespace {

// The key guide's band across the foot of the screen.
constexpr int32_t kBandTop = 664, kBandHeight = 48;

ImagePixels Band(const ImagePixels& screen) {
    ImagePixels band;
    band.width = screen.width;
    band.height = kBandHeight;
    band.argb.assign(screen.argb.begin() + ptrdiff_t(kBandTop) * screen.width,
                     screen.argb.begin() + ptrdiff_t(kBandTop + kBandHeight) * screen.width);
    return band;
}

}  // namespace

TEST(TrainingMenuLanguageGame, TheKeyGuideOfAJapaneseGameIsJapanese) {
    const TempFolder user{"talvorin-training-japanese"};
    std::filesystem::create_directories(user.Path() / "Save");
    std::ofstream(user.Path() / "Save" / "zevor.ini") << "[System]\r\nLanguage=Japanese\r\n";
    StartTraining();
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n1 pad2\n", 1}, [](GameRun& game) {
        ReachFight(game);
        OpenMenu(game);
        ASSERT_TRUE(game.StepUntil([] { return Menu()->windowAlpha == 255; }, kMenuFrames));
        game.Screenshot();
        game.Step();
    });
    ASSERT_EQ(status, 0);
    const auto bytes = ReadFileBytes<std::vector<uint8_t>>(user.Path() / "ScreenShot" / "00000000.png");
    ImagePixels screen;
    ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &screen));
    ASSERT_EQ(screen.width, 1280);
    ASSERT_EQ(screen.height, 720);
    EXPECT_GT(ExpectMatchesGolden(Band(screen), std::string(TALVORIN_TRAINING_GOLDENS) +
                                                    "/training_key_guide_japanese.png"),
              size_t(1000))
        << "no key guide";
}
