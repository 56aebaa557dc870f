// The system words in the game binary: a game set to Japanese names a
// dialog's buttons in Japanese, an English one in English.
#include <sstream>

#include "menu/game_run_support.h"

namespace {

class JapaneseWordsRun : public GameRunTest {
protected:
    // The gallery's purchase question over the grid: from the title's start
    // (late enough for a game that reads its texts again in its language
    // first) down the main menu to the gallery, into the pictures, right to
    // the one for sale and decide. The screenshot with the question open.
    ImagePixels PurchaseQuestion(const char* language) {
        fs::remove_all(root / "user");
        fs::create_directories(root / "user" / "Save");
        std::ofstream(root / "user" / "Save" / "zevor.ini") << "[System]\r\nLanguage=" << language << "\r\n";
        std::ostringstream keys;
        int frame = 1000;
        const auto press = [&](const char* key, int times = 1) {
            for (int i = 0; i < times; ++i, frame += 8)
                keys << frame << " key " << key << "\n" << frame + 4 << " key\n";
        };
        press("Return");
        frame = 1140;
        press("S", 5);
        press("J");
        frame += 90;
        press("J");
        frame += 60;
        press("D");
        press("J");
        const int shown = frame + 60;
        const fs::path input = root / "input.txt";
        std::ofstream(input) << kSkipOpeningMovie << keys.str();
        EXPECT_EQ(RunGame("--no-demo --seed 1 --frames " + std::to_string(shown + 2) + " --screenshot-frames " +
                          std::to_string(shown) + " --input '" + input.string() + "'"),
                  0)
            << ReadBytes(root / "log.txt");
        return Screenshots().empty() ? ImagePixels{} : ReadShot(Screenshots()[0]);
    }
};

// The yes and no buttons of the question.
constexpr int kButtonTop = 356, kButtonBottom = 396;
constexpr int kYesLeft = 424, kNoLeft = 664, kButtonWidth = 192;

TEST_F(JapaneseWordsRun, TheDialogButtonsFollowTheLanguage) {
    const ImagePixels english = PurchaseQuestion("English");
    const ImagePixels japanese = PurchaseQuestion("Japanese");
    ASSERT_FALSE(english.argb.empty());
    ASSERT_FALSE(japanese.argb.empty());
    for (const int left : {kYesLeft, kNoLeft})
        EXPECT_GT(Differing(english, japanese, left, kButtonTop, left + kButtonWidth, kButtonBottom), 60)
            << "the button at x " << left << " is lettered in the game's language";
    EXPECT_LT(Differing(english, japanese, 920, 300, 1280, 720), 200) << "the gallery behind alike";
}

}  // namespace
