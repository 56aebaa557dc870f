// The online menus' small services: the activity kinds that lead to a
// battle, the member records' counters, the caption and matching-part
// holders, a peer's message taken into a reader, and the dialog layer.
#include <gtest/gtest.h>

#include <vector>

#include "net/net_dialog_layer.h"
#include "net/net_peer_slot.h"
#include "net/online_menu_services.h"

namespace {

TEST(OnlineMenuServices, BattleKindsAreSixToTwentyAndTheTwoRoomKinds) {
    struct Case {
        int32_t kind;
        bool battle;
        bool late;
    };
    // The cases sit on both sides of each edge. The two ranges overlap without either holding the
    // other: 6 is only a battle kind, 21 to 25 are only in the 19 to 27 range, and 19, 20, 26 and
    // 27 are in both.
    const Case cases[] = {{5, false, false}, {6, true, false},  {19, true, true},  {20, true, true},
                          {21, false, true}, {25, false, true}, {26, true, true},  {27, true, true},
                          {28, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(NetMode_IsBattleKind(c.kind), c.battle) << c.kind;
        EXPECT_EQ(NetMode_IsKind19To27(c.kind), c.late) << c.kind;
    }
}

TEST(OnlineMenuServices, AClearedRecordCountsMatchesWithTwoCountersHeldAt999) {
    NetMemberMatchRecord record;
    record.words[kNetMemberState] = 3;
    record.block[10] = 7;
    NetMemberMatchRecord_Clear(record);
    EXPECT_EQ(record.words[kNetMemberState], 0);
    EXPECT_EQ(record.words[kNetMemberCleared], -1);
    EXPECT_EQ(record.block[10], 0);

    // Two matches are counted from here: the first counter goes 998, 999 and stays, the second is
    // already at its cap, and the third has no cap at 999 and reaches 1001.
    record.words[kNetMemberMatchesA] = 998;
    record.words[kNetMemberMatchesB] = 999;
    record.words[kNetMemberMatchesAll] = 999;
    NetMemberMatchRecord_CountMatch(record);
    NetMemberMatchRecord_CountMatch(record);
    EXPECT_EQ(record.words[kNetMemberMatchesA], 999);
    EXPECT_EQ(record.words[kNetMemberMatchesB], 999);
    EXPECT_EQ(record.words[kNetMemberMatchesAll], 1001);
}

TEST(OnlineMenuServices, ACaptionHeldInBothPlacesOfThePairIsTakenOnce) {
    // These addresses point at nothing. They serve only as distinct values to compare, so nothing
    // may read through them.
    auto* a = reinterpret_cast<NetCaption*>(0x10);
    auto* b = reinterpret_cast<NetCaption*>(0x20);
    // The same caption sits in both places of the pair. Taking it has to empty both, or the second
    // call would hand it out again.
    NetCaptionHolders holders{nullptr, a, a};
    EXPECT_EQ(NetCaption_TakePending(holders), a);
    EXPECT_EQ(NetCaption_TakePending(holders), nullptr);

    // The single slot goes first; a different other caption stays.
    holders = {b, a, b};
    EXPECT_EQ(NetCaption_TakePending(holders), b);
    EXPECT_EQ(NetCaption_TakePending(holders), a);
    EXPECT_EQ(holders.other, b);

    // The scene's own holders come before the global ones, the fourth
    // taking its word with it.
    NetMenuSceneHolders scene;
    scene.loaders[3] = a;
    scene.fourthWord = 5;
    holders = {nullptr, b, nullptr};
    EXPECT_EQ(NetMenuScene_TakePendingLoader(scene, holders), a);
    EXPECT_EQ(scene.fourthWord, 0);
    EXPECT_EQ(NetMenuScene_TakePendingLoader(scene, holders), b);

    auto* part = reinterpret_cast<NetMatchingPart*>(0x30);
    auto* second = reinterpret_cast<NetMatchingPart*>(0x40);
    // The scene's own part is taken first, then the slots in order, passing over the empty one.
    // Each take empties its place, so the third call finds nothing.
    NetMatchingSlots slots{nullptr, second};
    scene.matching[1] = part;
    EXPECT_EQ(NetMenuScene_TakeMatchingPart(scene, slots), part);
    EXPECT_EQ(NetMenuScene_TakeMatchingPart(scene, slots), second);
    EXPECT_EQ(NetMenuScene_TakeMatchingPart(scene, slots), nullptr);

    std::vector<NetPair> pairs;
    NetPairList_PushBack(pairs, {3, 4});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].second, 4);
}

