// The online player lists: the append limit, what the clears keep, and the
// holder that falls back to its own table.
#include <gtest/gtest.h>

#include <cstdio>

#include "online/dialogs/list_tables.h"

namespace {

// Checks how player entries and their fixed-size table fill and clear, and which table a holder
// works on. Player builds an entry that carries its id in the first word, the info record and the
// name, with different values elsewhere, so a test can tell which entry it sees and which fields a
// clear has touched.
NetListEntry Player(int32_t id) {
    NetListEntry entry;
    NetPlayerInfo info;
    info.bytes[0] = 1;
    info.ids[0] = id;
    std::snprintf(info.name, sizeof info.name, "player%d", id);
    NetMemberSlotParam colour;
    colour.set = 1;
    colour.kind = 3;
    entry.Set({id, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, info, 30, colour, 40, 50);
    return entry;
}

TEST(ListTables, ClearingTheTextsKeepsTheWordsAndValuesAndAFullClearKeepsValueFive) {
    NetListEntry entry = Player(7);
    entry.ClearTexts();
    EXPECT_EQ(entry.words, (NetListEntryWords{7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(entry.value3, 30);
    EXPECT_EQ(entry.value4, 40);
    EXPECT_EQ(entry.value5, 50);
    EXPECT_STREQ(entry.info.name, "");
    EXPECT_EQ(entry.info.ids[0], 0);
    EXPECT_EQ(entry.param.kind, 0);
    // Starts from a fresh entry, since the first one has already lost its texts. A reused entry
    // still carries its old value5 after Clear.
    entry = Player(7);
    entry.Clear();
    EXPECT_EQ(entry.words, NetListEntry::kWordDefaults);
    EXPECT_EQ(entry.value3, 0);
    EXPECT_EQ(entry.value4, 0);
    EXPECT_EQ(entry.value5, 50);
}

TEST(ListTables, TheThirtyThirdAppendIsIgnoredAndTheClearsKeepWhatTheySay) {
    NetListTable table;
    // The loop runs one past the capacity: ids 0 to 31 fill the table and 32 is dropped, leaving
    // 31 in the last entry.
    for (int32_t id = 0; id <= kNetListTableCapacity; ++id) table.Append(Player(id));
    EXPECT_EQ(table.count, kNetListTableCapacity);
    EXPECT_EQ(table.entries.back().words[0], kNetListTableCapacity - 1);
    NetMemberSlotParam tail;
    tail.kind = 9;
    // The tail belongs to the table and not to an entry, so ClearEntries leaves it and
    // ResetEntries zeroes it.
    table.SetTail(4, tail);
    table.ClearEntries();
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.entries[0].words[0], -1);
    EXPECT_EQ(table.word, 4);
    EXPECT_EQ(table.param.kind, 9);
    table.ResetEntries();
    EXPECT_EQ(table.word, 0);
    EXPECT_EQ(table.param.kind, 0);
}

TEST(ListTables, TheHolderWorksOnTheGivenTableOrOnItsOwn) {
    NetListTableHolder holder;
    // There is no table until the first Attach, so a caller must attach before using the pointer.
    EXPECT_EQ(holder.Table(), nullptr);
    holder.Attach(nullptr);
    ASSERT_NE(holder.Table(), nullptr);
    EXPECT_FALSE(holder.External());
    holder.Table()->Append(Player(1));
    EXPECT_EQ(holder.Table()->count, 1);
    NetListTable outside;
    outside.Append(Player(2));
    // The holder keeps the address and makes no copy, so the outside table must outlive its use
    // here.
    holder.Attach(&outside);
    EXPECT_EQ(holder.Table(), &outside);
    EXPECT_TRUE(holder.External());
    EXPECT_EQ(outside.count, 1) << "attaching leaves the outside table as it was";
    // Back on its own table, which the attach emptied.
    holder.Attach(nullptr);
    EXPECT_EQ(holder.Table()->count, 0);
}

}  // namespace
