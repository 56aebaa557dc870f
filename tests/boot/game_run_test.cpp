// The game binary run headless from start-up, as a player starts it: the
// sound effects of a CPU battle reach the mixed output (recorded by SDL's
// disk audio driver), and every language the settings file may name boots
// on to character select.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the game on gameDir with its own user folder; the log is the user
// folder's talvorin.log.
int RunGame(const fs::path& root, const std::string& environment, const fs::path& gameDir, int frames) {
    // A seed makes every loader finish at its first poll, so the demo's way
    // through the front end takes the same frames in every run.
    const std::string command = environment + " '" + TALVORIN_GAME_BINARY + "' --no-draw --seed 7 --frames " +
                                std::to_string(frames) + " --game-dir '" + gameDir.string() + "' --user-dir '" +
                                (root / "user").string() + "' > '" + (root / "out.txt").string() + "' 2>&1";
    return std::system(command.c_str());
}

std::string Log(const fs::path& root) { return ReadFile(root / "user" / "talvorin.log"); }

// Separate sounds in a recording of 16-bit stereo frames: runs of loud 20 ms
// windows after quiet ones.
int CountSounds(const std::string& bytes, uint32_t rate) {
    const size_t window = rate / 50;
    const size_t frames = bytes.size() / 4;
    int sounds = 0;
    bool loud = false;
    for (size_t start = 0; start + window <= frames; start += window) {
        int peak = 0;
        for (size_t i = start * 2; i < (start + window) * 2; ++i) {
            const int sample = int16_t(uint8_t(bytes[i * 2]) | uint8_t(bytes[i * 2 + 1]) << 8);
            peak = std::max(peak, std::abs(sample));
        }
        if (peak > 2000 && !loud) ++sounds;
        if (peak > 2000) loud = true;
        if (peak < 200) loud = false;
    }
    return sounds;
}

// The sample game with its music taken away: a folder that searches first
// (the game's "___St/" folder) holds music tables without a track, and the
// packs are the sample game's. What the recording holds then is the effects.
fs::path SilentMusicGame(const fs::path& root) {
    const fs::path game = root / "game";
    fs::create_directories(game);
    fs::create_directory_symlink(fs::path(TALVORIN_GAME_DIR) / "d", game / "d");
    for (const char* table : {"___St/Bgm/bgm.txt", "___St/BattleRes/talk/st_bgm/bgm.txt"})
        WriteFile(game / table, "// No music: the recording holds the sound effects alone.\r\n");
    return game;
}

// The battle's swings, hits and voices are heard from the first ones on:
// the start-up raises the demo-scene flag before the sound starts, and its
// clearing when play begins unmutes the effects at once.
TEST(GameRunTest, TheSoundEffectsOfACpuBattleReachTheMixedOutput) {
    TempFolder temp{"talvorin-game-run"};
    const fs::path root = temp.Path();
    const fs::path recording = root / "output.raw";
    const std::string environment = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + recording.string() + "'";
    ASSERT_EQ(RunGame(root, environment, SilentMusicGame(root), 1400), 0) << ReadFile(root / "out.txt");
    const std::string log = Log(root);
    ASSERT_NE(log.find("demo: entering the battle"), std::string::npos) << log;
    const std::string bytes = ReadFile(recording);
    // SDL's disk driver plays at the rate the game asks for.
    ASSERT_GT(bytes.size(), 48000u * 4 * 5) << "a good part of the run was recorded";
    EXPECT_GE(CountSounds(bytes, 48000), 5);
}

// The settings file's language is applied (the texts are read again in it,
// or stay in the start-up language when the game folder lacks them) and the
// game goes on to character select as it does with the default language.
TEST(GameRunTest, EveryLanguageSettingBootsOnToCharacterSelect) {
    const struct {
        const char* language;
        const char* reload;  // what the log says of the reload; null: no reload
    } cases[] = {
        {"Japanese", "language reload: the texts are read again in language 0"},
        {"English", nullptr},
        {"French", "language reload: the game folder has no texts in language 5; they stay in language 1"},
        {"Klingon", nullptr},
        {"", nullptr},
    };
    std::vector<std::unique_ptr<TempFolder>> folders;
    std::vector<std::future<int>> runs;
    for (const auto& c : cases) {
        folders.push_back(std::make_unique<TempFolder>("talvorin-language"));
        const fs::path root = folders.back()->Path();
        WriteFile(root / "user" / "Save" / "zevor.ini", std::string("[System]\r\nLanguage=") + c.language + "\r\n");
        runs.push_back(std::async(std::launch::async, [root] { return RunGame(root, "", TALVORIN_GAME_DIR, 800); }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].language);
        EXPECT_EQ(runs[i].get(), 0);
        const std::string log = Log(folders[i]->Path());
        EXPECT_NE(log.find("demo: character select"), std::string::npos) << log;
        EXPECT_EQ(log.find("language reload:") != std::string::npos, cases[i].reload != nullptr) << log;
        if (cases[i].reload) EXPECT_NE(log.find(cases[i].reload), std::string::npos) << log;
    }
}

}  // namespace
