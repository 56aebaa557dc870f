// The avatar set over the fixture's character table: two entries per id of
// the order list, loaded only for live characters; the draw-priority table
// with its blank-row end, its row limit and its bounds, and the layers the
// room screen draws an avatar on.
#include "online/res/avatar_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "files/disk_path.h"
#include "files/dx_file.h"
#include "online/res/avatar_draw_priority.h"
#include "online_chara_fixture.h"

namespace {

std::vector<std::string> g_avatarFileLog;

TEST_F(OnlineCharaTest, EachListedIdGetsTwoEntriesAndOnlyLiveOnesLoad) {
    std::map<std::string, std::string> files = OnlineResFixtureFiles();
    OnlineChara_AddAvatar(files, 0, "kesra");
    // Ombrel's avatar without its palettes: still loaded.
    OnlineChara_AddAvatar(files, 1, "ombrel");
    files.erase("data/chr001/ombrel.pal");
    BuildFixture(files);
    g_avatarFileLog.clear();
    DxFile_SetLogHook([](const char* text) { g_avatarFileLog.emplace_back(text); }, 3);
    NetAvatarSet_Load(record);
    DxFile_SetLogHook(nullptr, 0);

    const NetAvatarSet& set = NetAvatarSet_Get();
    const int32_t ids[] = {0, 0, 1, 1, 5, 5};
    for (int32_t k = 0; k < 6; ++k) {
        const NetAvatarEntry& entry = set.entries[size_t(k)];
        SCOPED_TRACE(k);
        EXPECT_TRUE(entry.used);
        EXPECT_EQ(entry.charaId, ids[k]);
        ASSERT_TRUE(entry.holder);
        EXPECT_EQ(entry.loaded, k < 4);
        EXPECT_EQ(entry.holder->id, k < 4 ? ids[k] : -1);
        EXPECT_EQ(entry.holder->set.data.patterns != nullptr, k < 4);
        EXPECT_EQ(entry.holder->set.palette.Buffer(0) != nullptr, k < 2) << "only kesra ships palettes";
    }
    // Both holders of a fighter show the same data with cursors of their own.
    EXPECT_EQ(set.entries[0].holder->set.data.patterns, set.entries[1].holder->set.data.patterns);
    EXPECT_NE(&set.entries[0].holder->anim, &set.entries[1].holder->anim);
    EXPECT_EQ((*set.entries[0].holder->set.palette.Buffer(0))[0][4], 200) << "index 1 of colour 0 is red";
    EXPECT_FALSE(set.entries[6].used);
    EXPECT_FALSE(set.entries[6].holder);
    // The dead id formed no path: nothing was looked for under its name.
    for (const std::string& line : g_avatarFileLog) EXPECT_EQ(line.find("ghost"), std::string::npos) << line;

    NetAvatarSet_Release(record);
    NetAvatarSet_Release(record);
    for (const NetAvatarEntry& entry : set.entries) {
        EXPECT_FALSE(entry.used || entry.loaded || entry.holder);
        EXPECT_EQ(entry.charaId, -1);
    }
}

TEST_F(OnlineCharaTest, AListOfSeventyIdsPreparesTheFirstSixtyFour) {
    BuildFixture(OnlineResFixtureFiles());
    g_BtlCharaTable.order.resize(70);
    std::iota(g_BtlCharaTable.order.begin(), g_BtlCharaTable.order.end(), 0);
    NetAvatarSet_Load(record);
    const NetAvatarSet& set = NetAvatarSet_Get();
    for (int32_t k = 0; k < kNetAvatarEntries; ++k) {
        EXPECT_TRUE(set.entries[size_t(k)].used) << k;
        EXPECT_EQ(set.entries[size_t(k)].charaId, k / 2) << k;
    }
    EXPECT_EQ(set.loader.characterCount, kNetAvatarCharas);
}

std::vector<int32_t> PriorityOffsets() {
    std::vector<int32_t> offsets;
    for (int32_t chara = 0; chara < kNetAvatarDrawPriorities; ++chara)
        offsets.push_back(NetAvatarDrawPriority_Get(chara));
    return offsets;
}

TEST_F(OnlineCharaTest, DrawPrioritiesReadOneLeadingNumberARowUpToABlankRow) {
    std::string many;
    for (int32_t row = 0; row < 120; ++row) many += std::to_string(row) + "\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<int32_t> first;  // the rest are 0
    } cases[] = {
        {"a blank row ends it", "3\r\n-2\r\n\r\n7\r\n", {3, -2}},
        {"leading numbers, held within the screen's layers", "  12abc,5\r\nx\r\n+4\r\n99999999999\r\n-5000\r\n",
         {12, 0, 4, 1000, -1000}},
        {"a row ending the text", "5", {5}},
    };
    const std::filesystem::path file = gameFolder / kNetAvatarDrawPriorityPath;
    const auto load = [&](const std::string& text) {
        WriteDiskFile(file, text);
        DiskPath_ForgetListings();
        NetAvatarDrawPriority_Load();
    };
    for (const Case& c : cases) {
        load(c.text);
        std::vector<int32_t> expected = c.first;
        expected.resize(kNetAvatarDrawPriorities, 0);
        EXPECT_EQ(PriorityOffsets(), expected) << c.what;
    }
    load(many);
    std::vector<int32_t> first100(kNetAvatarDrawPriorities);
    std::iota(first100.begin(), first100.end(), 0);
    EXPECT_EQ(PriorityOffsets(), first100) << "120 rows read 100";
    EXPECT_EQ(NetAvatarDrawPriority_Get(-1), 0);
    EXPECT_EQ(NetAvatarDrawPriority_Get(100), 0);

    // The room screen's layers: the avatar on 41, its companion on 45, each
    // raised by the character's offset.
    load("0\r\n3\r\n");
    EXPECT_EQ(NetAvatar_Layer(1), 44);
    EXPECT_EQ(NetAvatar_CompanionLayer(1), 48);
    EXPECT_EQ(NetAvatar_Layer(200), 41);

    std::filesystem::remove(file);
    DiskPath_ForgetListings();
    NetAvatarDrawPriority_Load();
    EXPECT_FALSE(NetAvatarDrawPriority_Loaded());
    EXPECT_EQ(NetAvatarDrawPriority_Get(1), 0);
    NetAvatarDrawPriority_Release();
    NetAvatarDrawPriority_Release();
}

}  // namespace
