// Feeds the room message reader and its receiver checks what a member could
// send. The first byte picks the receiving machine's view (sender slot in
// its low four bits, whether the receiver is the host, its queue position
// and the sender's), the rest is the message. Whatever is accepted must
// write back to the same bytes (a match entry's flags as the builder writes
// them) and keep every slot, side, count and length it names within bounds;
// a profile stored from it keeps its name's zero, a page it carries is
// filed, and a character-select choice reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/rooms/chara_pages.h"
#include "net/rooms/chara_sync.h"
#include "net/rooms/room_battle_record.h"
#include "net/rooms/room_profile.h"
#include "net/rooms/room_receipt.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

RoomReceipt ViewOf(uint8_t pick) {
    RoomReceipt at;
    at.from = uint16_t(pick & 0x0F);
    at.host = 0;
    at.self = (pick & 0x10) ? 0 : 1;
    at.memberCount = 3;
    at.fromLinked = (pick & 0x20) != 0;
    at.fromPosition = (pick >> 6) - 1;
    at.selfPosition = (pick & 0x40) ? 0 : 1;
    at.notedBattleId = 7;
    at.present = [](uint16_t slot) { return slot < 3; };
    return at;
}

bool SlotKind(uint16_t kind) {
    return kind == 12 || kind == 138 || kind == 141 || kind == 142 || kind == 153 || kind == 154;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const RoomReceipt at = ViewOf(data[0]);
    RoomMessage message;
    const RoomReceiptVerdict verdict = RoomMessage_Receive(data + 1, size - 1, at, &message);
    if (verdict != kRoomReceiptApply) return 0;
    std::vector<uint8_t> again;
    Require(RoomMessage_Build(message, &again));
    Require(again.size() == size - 1);
    // A match entry's flag bytes read any value but 0 as set and its pad
    // byte is skipped, so a kind carrying one writes back those bytes as the
    // builder writes them, and what it writes reads back to itself.
    if (std::strchr(RoomMessage_Layout(message.kind)->fields, 'e')) {
        RoomMessage reread;
        std::vector<uint8_t> third;
        Require(RoomMessage_Read(again.data(), again.size(), &reread));
        Require(RoomMessage_Build(reread, &third) && third == again);
    } else {
        Require(std::memcmp(again.data(), data + 1, again.size()) == 0);
    }
    Require(at.from < kNetRoomMembers);
    if (SlotKind(message.kind)) Require(message.values[0] < kNetRoomMembers);
    if (message.kind == 3) {
        NetRoomBattleRecord record;
        Require(NetRoomBattleRecord_Read(message.bytes[0].data(), message.bytes[0].size(), &record));
        Require(record.queueLength <= kRoomQueuePositions && record.requestCount <= kRoomQueuePositions);
        for (int32_t i = 0; i < kRoomQueuePositions; ++i)
            Require(record.queue[i] >= -1 && record.queue[i] < kNetRoomMembers && record.presence[i] <= kPresenceTop);
    }
    if (message.kind == 143) {
        Require(message.values[0] <= 1 && message.values[1] != 0);
        NetCharaPages pages;
        pages.SetPage(uint32_t(message.values[1]), uint16_t(message.values[0]), message.entry);
        Require(pages.At(0).battleId == message.values[1]);
    }
    // A side's choice is its own player's, a shared one a player's.
    if (message.kind == 9) {
        NetCharaSync sync;
        bool decided = false;
        Require(NetCharaSync_ReadEntry(message.bytes[0].data(), message.bytes[0].size(), &sync, &decided));
        Require(at.fromPosition == 0 || at.fromPosition == 1);
        if (message.bytes[0][0] == kNetCharaEntrySide) Require(message.bytes[0][1] == at.fromPosition);
    }
    if (message.kind == 10) {
        NetCharaSync sync;
        Require(NetCharaSync_ReadAll(message.bytes[0].data(), message.bytes[0].size(), &sync));
        Require(NetCharaSync_WriteAll(sync) == message.bytes[0]);
    }
    if (message.kind == 8) Require(message.bytes[0].size() == kRoomSummaryBlockBytes * at.memberCount);
    if (message.kind == 11 || message.kind == 12) {
        NetRoomMemberInfo info;
        NetRoomProfile_Store(message, true, &info);
        Require(std::memchr(info.name, 0, sizeof info.name) != nullptr);
    }
    return 0;
}
