// The battle keys set on the keyboard page stay set when the game is started
// again: one run of the game binary gives player 1's right entry the right
// arrow and leaves the options (which writes the saves); the next run opens
// the page, where the keys shown change when the defaults row is chosen.
#include "game_run_support.h"

#include <sstream>

namespace {

class KeyboardKeysRestart : public GameRunTest {
protected:
    struct Keys {
        std::ostringstream lines;
        void Press(int frame, const char* key) { lines << frame << " key " << key << "\n" << frame + 4 << " key\n"; }
    };
    // From the title to the options' keyboard page, open by frame 1000.
    static void ToKeyboardPage(Keys& keys) {
        keys.Press(620, "Return");
        for (int i = 0; i < 6; ++i) keys.Press(730 + 12 * i, "S");
        keys.Press(820, "J");
        for (int i = 0; i < 5; ++i) keys.Press(900 + 12 * i, "S");
        keys.Press(980, "J");
    }
    std::string Write(const Keys& keys, const char* name) {
        const fs::path path = root / name;
        std::ofstream(path) << kSkipOpeningMovie << keys.lines.str();
        return path.string();
    }
    // Pixels of the player-1 key column's rows 1-3 that differ.
    static int KeyColumnDiffers(const ImagePixels& a, const ImagePixels& b) {
        int count = 0;
        for (int y = 140; y < 225; ++y)
            for (int x = 615; x < 665; ++x) {
                const size_t at = size_t(y) * 1280 + size_t(x);
                count += (a.argb[at] & 0xFFFFFF) != (b.argb[at] & 0xFFFFFF);
            }
        return count;
    }
};

TEST_F(KeyboardKeysRestart, TheKeysSetInOneRunAreOnThePageInTheNext) {
    Keys set;
    ToKeyboardPage(set);
    set.Press(1010, "S");
    set.Press(1030, "J");
    set.Press(1050, "Right");
    set.Press(1070, "Return");
    set.Press(1100, "K");
    ASSERT_EQ(RunGame("--no-demo --seed 1 --frames 1200 --input '" + Write(set, "set.txt") + "'"), 0)
        << ReadBytes(root / "log.txt");

    Keys look;
    ToKeyboardPage(look);
    look.Press(1010, "W");
    look.Press(1030, "W");
    look.Press(1050, "J");
    ASSERT_EQ(RunGame("--no-demo --seed 1 --frames 1080 --screenshot-frames 1005,1075 --input '" +
                      Write(look, "look.txt") + "'"),
              0)
        << ReadBytes(root / "log.txt");
    const std::vector<std::string> shots = Screenshots();
    ASSERT_EQ(shots.size(), 2u) << ReadBytes(root / "log.txt");
    EXPECT_GT(KeyColumnDiffers(ReadShot(shots[0]), ReadShot(shots[1])), 100)
        << "the kept keys differ from the defaults the page restores";
}

}  // namespace
