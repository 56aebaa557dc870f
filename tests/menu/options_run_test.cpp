// The options played in the game binary with scripted keys, as a player
// plays them, from the title through the main menu into the options.
#include "game_run_support.h"

#include <sstream>

#include "gfx/golden_image.h"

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
        std::ofstream(path) << kSkipOpeningMovie << keys.lines.str();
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

// Every page the options list opens, in English and in Japanese, as a
// keyboard player walks them: each shows its own heading (held against a
// golden picture of the heading, so no placeholder stands in for a page's
// name) and the warm band of the row cursor, and each closes with the key
// its guide names as Back (K, START on the keyboard pages, where K is a key
// to bind). The System page's rows show only once its window stands open.
// The controller page is left with K from a button row with nothing
// changed; opened again it shows the same layout.
TEST_F(OptionsRun, EveryPageShowsItsHeadingAndRowCursorAndLeavesWithItsBackKey) {
    struct Page {
        const char* name;
        const char* back;
        int x0, y0, x1, y1;  // where its heading stands
    };
    const Page pages[] = {
        {"system", "K", 500, 96, 780, 144},        {"sound", "K", 500, 176, 780, 224},
        {"display", "K", 500, 128, 780, 176},      {"controller", "K", 230, 82, 450, 116},
        {"game", "K", 500, 80, 780, 128},          {"keyboard_battle", "Return", 500, 66, 780, 94},
        {"keyboard_menus", "Return", 500, 81, 780, 107},{"replay", "K", 500, 160, 780, 208},
    };
    constexpr int kControllerEntry = 3;
    for (const char* language : {"en", "jp"}) {
        SCOPED_TRACE(language);
        fs::remove_all(root / "user");
        if (std::string(language) == "jp") {
            fs::create_directories(root / "user" / "Save");
            std::ofstream(root / "user" / "Save" / "zevor.ini") << "[System]\nLanguage=Japanese\n";
        }
        Keys keys;
        ToOptions(keys);
        // The System page's opening, frame by frame, then each page open.
        constexpr int kOpening = 8;
        std::string shots;
        for (int i = 0; i < kOpening; ++i) shots += std::to_string(900 + i) + ",";
        int frame = 900;
        for (int entry = 0; entry < 8; ++entry, frame += 130) {
            keys.Press(frame, "J");
            shots += (entry ? "," : "") + std::to_string(frame + 40);
            // On the controller page the cursor goes from Back to the first
            // button row, where K is still Back.
            if (entry == kControllerEntry) keys.Press(frame + 45, "S");
            keys.Press(frame + 60, pages[entry].back);
            keys.Press(frame + 90, "S");
        }
        // Up from the licences to the controller page, opened again.
        for (int i = 0; i < 5; ++i) keys.Press(frame + 12 * i, "W");
        keys.Press(frame + 70, "J");
        shots += "," + std::to_string(frame + 110);
        keys.Press(frame + 130, "K");
        ASSERT_EQ(RunGame("--no-demo --seed 1 --frames " + std::to_string(frame + 140) + " --screenshot-frames " + shots +
                          " --input '" + WriteInput(keys) + "'"),
                  0)
            << ReadBytes(root / "log.txt");
        ASSERT_EQ(Screenshots().size(), size_t(kOpening) + 9u);
        std::vector<ImagePixels> opening, shot;
        for (const std::string& name : Screenshots())
            (opening.size() < size_t(kOpening) ? opening : shot).push_back(ReadShot(name));
        // While the window opens its rows do not show, squeezed over each
        // other: the white of the values' column is nothing, or where the
        // open page has it.
        const auto white = [](const ImagePixels& image, int x, int y) {
            const uint32_t c = image.argb[size_t(y) * 1280 + size_t(x)];
            return (c >> 16 & 0xFF) > 235 && (c >> 8 & 0xFF) > 235 && (c & 0xFF) > 235;
        };
        int open = 0;
        for (int y = 150; y < 560; ++y)
            for (int x = 850; x < 1100; ++x) open += white(shot[0], x, y);
        ASSERT_GT(open, 100) << "the values of the open page";
        for (int i = 0; i < kOpening; ++i) {
            int lit = 0, elsewhere = 0;
            for (int y = 150; y < 560; ++y)
                for (int x = 850; x < 1100; ++x) {
                    lit += white(opening[size_t(i)], x, y);
                    elsewhere += white(opening[size_t(i)], x, y) && !white(shot[0], x, y);
                }
            EXPECT_TRUE(lit == 0 || elsewhere * 20 < open) << "opening frame " << i + 1 << ": " << elsewhere;
        }
        for (int entry = 0; entry < 8; ++entry) {
            const Page& page = pages[entry];
            SCOPED_TRACE(page.name);
            // The band: warm pixels right of the options list (whose own
            // cursor may show beside a page).
            int warm = 0;
            for (int y = 60; y < 660; ++y)
                for (int x = 420; x < 1060; ++x) {
                    const uint32_t c = shot[size_t(entry)].argb[size_t(y) * 1280 + size_t(x)];
                    const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                    warm += r > 140 && r > b + 50 && r >= g;
                }
            EXPECT_GT(warm, 1000) << "the row cursor";
            ImagePixels heading;
            heading.width = page.x1 - page.x0;
            heading.height = page.y1 - page.y0;
            for (int y = page.y0; y < page.y1; ++y)
                for (int x = page.x0; x < page.x1; ++x) heading.argb.push_back(shot[size_t(entry)].argb[size_t(y) * 1280 + size_t(x)]);
            ExpectMatchesGolden(heading, std::string(TALVORIN_OPTION_GOLDENS) + "/heading_" + page.name + "_" + language + ".png");
        }
        // The controller page opened again: the same panel, the same layout.
        EXPECT_LT(Differing(shot[kControllerEntry], shot[8], 130, 100, 550, 640), 50) << "the layout is unchanged";
        EXPECT_EQ(Log().find("differs"), std::string::npos);
    }
}

