// The unlock notice and the memory episodes in the game binary: a game clear
// that opened the first secret character shows its notice, line by line
// with its line images, then the title; and the episodes played with
// scripted keys from the single-player menu's arcade page, back in the list
// on the row that was chosen.
#include "game_run_support.h"

#include <sstream>

namespace {

class UnlockEpisodeRun : public GameRunTest {
protected:
    struct Keys {
        std::ostringstream lines;
        void Press(int frame, const char* key) { lines << frame << " key " << key << "\n" << frame + 4 << " key\n"; }
    };
    // A run from the game's start skips the opening movie; the notice's
    // run goes to the title without it.
    std::string WriteInput(const Keys& keys, bool fromStart = true) {
        const fs::path path = root / "input.txt";
        std::ofstream(path) << (fromStart ? kSkipOpeningMovie : "") << keys.lines.str();
        return path.string();
    }
    // Pixels of the rectangle in a hue: gold (the first line image) or pale
    // blue (the second).
    static int Tinted(const ImagePixels& shot, int x0, int y0, int x1, int y1, bool blue) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = shot.argb[size_t(y) * 1280 + size_t(x)];
                const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                count += blue ? (b > 120 && b > r + 40) : (r > 120 && g > 80 && b + 60 < r);
            }
        return count;
    }
};

// After the notice the game comes back to the single-player menu, on the
// grid with the first fighter chosen (it is up by frame 1390). Return there
// is the keyboard's colour key: it opens the colour window, and J takes the
// colour and goes back to the grid: the cursor's frame on the first icon,
// the fighter's standing picture and name beside the grid. The window takes
// no key before the preview thread has read its fighter; a run with --seed
// waits for that read, so the J is taken on a busy machine as well (without
// the wait the window stayed open and the name was missing).
TEST_F(UnlockEpisodeRun, TheNoticeRevealsItsMessageWithTheSecondLineImageOnTheSecondRowThenTheTitle) {
    Keys keys;
    keys.Press(1460, "Return");  // the grid's colour key: the colour window
    keys.Press(1600, "J");       // the colour is taken: the grid again
    ASSERT_EQ(RunGame("--mode unlock-notice --seed 1 --frames 3100 --screenshot-frames 700,760,1390,3090 --input '" +
                      WriteInput(keys, false) + "'"),
              0)
        << Log();
    const auto shots = Screenshots();
    ASSERT_EQ(shots.size(), 4u) << Log();
    const ImagePixels firstRow = ReadShot(shots[0]);
    const ImagePixels allRows = ReadShot(shots[1]);
    const ImagePixels after = ReadShot(shots[2]);
    // The message starts at (640, 560); each line image lies under its row.
    EXPECT_GT(Tinted(firstRow, 650, 590, 1050, 610, false), 100) << "the first row's line image";
    EXPECT_EQ(Tinted(firstRow, 650, 630, 1050, 652, true), 0) << "no second row yet";
    EXPECT_GT(Tinted(allRows, 650, 630, 1050, 652, true), 100) << "the second row's line image";
    EXPECT_GT(Differing(allRows, after, 640, 560, 1120, 680), 2000) << "the notice has ended";

    const ImagePixels grid = ReadShot(shots[3]);
    const auto count = [&](int x0, int y0, int x1, int y1, bool (*hue)(int, int, int)) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = grid.argb[size_t(y) * 1280 + size_t(x)];
                n += hue(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
            }
        return n;
    };
    const auto skin = [](int r, int g, int b) { return r > 150 && g > 90 && b < 130 && r > b + 50; };
    const auto gold = [](int r, int g, int b) { return r > 200 && g > 160 && b < 90; };
    EXPECT_GT(count(60, 220, 360, 660, skin), 3000) << "the chosen fighter stands beside the grid";
    EXPECT_GT(count(430, 200, 630, 400, gold), 500) << "the grid's cursor frames the first icon";
    EXPECT_GT(count(150, 640, 270, 665, [](int r, int g, int b) { return r > 180 && g > 180 && b > 180; }), 30)
        << "its name";
}

TEST_F(UnlockEpisodeRun, AnEpisodeChosenOnTheArcadePagePlaysToItsEndAndTheListComesBackOnItsRow) {
    Keys keys;
    keys.Press(620, "Return");  // the title
    keys.Press(730, "J");       // Single Player
    keys.Press(900, "J");       // the first fighter
    keys.Press(1000, "J");      // mode row 0: the arcade page
    for (int i = 0; i < 8; ++i) keys.Press(1100 + 12 * i, "S");
    keys.Press(1220, "J");  // the episode item: the list
    keys.Press(1290, "S");  // the second episode
    keys.Press(1310, "J");
    for (int i = 0; i < 24; ++i) keys.Press(1400 + 20 * i, "J");  // through the talk
    ASSERT_EQ(RunGame("--no-demo --seed 1 --frames 2100 --screenshot-frames 1285,1305,1390,2090 --input '" +
                      WriteInput(keys) + "'"),
              0)
        << Log();
    const auto shots = Screenshots();
    ASSERT_EQ(shots.size(), 4u) << Log();
    const ImagePixels firstRow = ReadShot(shots[0]);
    const ImagePixels secondRow = ReadShot(shots[1]);
    const ImagePixels playing = ReadShot(shots[2]);
    const ImagePixels back = ReadShot(shots[3]);
    // The cursor bar behind row 0 (y 256-288) or row 1 (296-328).
    EXPECT_GT(Differing(firstRow, secondRow, 560, 256, 720, 330), 500) << "the cursor moved";
    EXPECT_GT(Differing(secondRow, playing, 0, 0, 1280, 720), 200000) << "the episode's stage and talk";
    EXPECT_LT(Differing(secondRow, back, 450, 200, 830, 500), 400) << "the list again, on the second row";
}

}  // namespace
