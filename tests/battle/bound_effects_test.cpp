// Bound effects: reading the status table (and what a broken or switched-off
// file gives), which ticks spawn, the colour cycle, and a status running
// down on a fighter tick by tick.
#include "battle/impact/bound_effects.h"

#include <gtest/gtest.h>

#include <fstream>

#include "chara/objects/battle_object.h"
#include "platform/os/folders.h"
#include "script/squirrel_host.h"
#include "support/temp_folder.h"

namespace {

// Writes status tables as scripts into a temporary game folder, loads them and runs the statuses
// on a PL_EFFECT. Loading has to come first, because starting a status looks it up in the global
// table by its position in the list. From then on the object carries the status index and the
// ticks left. In this table status 0 lasts no time, 1 blends two colours, 2 steps through three
// with a null among them, and 3 has a spawn interval but no colours.
constexpr const char* kTwoStatuses =
    "Chara_BoundEff_Table <- { Status = [ { times = 0 },"
    " { times = 30, effinterval = 5, effname = \"Eff_None\", colortype = 2, colorinterval = 10,"
    "   color = [0xFF0000, 0x0000FF] },"
    " { times = 12, colorinterval = 4, color = [0x102030, null, 0x405060] },"
    " { times = 30, effinterval = 5 } ] }";

class BoundEffects : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path() / "data");
        Os_SetGameFolder(folder.Path().string());
        BoundEff_Release();
        // A script that fails to run answers with this flag as it stood, so a 1 left by an earlier
        // test would change the result.
        g_BoundEffTable.loaded = 0;
    }
    void TearDown() override {
        BoundEff_Release();
        g_BoundEffTable.loaded = 0;
    }
    int32_t LoadText(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the load. Opening it also drops the previous script.
        std::ofstream(folder.Path() / "data/BoundEff.txt") << text;
        // A new script host for each load keeps a table defined by an earlier script from being
        // found again.
        CSquirrel vm;
        return BoundEff_LoadTable(vm);
    }

    TempFolder folder{"talvorin-boundeff"};
};

TEST_F(BoundEffects, TheTableLoadsItsStatusesAndBrokenOrSwitchedOffFilesLoadNone) {
    ASSERT_EQ(LoadText(kTwoStatuses), 1);
    ASSERT_EQ(g_BoundEffTable.entries.size(), 4u);
    const BoundEffEntry& struck = *g_BoundEffTable.entries[1];
    EXPECT_EQ(struck.times, 30);
    EXPECT_EQ(struck.effInterval, 5);
    // The script gives no position, which reads as -1.
    EXPECT_EQ(struck.effPos, -1);
    EXPECT_EQ(struck.effName, "Eff_None");
    EXPECT_EQ(struck.colorCount, 2);
    const BoundEffEntry& plain = *g_BoundEffTable.entries[2];
    // The null colour still counts and keeps its place, so the third colour stays at index 2.
    EXPECT_EQ(plain.colorCount, 3);
    EXPECT_EQ(plain.colors[1], -1) << "a null colour";

    const struct {
        const char* what;
        const char* text;
        int32_t result;
        size_t entries;
    } cases[] = {
        {"NotUse switches bound effects off", "Chara_BoundEff_Table <- { NotUse = 1, Status = [ { times = 3 } ] }", 0,
         0},
        {"a script that fails keeps the loaded flag", "Chara_BoundEff_Table <- { Status = [ ", 1, 0},
        {"no table still loads", "Other <- 1", 1, 0},
    };
    // The order of the cases matters. NotUse answers 0 but leaves the loaded flag at 1 from the
    // first load, and the broken script after it hands that 1 back. The entries are gone in every
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadText(c.text), c.result);
        EXPECT_EQ(g_BoundEffTable.entries.size(), c.entries);
    }
    g_BoundEffTable.loaded = 0;
    EXPECT_EQ(LoadText("Chara_BoundEff_Table <- { Status = [ "), 0) << "nothing loaded before";
}

TEST_F(BoundEffects, ATickSpawnsOnlyOnTheTicksItsIntervalAllows) {
    ASSERT_EQ(LoadText(kTwoStatuses), 1);
    PL_EFFECT object;
    BoundEff_Start(object, 3);
    ASSERT_EQ(object.boundEffTicks, 30);
    std::vector<int32_t> spawnedAt;
    while (BoundEff_IsActive(object)) {
        const int32_t ticks = object.boundEffTicks;
        if (BoundEff_Tick(object)) spawnedAt.push_back(ticks);
        // BoundEff_Tick only answers whether this tick spawns, so the loop counts down itself.
        // With an interval of 5 it spawns whenever the ticks left divide by 5, beginning with the
        // full 30.
        --object.boundEffTicks;
    }
    EXPECT_EQ(spawnedAt, (std::vector<int32_t>{30, 25, 20, 15, 10, 5}));
    EXPECT_EQ(BoundEff_Colour(object), -1) << "run out";

    BoundEff_Start(object, 7);
    // The object keeps the status it had, although that one has run out.
    EXPECT_EQ(object.boundEffIndex, 3) << "no status 7: nothing starts";
    BoundEff_Start(object, 0);
    // Status 0 exists but has 0 ticks, so starting it leaves nothing running.
    EXPECT_FALSE(BoundEff_IsActive(object));
}

TEST_F(BoundEffects, TheFlashBlendsBetweenColoursOrStepsThroughThem) {
    ASSERT_EQ(LoadText(kTwoStatuses), 1);
    PL_EFFECT object;
    BoundEff_Start(object, 1);
    const struct {
        int32_t counter;
        uint32_t colour;
    } blend[] = {{0, 0xFFFF0000u}, {5, 0xFF80007Fu}, {10, 0xFF0000FFu}, {15, 0xFF7F0080u}, {20, 0xFFFF0000u}};
    // Each colour takes 10 frames to turn into the next, and the last turns back into the first,
    // so the cycle is 20 long. At 5, red has dropped by 127 from 255 to 0x80 and blue has risen to
    // 0x7F. The top byte is filled with 0xFF.
    for (const auto& c : blend) {
        object.frameCounter = c.counter;
        EXPECT_EQ(uint32_t(BoundEff_Colour(object)), c.colour) << c.counter;
    }
    BoundEff_Start(object, 2);
    object.frameCounter = 9;  // the third colour, not blended
    // Each colour holds for 4 frames, so frame 9 falls in the third one, 9 / 4 being 2.
    EXPECT_EQ(uint32_t(BoundEff_Colour(object)), 0xFF405060u);
}

TEST_F(BoundEffects, TheFramesStepRunsAStatusDownToItsEnd) {
    ASSERT_EQ(LoadText(kTwoStatuses), 1);
    PL_EFFECT object;
    BoundEff_Start(object, 2);
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(BoundEff_IsActive(object)) << i;
        BoundEff_Step(object);
    }
    EXPECT_FALSE(BoundEff_IsActive(object));
    // One more step after the end must leave the count at 0 and not take it below.
    BoundEff_Step(object);
    EXPECT_EQ(object.boundEffTicks, 0);
}

}  // namespace
