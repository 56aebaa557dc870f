// The debug menu in the game binary, reached as a developer reaches it
// (--debug-menu) and driven by keys: deciding a fighter's frame-data item
// writes that fighter's move table into the user folder.
#include <sstream>

#include "menu/game_run_support.h"

namespace {

class DebugMenuRun : public GameRunTest {};

TEST_F(DebugMenuRun, DecidingAFightersItemWritesItsFrameData) {
    // The menu is up once the wake-up load is done; down to the second
    // fighter, decide, and a frame later the file is there.
    std::ostringstream keys;
    keys << "200 key S\n204 key\n212 key J\n216 key\n";
    const fs::path input = root / "input.txt";
    std::ofstream(input) << keys.str();
    ASSERT_EQ(RunGame("--debug-menu --seed 1 --frames 260 --screenshot-frames 190,250 --input '" + input.string() +
                      "'"),
              0)
        << ReadBytes(root / "log.txt");

    const fs::path folder = root / "user" / "FrameData";
    ASSERT_TRUE(fs::is_directory(folder)) << ReadBytes(root / "log.txt");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "only the fighter decided on";
    const std::string table = ReadBytes(files[0]);
    EXPECT_EQ(table.rfind("No.,MoveName,Attack,Startup,Active,Recovery,", 0), 0u) << table.substr(0, 200);
    // A row per pattern, numbered from 0.
    EXPECT_NE(table.find("\n0000  ,"), std::string::npos) << table.substr(0, 400);
    EXPECT_NE(table.find("\n0001  ,"), std::string::npos);

    // The menu is drawn again after the export (its green screen), and the
    // item's label changed: the menu's text differs between the shots.
    const std::vector<std::string> shots = Screenshots();
    ASSERT_EQ(shots.size(), 2u);
    const ImagePixels before = ReadShot(shots[0]), after = ReadShot(shots[1]);
    const uint32_t backdrop = after.argb[size_t(600) * 1280 + 1000];
    EXPECT_GT(backdrop >> 8 & 0xFF, 100u) << std::hex << backdrop;
    EXPECT_LT(backdrop >> 16 & 0xFF, 30u) << std::hex << backdrop;
    EXPECT_GT(Differing(before, after, 0, 60, 1280, 200), 100);
}

}  // namespace
