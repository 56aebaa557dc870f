// The online records: defaults, what clear keeps, texts from outside that
// lack a terminator, the room list's 32 entries, the entry request's parts
// and the pending selections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/dialogs/menu_results.h"
#include "online/dialogs/player_records.h"
#include "online/dialogs/room_records.h"

namespace {

// Drives the data records of the online dialogs directly, with no service or screen, and checks
// what construction, the setters, Clear and Reset leave in them. The player records nest: an id
// sits in a player reference, which goes into a slot together with an info, and a room entry
// request gathers such pieces until it is complete. The room table, the room screen state and the
// menu results are reached by reference through accessor functions, so the tests reset or
// overwrite them before relying on their contents.
TEST(PlayerRecords, ClearKeepsTheSlotValueAndCopyCarriesIt) {
    NetPlayerIdRef id;
    id.Set(0x1122334455667788ull, 1, 0, 1);
    NetPlayerRef ref;
    ref.SetWithValue(id, 2, 3, 42);
    EXPECT_EQ(ref.present, 1);
    EXPECT_EQ(ref.idRef.present, 1);
    EXPECT_EQ(ref.idRef.accountId, 0x1122334455667788ull);
    EXPECT_EQ(ref.idRef.dim, 1);
    const NetPlayerRef copy = ref;
    EXPECT_EQ(copy.value, 42);
    // A cleared reference is not blank: 42 survives while the nested account becomes 0 and the
    // platform fields -1, so value does not tell whether a player is there.
    ref.Clear();
    EXPECT_EQ(ref.value, 42) << "clear leaves the value";
    EXPECT_EQ(ref.present, 0);
    EXPECT_EQ(ref.platformKind, -1);
    EXPECT_EQ(ref.platformType, -1);
    EXPECT_EQ(ref.idRef.accountId, 0u);

    NetPlayerIdRef other;
    // The three arguments after the account are each the opposite of id's (0, 1, 0 against 1, 0,
    // 1), so the match has to come from the account number.
    other.Set(0x1122334455667788ull, 0, 1, 0);
    other.kind = 1;
    EXPECT_TRUE(id.SameId(other)) << "colours and kind do not matter";
    other.accountId += 1;
    EXPECT_FALSE(id.SameId(other));
}

TEST(PlayerRecords, TextsFromOutsideAreCutTo255BytesAndTerminated) {
    // A store name or another player's record need not end within the field.
    std::vector<char> unterminated(400, 'n');
    NetPlayerNameRef name;
    // The source is 400 bytes without a zero, so looking for its end first would read past the
    // vector; the copy has to stop by count.
    name.Set(NetPlayerIdRef(), unterminated.data());
    EXPECT_EQ(std::string(name.name), std::string(255, 'n'));
    NetRoomEntryRequest request;
    request.SetName(unterminated.data());
    EXPECT_EQ(std::string(request.name), std::string(255, 'n'));
    // A null name is accepted and replaces the 255 characters set before with an empty text.
    name.Set(NetPlayerIdRef(), nullptr);
    EXPECT_STREQ(name.name, "");

    NetPlayerSlot slot;
    NetPlayerInfo info;
    info.Set({1, 2, 3}, {-1, -2, -3}, {4, 5, 6}, {7, 8, 9}, unterminated.data());
    EXPECT_EQ(std::string(info.name).size(), 255u);
    slot.Set({1, 2, 3, 4}, info, NetPlayerRef(), 9);
    slot.ResetState();
    EXPECT_EQ(slot.header[3], 4) << "the header stays";
    EXPECT_EQ(slot.mark, 9) << "the mark stays";
    EXPECT_EQ(slot.info.ids[0], 0);
    EXPECT_STREQ(slot.info.name, "");
}

TEST(PlayerRecords, DefaultsOfTheListEntries) {
    const NetStatEntry stat;
    EXPECT_EQ(stat.index1, -1);
    EXPECT_EQ(stat.index2, -1);
    const NetRankRef rank;
    EXPECT_EQ(rank.index1, -1);
    const NetRoomRule rule;
    EXPECT_EQ(rule.values, (std::array<int32_t, 5>{0, -1, 2, 0, 0}));

    NetStatEntryPair pair;
    // 77 is a value Reset does not write, so a word it skips shows up in the result, here index 6.
    pair.words.fill(77);
    pair.Reset();
    EXPECT_EQ(pair.words, (std::array<int32_t, 8>{-1, 0, -1, -1, -1, 0, 77, 0})) << "the seventh word is kept";

    NetEntryState entry;
    entry.value4 = 5;
    // SetIds also zeroes value4, so a value stored before the call is lost.
    entry.SetIds(3, 4);
    EXPECT_EQ(entry.value4, 0);
    EXPECT_EQ(entry.id1, 3);
    EXPECT_EQ(entry.ref.platformKind, -1);

    NetMemberParamBlock block;
    std::vector<int32_t> ids(12, 8);
    std::vector<NetMemberSlotParam> params(12);
    // Twelve are offered to exercise the cut; index 8 holds the ninth and last id taken.
    block.Set(12, ids.data(), params.data(), 12, 1, 2);
    EXPECT_EQ(block.ids[8], 8) << "at most nine are taken";
}

TEST(RoomRecords, TheListKeepsThirtyTwoRoomsAndTheStateNineMembers) {
    std::vector<NetRoomListEntry> found(40);
    // Numbering the rooms by position lets entry 31 prove that the first 32 were kept in order.
    for (size_t i = 0; i < found.size(); ++i) found[i].roomId = int32_t(i);
    NetRoomListTable& table = NetRoomListTable_Get();
    table.Reset();
    EXPECT_EQ(table.FillFromSearch(found.data(), 40), 32);
    EXPECT_EQ(table.entries[31].roomId, 31);
    // A fill replaces the list rather than adding to it: the count goes from 32 to 3.
    table.FillFromRooms(found.data(), 3);
    EXPECT_EQ(table.count, 3);
    // Entry 0 held room 0 until here, so the -1 below tells an empty entry from a real room 0.
    table.ResetEntries();
    const NetRoomListEntry& fresh = table.entries[0];
    EXPECT_EQ(fresh.roomId, -1);
    EXPECT_EQ(fresh.memberIds[8], -1);
    EXPECT_EQ(fresh.settings[11], 9);
    EXPECT_EQ(fresh.settings[20], 1);

    NetRoomScreenState& state = NetRoomScreenState_Get();
    state.Reset();
    EXPECT_EQ(state.line[17], -1);
    EXPECT_EQ(state.line[16], 0);
    EXPECT_EQ(state.tailWord, 2);
    EXPECT_EQ(state.header.ids[3], -1);
    // Set by hand past what out can hold, so the copy has to limit itself instead of following
    // count.
    state.count = 12;
    NetRoomScreenMember out[kNetRecordMembers];
    EXPECT_EQ(state.CopyMembersOut(out), 9) << "never more than nine";
    state.count = 2;
    EXPECT_EQ(state.CopyMembersOut(out), 2);
    state.Reset();
}

TEST(RoomRecords, AnEntryRequestIsCompleteWithAllFiveParts) {
    NetRoomEntryRequest request;
    EXPECT_EQ(request.ownerId, -1);
    EXPECT_EQ(request.settings[4], 9);
    EXPECT_EQ(request.settings[14], 2);
    request.SetOwner(5);
    request.SetName("Room 1");
    request.SetName("Room 2");
    request.SetWords({1, 2, 3, 4});
    request.SetSettings(NetRoomEntryRequest::kSettingDefaults);
    // Each setter turns on its own bit, 1 + 2 + 8 + 16 = 27. Five setter calls have been made by
    // now, so counting calls would report a complete request although the player is still missing.
    EXPECT_EQ(request.parts, 1 | 2 | 8 | 16) << "setting a part twice keeps its bit";
    EXPECT_FALSE(request.IsComplete()) << "four of five parts";
    request.SetPlayer(NetPlayerRef(), NetSixValues(), 0, 0, NetMemberSlotParam(), NetPlayerNameRef());
    EXPECT_TRUE(request.IsComplete());
    request.Reset();
    EXPECT_FALSE(request.IsComplete());
}

TEST(MenuResults, ARequestForWhatIsShownLeavesAnEarlierOnePending) {
    NetSelectRequest& background = NetSelectRequest_StageBackground();
    NetSelectRequest& illustration = NetSelectRequest_Illustration();
    background.Reset();
    illustration.Reset();
    EXPECT_EQ(background.current, 1);
    EXPECT_EQ(illustration.current, -1);

    background.Request(1);
    EXPECT_EQ(background.changed, 0) << "already shown";
    background.Request(5);
    // Request compares with current, which stays 1 until Take. Asking for 1 is therefore ignored
    // and does not cancel the pending 5.
    background.Request(1);
    EXPECT_EQ(background.changed, 1) << "the request for 5 stays";
    EXPECT_EQ(background.requested, 5);
    EXPECT_EQ(background.Take(), 5);
    EXPECT_EQ(background.current, 5);
    EXPECT_EQ(background.changed, 0);
    background.Reset();

    CPlayerMatchSearchMenuResult& search = CPlayerMatchSearchMenuResult_Get();
    // Filled with a value other than the default so that Start has something to clear.
    search.condition.fill(3);
    search.Start();
    EXPECT_EQ(search.kind, 1);
    EXPECT_EQ(search.condition, NetSearchCondition{});
    const CRankMatchCharaSelectResult chara;
    EXPECT_EQ(chara.words[2], 0x7FFFFFFF);
}

}  // namespace
