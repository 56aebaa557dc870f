// The room message fuzz target's entry in the ordinary run: the messages our
// own senders write, whole and cut at every length, under every view.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/rooms/chara_sync.h"
#include "net/rooms/room_battle_record.h"
#include "net/rooms/room_profile.h"
#include "net/rooms/room_receipt.h"

// Runs the fuzz entry point over well-formed room messages in an ordinary test run. OwnMessages
// fills RoomMessage values through the profile, queue and character sync helpers, and the test
// serialises each one with RoomMessage_Build. It then puts a view byte in front and hands every
// prefix to the function declared here, which has to return 0 each time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<RoomMessage> OwnMessages() {
    NetRoomMemberInfo info;
    std::snprintf(info.name, sizeof info.name, "%s", "Rin");
    info.partsBlock[4] = 17;
    std::vector<RoomMessage> out = {NetRoomProfile_OwnMessage(info, 1, 0), NetRoomProfile_SlotMessage(info, 2)};
    RoomMessage parts(141, {2}, {NetRoomProfile_ReadParts(info)});
    parts.entry.character = 4;
    out.push_back(parts);
    RoomMessage greeting(140, {}, {NetRoomProfile_ReadParts(info)});
    out.push_back(greeting);
    NetRoomBattleRecord record;
    NetRoomQueue_AddEntrant(record, 0, nullptr);
    NetRoomQueue_AddEntrant(record, 1, nullptr);
    // The block must have its full size before the next line, because NetRoomBattleRecord_Write
    // gets only a pointer and cannot grow the vector.
    RoomMessage state(3, {1, 1, 202, 303, 0, 0, 0, 0, 0, 0}, {std::vector<uint8_t>(kRoomBattleRecordBytes)});
    NetRoomBattleRecord_Write(record, state.bytes[0].data());
    out.push_back(state);
    for (RoomMessage plain : {RoomMessage(0, {1}), RoomMessage(1, {3, 0}), RoomMessage(5, {1}),
                              RoomMessage(107, {0, 7}), RoomMessage(143, {1, 9}), RoomMessage(144), RoomMessage(147, {1}), RoomMessage(153, {2}),
                              RoomMessage(8, {}, {std::vector<uint8_t>(kRoomSummaryBlockBytes * 3, 1)})})
        out.push_back(plain);
    for (std::vector<uint8_t> choice : {NetCharaSync_SideEntry(1, 3, 4, true), NetCharaSync_SharedEntry(5, 6, false)})
        out.push_back(RoomMessage(9, {}, {choice}));
    NetCharaSync sync;
    out.push_back(RoomMessage(10, {}, {NetCharaSync_WriteAll(sync.Reset())}));
    return out;
}

TEST(RoomReceiptFuzz, OurOwnMessagesWholeAndCutUnderEveryView) {
    for (const RoomMessage& message : OwnMessages()) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(RoomMessage_Build(message, &bytes)) << message.kind;
        // The counter is an int, since a uint8_t would wrap from 255 to 0 and the loop would never
        // end.
        for (int view = 0; view < 256; ++view) {
            std::vector<uint8_t> input = {uint8_t(view)};
            input.insert(input.end(), bytes.begin(), bytes.end());
            // The view byte counts towards length: 0 is empty input, 1 is a view with no message.
            // A 134-byte message gives 136 calls for each view.
            for (size_t length = 0; length <= input.size(); ++length)
                EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), length), 0);
        }
    }
}

}  // namespace
