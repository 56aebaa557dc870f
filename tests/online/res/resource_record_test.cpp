// The online resource record on a fixture pack: what step 20 reads into the
// tables, what each step list loads, what each release level lets go of
// (with every cell still held read back, so a cell that outlived its text is
// a read of freed memory), and the three faults the record mends: ids past
// the illustration slots, a replaced texture, and animations left over a
// reloaded pattern.
#include <algorithm>
#include <filesystem>

#include "net/rooms/match_record.h"
#include "online/res/avatar_set.h"
#include "online_res_fixture.h"

namespace {

using Textures = std::vector<DxTexHandle*>;

Textures AllTextures(CNetworkMenuResourceData& r) {
    Textures all = {&r.texNetworkIcon, &r.texListSheet, &r.texStageSample, &r.texTable,
                    &r.texRoomIcon,    &r.texSystemFont, &r.texFpsLevel};
    for (DxTexHandle& slot : r.texIconSheet) all.push_back(&slot);
    for (DxTexHandle& slot : r.texCharaIllust) all.push_back(&slot);
    for (DxTexHandle& slot : r.texRoomChip) all.push_back(&slot);
    return all;
}

// The textures of the fixture that a full load fills.
Textures LoadedByFullList(CNetworkMenuResourceData& r) {
    Textures loaded = {&r.texNetworkIcon, &r.texListSheet, &r.texStageSample, &r.texTable,
                       &r.texRoomIcon,    &r.texSystemFont, &r.texFpsLevel,    &r.texCharaIllust[0],
                       &r.texCharaIllust[1], &r.texCharaIllust[3]};
    for (DxTexHandle& slot : r.texIconSheet) loaded.push_back(&slot);
    for (DxTexHandle& slot : r.texRoomChip) loaded.push_back(&slot);
    return loaded;
}

bool Holds(const Textures& set, const DxTexHandle* slot) { return std::find(set.begin(), set.end(), slot) != set.end(); }

// Each slot of the set holds a texture exactly when `held` says it should.
template <typename Held>
void ExpectHeld(const Textures& slots, Held held) {
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(*slots[i] != nullptr, held(slots[i])) << "texture slot " << i;
}

// The calls of the fakes that name one of the words.
std::vector<std::string> CallsNaming(std::initializer_list<const char*> words) {
    std::vector<std::string> picked;
    for (const std::string& call : g_onlineResFakes.calls)
        for (const char* word : words)
            if (call.find(word) != std::string::npos) {
                picked.push_back(call);
                break;
            }
    return picked;
}

TEST_F(OnlineResTest, StepTwentyReadsEachTableToItsLayout) {
    BuildFixture(OnlineResFixtureFiles());
    LoadNow({kNetStepCsvTables});

    EXPECT_EQ(Cell(kNetRankMatchSettingMenu, 3, 9), "T3_9");
    EXPECT_EQ(Cell(kNetRankMatchSettingMenu, 9, 15), "T9_15");
    EXPECT_EQ(Cell(kNetRankingText, 112), "T112_0");
    EXPECT_EQ(record.Text(kNetRankingText, 113), nullptr) << "row 113 of the 117-row file is not read";
    EXPECT_EQ(Cell(kNetTournamentText, 0), "T0_0");
    EXPECT_EQ(record.Text(kNetTournamentText, 1), nullptr);
    EXPECT_EQ(record.Text(kNetRootMenuText, 0, 1), nullptr) << "a single-column table keeps cell 0";
    // One quoted cell holds the comma and the line break; the empty cell
    // after it is no text at all.
    EXPECT_EQ(Cell(kNetRankMatchSettingMenu, 5, 1), "a,b\r\nc");
    EXPECT_EQ(record.Text(kNetRankMatchSettingMenu, 5, 2), nullptr);
    EXPECT_EQ(Cell(kNetRankMatchSettingMenu, 5, 3), "T5_3");
    EXPECT_EQ(Cell(kNetRankMatchSettingMenu, 6, 0), "T6_0") << "the quoted line break starts no row";
    for (int32_t table = 0; table < kNetCsvTableCount; ++table) {
        const NetCsvTableLayout& layout = kNetCsvTableLayouts[size_t(table)];
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(Cell(NetCsvTableId(table), layout.rows - 1), "T" + std::to_string(layout.rows - 1) + "_0");
        EXPECT_EQ(record.Text(NetCsvTableId(table), layout.rows), nullptr);
    }
    EXPECT_EQ(g_NetVersion, 7);

    // The rank-tag names are copied once the game thread has the record.
    const std::vector<std::string> names = {"T15_0", "T16_0", "T17_0", "T52_0", "T53_0", "T18_0",
                                            "T19_0", "T54_0", "T20_0", "T21_0", "T22_0"};
    EXPECT_EQ(g_onlineResFakes.rankTagNames, names);
    EXPECT_EQ(g_onlineResFakes.furtherName, "T23_0");
    EXPECT_EQ(g_onlineResFakes.rankTagGap, 8);
}

// A table whose file is missing is empty after a load that released first;
// one that reads short keeps what it held, and is empty too once released.
TEST_F(OnlineResTest, AMissingOrShortTableLeavesItsCellsEmpty) {
    std::map<std::string, std::string> files = OnlineResFixtureFiles();
    files.erase(NetCsv_Path("key"));
    BuildFixture(files);
    LoadNow({kNetStepCsvTables});
    for (int32_t row = 0; row < kNetCsvTableLayouts[kNetKeyText].rows; ++row)
        EXPECT_EQ(record.Text(kNetKeyText, row), nullptr) << row;
    EXPECT_EQ(Cell(kNetNumberText, 0), "T0_0");

    // Alone in the pack, the table's bytes end its data file, so cutting one
    // off reads it short.
    PackIndex_Clear();
    const std::string path = NetCsv_Path("rank_match");
    BuildFixture({{path, MarkedTable(49, 1)}});
    LoadNow({kNetStepCsvTables});
    ASSERT_EQ(Cell(kNetRankMatchText, 48), "T48_0");
    std::filesystem::resize_file(DataFileOf(path.c_str()), MarkedTable(49, 1).size() - 1);
    PackIndex_Clear();
    ASSERT_TRUE(PackFolder_Register("d"));
    LoadNow({kNetStepCsvTables}, false);
    EXPECT_EQ(Cell(kNetRankMatchText, 48), "T48_0") << "a short read keeps the table as it was";
    LoadNow({kNetStepCsvTables}, true);
    for (int32_t row = 0; row < kNetCsvTableLayouts[kNetRankMatchText].rows; ++row)
        EXPECT_EQ(record.Text(kNetRankMatchText, row), nullptr) << row;
    ReadEveryCell();
}

TEST_F(OnlineResTest, ReleaseLevelsLetGoOfTheirPartsAndNoCellOutlivesItsText) {
    BuildFixture(OnlineResFixtureFiles());
    const int32_t texturesBefore = LiveTextures();
    const auto fullLoad = [this] {
        NetMenuRes_SetFullSteps(record, false);
        record.LoadNow(true, true);
        record.PollLoaded();
        EXPECT_TRUE(record.loadFinished);
        ExpectHeld(LoadedByFullList(record), [](const DxTexHandle*) { return true; });
        EXPECT_TRUE(record.profileCharaReady);
    };
    const NetCsvTableId largePart[] = {kNetRootMenuText,          kNetRootMenuInfoText,        kNetRankMatchSettingMenu,
                                       kNetPlayerMatchRootMenuText, kNetPlayerMatchSearchSetting, kNetPlayerMatchCreateSetting,
                                       kNetTournamentText,        kNetPlayerListText,          kNetImeText};
    const auto inLargePart = [&](int32_t table) {
        return std::find(std::begin(largePart), std::end(largePart), table) != std::end(largePart);
    };

    for (const int32_t level : {kNetReleaseLarge, kNetReleaseLarge2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        fullLoad();
        record.Release(level);
        const Textures kept = {&record.texNetworkIcon,  &record.texIconSheet[0], &record.texIconSheet[1],
                               &record.texIconSheet[2], &record.texFpsLevel,     &record.texStageSample,
                               &record.texSystemFont};
        ExpectHeld(LoadedByFullList(record), [&](const DxTexHandle* slot) { return Holds(kept, slot); });
        EXPECT_TRUE(record.patWindow.loaded);
        EXPECT_FALSE(record.patMenu.loaded || record.patReplay.loaded || record.patCursorEffect.loaded);
        EXPECT_FALSE(record.profileCharaReady);
        EXPECT_EQ(record.profileChara[0].texture, nullptr);
        for (int32_t table = 0; table < kNetCsvTableCount; ++table)
            EXPECT_EQ(record.Text(NetCsvTableId(table), 0) == nullptr, inLargePart(table)) << kNetCsvTableLayouts[table].name;
        EXPECT_STREQ(BattleTable_GetText(0), "T0_0") << "the battle table stays";
        EXPECT_STREQ(PlayerMatchCreateMenuInfo_GetText(0, 0), "");
        EXPECT_STREQ(RankMatchSettingMenuInfo_GetText(0, 0), "");
        EXPECT_EQ(NetMenuInfo_Row(kNetRankMatchSearchModeInfo, 0).Cell(0), nullptr);
        EXPECT_FALSE(record.loadFinished);
        ReadEveryCell();
    }

    // Level 0 keeping the player-match texts: those stay, nothing else.
    fullLoad();
    record.Release(kNetReleaseAll, true);
    ExpectHeld(AllTextures(record), [](const DxTexHandle*) { return false; });
    EXPECT_FALSE(record.patWindow.loaded);
    for (int32_t table = 0; table < kNetCsvTableCount; ++table)
        EXPECT_EQ(record.Text(NetCsvTableId(table), 0) != nullptr, table == kNetPlayerMatchText)
            << kNetCsvTableLayouts[table].name;
    EXPECT_STREQ(BattleTable_GetText(0), "");
    EXPECT_EQ(g_NetVersion, -1);
    EXPECT_EQ(LiveTextures(), texturesBefore) << "every texture was let go";
    ReadEveryCell();
    record.Release(kNetReleaseAll);
    EXPECT_EQ(record.Text(kNetPlayerMatchText, 0), nullptr);

    // Level 3 lets go of the listed steps only.
    fullLoad();
    record.loadSteps = {kNetStepSystemFont};
    record.Release(kNetReleaseSteps);
    ExpectHeld(LoadedByFullList(record), [this](const DxTexHandle* slot) { return slot != &record.texSystemFont; });
    EXPECT_EQ(Cell(kNetRootMenuText, 0), "T0_0");

    // Any other level only clears the finished mark.
    fullLoad();
    record.Release(7);
    EXPECT_FALSE(record.loadFinished);
    ExpectHeld(LoadedByFullList(record), [](const DxTexHandle*) { return true; });
    EXPECT_TRUE(record.patMenu.loaded);
    EXPECT_EQ(Cell(kNetRootMenuText, 0), "T0_0");
}

TEST_F(OnlineResTest, StepListsRunInOrderAndPassOverWhatTheyDoNotKnow) {
    BuildFixture(OnlineResFixtureFiles());
    record.loadSteps.clear();
    record.LoadNow(true, true);
    EXPECT_FALSE(record.loadFinished);
    record.PollLoaded();
    EXPECT_TRUE(record.loadFinished) << "an empty list ends at the first poll";

    LoadNow({kNetStepNothing, 32, 99, kNetStepStageSample});
    ExpectHeld(AllTextures(record), [this](const DxTexHandle* slot) { return slot == &record.texStageSample; });

    // Ids are slot numbers: 70 has no slot, and writes nothing (past the 64
    // slots lie the other textures).
    g_BtlCharaTable.order = {3, 0, 70};
    LoadNow({kNetStepCharaIllust});
    ExpectHeld(AllTextures(record), [this](const DxTexHandle* slot) {
        return slot == &record.texCharaIllust[3] || slot == &record.texCharaIllust[0];
    });
}

// Step 25 loads the fighters' avatars and tells so on the game thread once
// the load is handed over; its release, and any release at levels 0-2, tell
// before the avatars go, so nothing draws one that is gone.
TEST_F(OnlineResTest, TheAvatarStepTellsWhenTheFightersAreInAndBeforeTheyGo) {
    BuildFixture(OnlineResFixtureFiles());
    NetMenuResServices services = OnlineResFakeServices();
    services.avatarsLoaded = [] { g_onlineResFakes.calls.push_back("avatars in"); };
    services.avatarsReleased = [] {
        g_onlineResFakes.calls.push_back(NetAvatarSet_Get().entries[0].used ? "avatars going" : "no avatars going");
    };
    NetMenuRes_SetServices(services);
    record.loadSteps = {kNetStepAvatars};
    record.LoadNow(true, false);
    EXPECT_TRUE(CallsNaming({"avatars"}).empty()) << "nothing for the game thread before the end is seen";
    record.PollLoaded();
    EXPECT_EQ(CallsNaming({"avatars"}), std::vector<std::string>{"avatars in"});
    EXPECT_EQ(NetAvatarSet_Get().entries[0].charaId, 0) << "the first id's entries are prepared";
    for (const int32_t level : {int32_t(kNetReleaseSteps), int32_t(kNetReleaseAll)}) {
        g_onlineResFakes.calls.clear();
        LoadNow({kNetStepAvatars}, false);
        g_onlineResFakes.calls.clear();
        record.Release(level);
        EXPECT_EQ(CallsNaming({"avatars"}), std::vector<std::string>{"avatars going"}) << "level " << level;
        EXPECT_FALSE(NetAvatarSet_Get().entries[0].used) << "level " << level;
    }
}

// The customize menu loads the font on top of what the record holds, on
// every visit: the texture it replaces goes.
TEST_F(OnlineResTest, ReloadingTheFontLetsTheReplacedTextureGo) {
    BuildFixture(OnlineResFixtureFiles());
    LoadNow({kNetStepSystemFont}, false);
    const DxTexHandle first = record.texSystemFont;
    ASSERT_NE(first, nullptr);
    const int32_t textures = LiveTextures();
    LoadNow({kNetStepSystemFont}, false);
    EXPECT_NE(record.texSystemFont, nullptr);
    EXPECT_NE(record.texSystemFont, first) << "the second visit's font is handed over too";
    EXPECT_EQ(LiveTextures(), textures);
}

// Step 16 builds the replay list's cursors over the cursor effect, which
// step 17 loads again: the cursors go before the old data and come back over
// the new, and nothing is left bound once the steps are released.
TEST_F(OnlineResTest, ReloadingTheCursorEffectRebuildsWhatWasBuiltOverIt) {
    BuildFixture(OnlineResFixtureFiles());
    LoadNow({kNetStepReplayPattern, kNetStepCursorPattern});
    const std::vector<std::string> expected = {"bind replay header",    "bind replay cursors", "release replay cursors",
                                               "bind replay cursors",   "bind cursor list"};
    EXPECT_EQ(CallsNaming({"replay", "cursor"}), expected);
    ASSERT_NE(record.patCursorEffect.data.record, nullptr);
    EXPECT_EQ(g_onlineResFakes.bound["replay cursors"], record.patCursorEffect.data.record.get());
    EXPECT_EQ(g_onlineResFakes.bound["cursor list"], record.patCursorEffect.data.record.get());
    EXPECT_EQ(g_onlineResFakes.bound["replay header"], record.patReplay.data.record.get());

    g_onlineResFakes.calls.clear();
    record.Release(kNetReleaseSteps);
    const std::vector<std::string> released = {"release replay cursors", "release replay header",
                                               "release cursor list"};
    EXPECT_EQ(CallsNaming({"replay", "cursor"}), released);
    EXPECT_TRUE(g_onlineResFakes.bound.empty());
    EXPECT_FALSE(record.patReplay.loaded || record.patCursorEffect.loaded);
}

// The menu pattern is published and built from; a release takes the
// components down before it forgets the pattern, and a missing pattern file
// leaves the slot loaded with no data.
TEST_F(OnlineResTest, TheMenuPatternIsPublishedBuiltFromAndForgotten) {
    std::map<std::string, std::string> files = OnlineResFixtureFiles();
    files.erase("grpdat/Network/new/network_win00.pat");
    BuildFixture(files);
    LoadNow({kNetStepMenuPattern, kNetStepWindowPattern});
    EXPECT_EQ(g_onlineResFakes.bound["menu pattern"], record.patMenu.data.record.get());
    EXPECT_NE(g_onlineResFakes.bound["menu components"], nullptr);
    EXPECT_TRUE(record.patWindow.loaded);
    EXPECT_EQ(record.patWindow.data.record, nullptr);
    g_onlineResFakes.calls.clear();
    record.Release(kNetReleaseSteps);
    const std::vector<std::string> released = {"release menu components", "forget menu pattern",
                                               "release search window"};
    EXPECT_EQ(CallsNaming({"menu", "search"}), released);
}

}  // namespace