TEST(OnlineMenuServices, APeersMessageIsReadAfterItsBigEndianFirstWordAndBadOnesAreRefused) {
    NetPeerSlot slot;
    // The flag is the byte at index 9 of the slot's raw bytes.
    slot.bytes[9] = 0x5A;
    EXPECT_EQ(NetPeerSlot_GetFlag(slot), 0x5A);
    NetMessageReader reader;
    EXPECT_EQ(NetPeerSlot_Receive(slot, reader), -1) << "nothing waits";

    const uint8_t good[] = {0x12, 0x34, 0xAA};
    const uint8_t shortOne[] = {0x12};
    // One byte over the buffer is the smallest message that has to be refused for its length.
    const std::vector<uint8_t> tooLong(kNetMessageReaderBytes + 1, 0x77);
    slot.ring.Push(shortOne, sizeof shortOne);
    slot.ring.Push(tooLong.data(), tooLong.size());
    slot.ring.Push(good, sizeof good);
    // A refused message still leaves the ring. That is why each call here meets the next message,
    // and why the good one is reached on the third.
    EXPECT_EQ(NetPeerSlot_Receive(slot, reader), -1) << "one byte holds no first word";
    EXPECT_EQ(NetPeerSlot_Receive(slot, reader), -1) << "longer than the reader's buffer";
    EXPECT_EQ(reader.data, nullptr);
    ASSERT_EQ(NetPeerSlot_Receive(slot, reader), 3);
    EXPECT_EQ(reader.data, reader.buffer);
    // Reading goes on after the two bytes of the first word, while the length still counts them: 3
    // bytes in all, 1 left to read.
    EXPECT_EQ(reader.position, 2);
    EXPECT_EQ(reader.length, 3);
    EXPECT_EQ(reader.firstWord, 0x1234);
    EXPECT_EQ(reader.buffer[2], 0xAA);
    EXPECT_EQ(slot.ring.Count(), 0u);
}

TEST(OnlineMenuServices, TheDialogLayerIsKeptWithoutADialogAndMovesAnOpenOne) {
    // The dialog is a global, so it is put back to its default before use and again once the two
    // local dialogs it points to are done with.
    g_NetCommonDialog = NetCommonDialog{};
    EXPECT_EQ(SysDialog_SetParam(1106), 1106);
    EXPECT_EQ(g_NetConnectCheckMessageLayer, 1106);
    EXPECT_EQ(g_NetCommonDialog.layer, 1106) << "kept for the next dialog";

    NetMessageDialog message;
    NetListDialog list;
    g_NetCommonDialog = {kNetCommonDlgMessage, 0, &message, &list};
    SysDialog_SetParam(520);
    EXPECT_EQ(message.layer, 520);
    EXPECT_EQ(message.textLayer, 520);
    EXPECT_EQ(list.layer, 0) << "only the open kind moves";
    g_NetCommonDialog.kind = kNetCommonDlgList;
    SysDialog_SetParam(7);
    EXPECT_EQ(list.layer, 7);
    g_NetCommonDialog = NetCommonDialog{};

    g_NetFontScale = {150, 80};
    // Asking for the column also sets the font scale back to 100 by 100, whatever it was before.
    EXPECT_EQ(ReplayList_DateColumnX(), 829);
    EXPECT_EQ(g_NetFontScale.x, 100);
    EXPECT_EQ(g_NetFontScale.y, 100);
}

}  // namespace
