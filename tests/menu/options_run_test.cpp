// The options played in the game binary with scripted keys, as a player
// plays them, from the title through the main menu into the options.
#include "game_run_support.h"

#include <sstream>

namespace {

class OptionsRun : public GameRunTest {
protected:
    // Keys for the run, each pressed for 4 frames: one line per change.
    struct Keys {
        std::ostringstream lines;
        void Press(int frame, const char* key) { lines << frame << " key " << key << "\n" << frame + 4 << " key\n"; }
    };
    // From the title (start) down the main menu to "Options" and into the
    // options list, which has faded in by frame 900.
    static void ToOptions(Keys& keys) {
        keys.Press(620, "Return");
        for (int i = 0; i < 6; ++i) keys.Press(730 + 12 * i, "S");
        keys.Press(820, "J");
    }
    std::string WriteInput(const Keys& keys) {
        const fs::path path = root / "input.txt";
        std::ofstream(path) << keys.lines.str();
        return path.string();
    }
};

// One run, as a player walks it: each entry of the list opens its page (the
// controller page with the pad that chose it, the keyboard's, left with its
// sub button), shown and left again; then the System page's language moves
// from English to Japanese and back leaves for the language reload, which
// ends in the main menu with every text in Japanese and the choice kept in
// zevor.ini.
TEST_F(OptionsRun, TheFivePagesOpenAndCloseAndJapaneseOnTheSystemPageReloadsEveryText) {
    Keys keys;
    ToOptions(keys);
    std::string shots = "810";
    for (int entry = 0, frame = 900; entry < 5; ++entry, frame += 130) {
        keys.Press(frame, "J");
        shots += "," + std::to_string(frame + 40);
        keys.Press(frame + 60, entry == 3 ? "Return" : "K");
        keys.Press(frame + 90, "S");
    }
    shots += ",1555";
    for (int i = 0; i < 5; ++i) keys.Press(1560 + 16 * i, "W");
    keys.Press(1660, "J");
    for (int i = 0; i < 8; ++i) keys.Press(1690 + 10 * i, "S");
    keys.Press(1780, "A");
    keys.Press(1820, "K");
    shots += ",1775,1800,2050";
    ASSERT_EQ(RunGame("--no-demo --seed 1 --frames 2060 --screenshot-frames " + shots + " --input '" +
                      WriteInput(keys) + "'"),
              0)
        << ReadBytes(root / "log.txt");
    ASSERT_EQ(Screenshots().size(), 10u);
    std::vector<ImagePixels> shot;
    for (const std::string& name : Screenshots()) shot.push_back(ReadShot(name));

    const ImagePixels& list = shot[6];
    for (size_t a = 1; a <= 5; ++a) {
        SCOPED_TRACE("page " + std::to_string(a - 1));
        EXPECT_GT(Differing(shot[a], list, 200, 150, 1100, 560), 5000) << "a page over the list";
        for (size_t b = a + 1; b <= 5; ++b)
            EXPECT_GT(Differing(shot[a], shot[b], 200, 150, 1100, 560), 1000) << "against page " << b - 1;
    }

    const std::string log = Log();
    EXPECT_NE(log.find("language reload: the texts are read again in language 0"), std::string::npos) << log;
    std::ifstream ini(root / "user" / "Save" / "zevor.ini");
    const std::string settings{std::istreambuf_iterator<char>(ini), std::istreambuf_iterator<char>()};
    EXPECT_NE(settings.find("Language=Japanese"), std::string::npos) << settings;
    // The language item's value (English, then Japanese in the changed
    // colour) and nothing else on the page changed before the reload.
    const ImagePixels& english = shot[7];
    const ImagePixels& japanese = shot[8];
    EXPECT_GT(Differing(english, japanese, 840, 430, 1090, 455), 50);
    EXPECT_EQ(Differing(english, japanese, 0, 150, 1280, 420), 0);
    // The same main menu with the cursor on "Options": its labels, its
    // caption and its key guide are in the other language now.
    const ImagePixels& menuBefore = shot[0];
    const ImagePixels& menuAfter = shot[9];
    EXPECT_GT(Differing(menuBefore, menuAfter, 90, 100, 300, 560), 500) << "labels";
    EXPECT_GT(Differing(menuBefore, menuAfter, 740, 105, 1000, 140), 50) << "caption";
    EXPECT_GT(Differing(menuBefore, menuAfter, 480, 690, 800, 716), 50) << "key guide";
}

}  // namespace