// The System page's connection test as a player runs it: the question,
// the cursor moved to Yes, the wait messages while the game's sockets on
// this machine send the probe and its answer, the closing message that it
// succeeded, and the page again once it is answered.
TEST_F(OptionsRun, TheSystemPagesConnectionTestAsksWaitsAndTellsTheResult) {
    Keys keys;
    ToOptions(keys);
    keys.Press(900, "J");
    for (int i = 0; i < 9; ++i) keys.Press(950 + 10 * i, "S");
    keys.Press(1050, "J");
    keys.Press(1080, "A");
    keys.Press(1100, "J");
    keys.Press(1330, "J");
    ASSERT_EQ(RunGame("--no-demo --seed 1 --frames 1400 --screenshot-frames 1040,1075,1090,1125,1160,1320,1380 --input '" +
                      WriteInput(keys) + "'"),
              0)
        << ReadBytes(root / "log.txt");
    ASSERT_EQ(Screenshots().size(), 7u);
    std::vector<ImagePixels> shot;
    for (const std::string& name : Screenshots()) shot.push_back(ReadShot(name));
    const ImagePixels& page = shot[0];
    const ImagePixels& question = shot[1];
    const ImagePixels& yes = shot[2];
    const ImagePixels& connecting = shot[3];
    const ImagePixels& waiting = shot[4];
    const ImagePixels& succeeded = shot[5];
    const ImagePixels& after = shot[6];
    // The dialog stands in the middle of the screen over the page.
    EXPECT_GT(Differing(page, question, 340, 250, 940, 470), 5000) << "the question over the page";
    EXPECT_GT(Differing(question, yes, 340, 250, 940, 470), 50) << "the cursor moved to the other button";
    EXPECT_GT(Differing(question, connecting, 340, 250, 940, 470), 500) << "a wait message without buttons";
    EXPECT_GT(Differing(connecting, waiting, 340, 250, 940, 470), 200) << "the answer's wait";
    EXPECT_GT(Differing(connecting, waiting, 300, 690, 980, 716), 200) << "the answer's wait names its cancel key";
    EXPECT_GT(Differing(waiting, succeeded, 340, 250, 940, 470), 500) << "the closing message";
    // The page's brightness under the dimmed messages, and again after them.
    const auto brightness = [](const ImagePixels& image) {
        int64_t sum = 0;
        for (int y = 160; y < 560; ++y)
            for (int x = 200; x < 1080; ++x) {
                const uint32_t c = image.argb[size_t(y) * 1280 + size_t(x)];
                sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
            }
        return double(sum) / (400.0 * 880.0 * 3.0);
    };
    EXPECT_LT(brightness(waiting), brightness(page) * 0.8) << "the page dims under the messages";
    EXPECT_NEAR(brightness(after), brightness(page), brightness(page) * 0.05) << "the page again, the dialog gone";
    const std::string log = Log();
    EXPECT_NE(log.find("connection test: the answer matched the probe"), std::string::npos) << log;
}

}  // namespace
