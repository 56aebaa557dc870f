// The finish list: reading it, finding entries and deciding whether a
// knock-out is a special finish; the sound-effect list paths and slots; the
// kept music block.
#include "battle/records/finish_list.h"

#include <gtest/gtest.h>

#include "battle/records/music_block.h"
#include "battle/records/se_list_buffers.h"
#include "script/script_test_support.h"

namespace {

// Checks finish lists read from scripts and searched by name and type, the knock-out kind that a
// found entry's category decides, the choice of a sound-effect list's path, and the kept music
// block. Category 1 is the plain default in loading and searching alike, so a finish with no entry
// counts as a normal one.
TEST(FinishList, KoKindOfEachWayOfFinishing) {
    CBtlFinishList list;
    list.entries = {{"normal", 0, 1, 0}, {"throw", 1, 2, 1}};
    CBtlFinishList strikesSpecial;
    // Way 0 looks for "normal" of type 0 and way 1 for "throw" of type 1. The throw here has type
    // 0, so way 1 finds nothing and gives 1 despite its category 2.
    strikesSpecial.entries = {{"normal", 0, 3, 0}, {"throw", 0, 2, 0}};
    const CBtlFinishList empty;
    struct Case {
        const char* name;
        const CBtlFinishList& list;
        int32_t way, kind;
    } cases[] = {
        {"strike, plain entry", list, 0, 1},
        {"throw, special entry", list, 1, 2},
        {"strike, category 3", strikesSpecial, 0, 2},
        {"throw listed under another type", strikesSpecial, 1, 1},
        {"no list", empty, 1, 1},
        {"unknown way", list, 7, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CBtlFinishList_KoKind(c.list, c.way), c.kind) << c.name;
}


// The list files as the characters' folders hold them.
class FinishAndSeListFiles : public ScriptHostTest {};

TEST_F(FinishAndSeListFiles, FinishListKeepsNamedEntriesWithTheirCategory) {
    WriteGameFile("data/hero/hero_finish.txt",
                  "FinishList_Table <- [ { name = \"x\", type = 1 }, { type = 2 }, 7,"
                  " { name = \"x\", type = 3, category = 0 }, { name = \"y\", category = 3, noannounce = 1 } ];");
    WriteGameFile("data/none_finish.txt", "Other_Table <- [];");
    CBtlFinishList list;
    list.entries = {{"kept", 9, 1, 0}};
    ASSERT_EQ(CBtlFinishList_Load(list, "./data/hero/hero_finish.txt"), 1);
    ASSERT_EQ(list.entries.size(), 4u) << "entries without a name are dropped, earlier ones stay ahead";
    EXPECT_EQ(list.entries[0].name, "kept");
    EXPECT_EQ(list.entries[1].category, 1) << "absent category";
    EXPECT_EQ(list.entries[2].category, 1) << "category 0";
    EXPECT_EQ(list.entries[3].category, 3);
    EXPECT_EQ(list.entries[3].noannounce, 1);
    EXPECT_EQ(CBtlFinishList_Load(list, "./data/none_finish.txt"), 0) << "no FinishList_Table";
    EXPECT_EQ(CBtlFinishList_Load(list, "./data/missing_finish.txt"), 0);
    EXPECT_EQ(list.entries.size(), 4u);
    struct Case {
        const char* name;
        int32_t type;
        const char* found;
        int32_t category;
    } cases[] = {{"x", 1, "x", 1}, {"x", 2, "", 1}, {"y", 0, "y", 3}, {nullptr, 0, "", 1}};
    for (const Case& c : cases) {
        // Name and type must both match, so x of type 2 is a miss. A miss or a null name gives an
        // empty name, type 0 and category 1; y is found under type 0 because its table set no
        // type.
        const BtlFinishEntry entry = CBtlFinishList_Find(list, c.name, c.type);
        EXPECT_EQ(entry.name, c.found) << (c.name ? c.name : "null") << c.type;
        EXPECT_EQ(entry.category, c.category) << (c.name ? c.name : "null") << c.type;
        if (entry.name.empty()) EXPECT_EQ(entry.type, 0);
    }
}

TEST_F(FinishAndSeListFiles, SeListPathsOfFightersAndTalkCharacters) {
    // An empty file is enough to make the folder's path win. The hero has one; loner has none and
    // gets the path directly under data, and npc_ names follow the same rule under data/_talk.
    WriteGameFile("data/hero/hero_se_list.txt", "");
    WriteGameFile("data/_talk/npc_inn/npc_inn_se_list.txt", "");
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"hero", "./data/hero/hero_se_list.txt"},
        {"loner", "./data/loner_se_list.txt"},
        {"npc_inn", "./data/_talk/npc_inn/npc_inn_se_list.txt"},
        {"npc_guard", "./data/_talk/npc_guard_se_list.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(BtlSe_ListPath(c.name), c.path) << c.name;
    EXPECT_EQ(BtlSe_CommitList(3), 0) << "an empty slot commits nothing";
    EXPECT_EQ(BtlSe_ReloadList(3), 0) << "nor has the engine a list of it";
}

TEST(MusicBlock, KeepsACopyAndAnswersItsLastWord) {
    uint8_t block[kBtlMusicBlockBytes] = {};
    block[124] = 0x78;
    block[127] = 0x80;
    BtlMusicBlock_Set(block);
    // Changing the caller's byte after the call shows that a copy was taken. Bytes 124 to 127 hold
    // 78 00 00 80, read low byte first as 0x80000078.
    block[124] = 0;
    EXPECT_EQ(BtlMusicBlock_Get(), int32_t(0x80000078u));
}

}  // namespace
