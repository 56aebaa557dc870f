// The developer's scene list and the settings test screen in the game
// binary, reached as a developer reaches them: --debug-scene-list, the
// title's first choice, then keys down the list.
#include "game_run_support.h"

#include <sstream>

#include "files/byte_order.h"

namespace {

class TestModeRun : public GameRunTest {
protected:
    struct Keys {
        std::ostringstream lines;
        int frame = 0;
        // Each key held 4 frames, the next 8 frames later.
        void Press(const char* key, int times = 1) {
            for (int i = 0; i < times; ++i, frame += 8) lines << frame << " key " << key << "\n" << frame + 4 << " key\n";
        }
        void Wait(int frames) { frame += frames; }
    };
    // The title's start at 620; the list is up by 760. Down to "OPTION"
    // (the fourteenth entry) and into the test screen.
    static void ToTestScreen(Keys& keys) {
        keys.frame = 620;
        keys.Press("Return");
        keys.frame = 760;
        keys.Press("S", 13);
        keys.Press("J");
        keys.Wait(30);
    }
    // The title's start, down the list to "RANKING VIEW" (the sixteenth
    // entry) and into the display; the score board is the first shown. A
    // game that boots into another language first reads its texts again
    // while the logos run, which can hold the title back: `titleFrame` gives
    // such a run a later start.
    static void ToRankingView(Keys& keys, int titleFrame = 620) {
        keys.frame = titleFrame;
        keys.Press("Return");
        keys.frame = titleFrame + 140;
        keys.Press("S", 15);
        keys.Press("J");
        keys.Wait(60);
    }
    int Run(const Keys& keys, const std::string& shots) {
        const fs::path path = root / "input.txt";
        std::ofstream(path) << kSkipOpeningMovie << keys.lines.str();
        return RunGame("--debug-scene-list --seed 1 --frames " + std::to_string(keys.frame + 40) +
                       " --screenshot-frames " + shots + " --input '" + path.string() + "'");
    }
    // A run into the test screen, shown in a screenshot, then up to "Exit"
    // and decide; the screenshot.
    ImagePixels RunToExit() {
        fs::remove_all(root / "user" / "ScreenShot");
        Keys keys;
        ToTestScreen(keys);
        const int shown = keys.frame;
        keys.Press("W");
        keys.Press("J");
        keys.Wait(60);
        EXPECT_EQ(Run(keys, std::to_string(shown)), 0) << ReadBytes(root / "log.txt");
        EXPECT_EQ(Screenshots().size(), 1u);
        return Screenshots().empty() ? ImagePixels{} : ReadShot(Screenshots()[0]);
    }
    int32_t SavedWord(const char* file, size_t offset) {
        const std::string bytes = ReadBytes(root / "user" / "winsave" / file);
        if (bytes.size() < offset + 4) return -1;
        return Le_ReadI32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
    }
    void SetSavedWord(const char* file, size_t offset, int32_t value) {
        std::fstream out(root / "user" / "winsave" / file, std::ios::in | std::ios::out | std::ios::binary);
        uint8_t bytes[4];
        Le_WriteU32(bytes, uint32_t(value));
        out.seekp(std::streamoff(offset));
        out.write(reinterpret_cast<const char*>(bytes), 4);
    }
    static uint32_t Pixel(const ImagePixels& image, int x, int y) { return image.argb[size_t(y) * 1280 + size_t(x)] & 0xFFFFFF; }
};

constexpr const char* kGameSettingFile = "_save_gamesetting.dat";
constexpr const char* kExtraSettingFile = "_save_gamesettingEx.dat";
constexpr size_t kWinCountOffset = 12;
constexpr size_t kDamageLevelOffset = 24;
// The value column of "DamageLevel".
constexpr int kValueX = 340, kDamageValueY = 106;

// The list on its green, "OPTION" into the test screen on its teal, right
// on "DamageLevel" and "WinCount" (2 to 3 each) and "Exit" writes the
// record. The game started again over the same user folder shows and keeps
// the damage level; the rounds are the options' own and come back from
// their settings record at start.
TEST_F(TestModeRun, TheListOpensTheTestScreenWhoseExitKeepsItsValuesOverARestart) {
    Keys keys;
    ToTestScreen(keys);
    const int screen = keys.frame;
    keys.Press("S");
    keys.Press("D");
    keys.Press("S");
    keys.Press("D");
    const int changed = keys.frame + 4;
    keys.Press("S", 17);
    keys.Press("J");
    keys.Wait(60);
    ASSERT_EQ(Run(keys, "750," + std::to_string(screen) + "," + std::to_string(changed)), 0) << ReadBytes(root / "log.txt");
    ASSERT_EQ(Screenshots().size(), 3u);
    const ImagePixels list = ReadShot(Screenshots()[0]);
    const ImagePixels before = ReadShot(Screenshots()[1]);
    const ImagePixels after = ReadShot(Screenshots()[2]);
    EXPECT_EQ(Pixel(list, 1000, 600), 0x008C40u) << "the list's green";
    EXPECT_EQ(Pixel(before, 1000, 600), 0x003C3Cu) << "the test screen's teal";
    EXPECT_GT(Differing(before, after, kValueX, kDamageValueY, kValueX + 40, kDamageValueY + 10), 5);
    EXPECT_EQ(SavedWord(kGameSettingFile, kDamageLevelOffset), 3);
    EXPECT_EQ(SavedWord(kGameSettingFile, kWinCountOffset), 3);

    const ImagePixels restarted = RunToExit();
    ASSERT_FALSE(restarted.argb.empty());
    EXPECT_EQ(Differing(after, restarted, kValueX, kDamageValueY, kValueX + 40, kDamageValueY + 10), 0);
    EXPECT_EQ(SavedWord(kGameSettingFile, kDamageLevelOffset), 3);
}

// "AcTraining" indexes stored as 0 and 12 show and are saved as index 4
// (600 and 30 seconds), not read past their tables.
TEST_F(TestModeRun, DamagedAcTrainingIndexesShowAndStoreTheDefault) {
    Keys first;
    first.frame = 100;
    first.Wait(0);
    ASSERT_EQ(Run(first, "90"), 0) << ReadBytes(root / "log.txt");
    SetSavedWord(kExtraSettingFile, 12, 0);
    SetSavedWord(kExtraSettingFile, 16, 12);
    RunToExit();
    EXPECT_EQ(SavedWord(kExtraSettingFile, 12), 4);
    EXPECT_EQ(SavedWord(kExtraSettingFile, 16), 4);
}

// "RANKING VIEW" shows the eight boards one after another with right, each
// with its own title, and decide leaves the display for the boot sequence.
TEST_F(TestModeRun, TheRankingViewStepsThroughItsEightBoardsAndDecideLeaves) {
    Keys keys;
    ToRankingView(keys);
    std::string shots;
    for (int board = 0; board < 8; ++board) {
        shots += (board ? "," : "") + std::to_string(keys.frame + 40);
        keys.Wait(60);
        keys.Press("D");
    }
    keys.Press("J");
    keys.Wait(30);
    shots += "," + std::to_string(keys.frame);
    ASSERT_EQ(Run(keys, shots), 0) << ReadBytes(root / "log.txt");
    ASSERT_EQ(Screenshots().size(), 9u);
    std::vector<ImagePixels> board;
    for (const std::string& name : Screenshots()) board.push_back(ReadShot(name));
    for (size_t a = 0; a < 8; ++a) {
        for (size_t b = a + 1; b < 8; ++b)
            EXPECT_GT(Differing(board[a], board[b], 96, 24, 700, 88), 500) << "titles of boards " << a << " and " << b;
    }
    EXPECT_GT(Differing(board[0], board[8], 0, 0, 1280, 720), 400000) << "the display has gone";
}

// A player folder holding the sample save's records: its score ranking
// (three entries, seven empty places) is what the score board shows, and the
// game keeps it as it is.
TEST_F(TestModeRun, TheSampleSaveRankingShowsOnTheScoreBoardAndIsKept) {
    const auto scoreBoard = [&] {
        fs::remove_all(root / "user" / "ScreenShot");
        Keys keys;
        ToRankingView(keys);
        const int shown = keys.frame + 40;
        keys.Wait(60);
        EXPECT_EQ(Run(keys, std::to_string(shown)), 0) << ReadBytes(root / "log.txt");
        EXPECT_EQ(Screenshots().size(), 1u);
        return Screenshots().empty() ? ImagePixels{} : ReadShot(Screenshots()[0]);
    };
    const ImagePixels defaults = scoreBoard();
    fs::remove_all(root / "user");
    fs::copy(TALVORIN_SAMPLE_SAVE_DIR, root / "user", fs::copy_options::recursive);
    const fs::path sample = fs::path(TALVORIN_SAMPLE_SAVE_DIR) / "winsave" / "_save_scorerank.dat";
    const ImagePixels ranked = scoreBoard();
    EXPECT_GT(Differing(defaults, ranked, 0, 120, 1280, 720), 2000) << "the board shows the sample's entries";
    EXPECT_EQ(ReadBytes(root / "user" / "winsave" / "_save_scorerank.dat"), ReadBytes(sample));
}

// In a game set to Japanese the boards' titles are Japanese: the score
// board's title band differs from the English one, its rows do not.
TEST_F(TestModeRun, TheBoardTitlesFollowTheLanguage) {
    const auto scoreBoard = [&](const char* language) {
        fs::remove_all(root / "user");
        fs::create_directories(root / "user" / "Save");
        std::ofstream(root / "user" / "Save" / "zevor.ini") << "[System]\r\nLanguage=" << language << "\r\n";
        Keys keys;
        ToRankingView(keys, 1000);
        const int shown = keys.frame + 40;
        keys.Wait(60);
        EXPECT_EQ(Run(keys, std::to_string(shown)), 0) << ReadBytes(root / "log.txt");
        return Screenshots().empty() ? ImagePixels{} : ReadShot(Screenshots()[0]);
    };
    const ImagePixels english = scoreBoard("English");
    const ImagePixels japanese = scoreBoard("Japanese");
    ASSERT_FALSE(english.argb.empty());
    ASSERT_FALSE(japanese.argb.empty());
    EXPECT_GT(Differing(english, japanese, 96, 24, 700, 80), 2000) << "the title in the game's language";
    EXPECT_GT(Differing(english, japanese, 868, 24, 1212, 80), 500) << "the second title too";
    EXPECT_LT(Differing(english, japanese, 0, 300, 1280, 700), 2000) << "the rows alike";
}

}  // namespace
