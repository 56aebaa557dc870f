// The room members' chat stamps on their way to the room's log: each
// member slot keeps a ring of 64 entries (a stamp's category and item as
// message 101 brought them), and hands them to the log in order, only once
// that member's profile is filled, with its profile byte beside them.
// Entries of a member whose profile never fills stay queued; a full ring
// drops what comes. Game thread only, under the lobby's lock.
#pragma once
#include <array>
#include <cstdint>

#include "net/rooms/room_profile.h"
#include "online/rooms/room_log.h"
#include "online/rooms/room_upkeep.h"

constexpr int32_t kChatQueueEntries = 64;
// A member's stamp: its category and item.
constexpr uint16_t kMsgStamp = 101;

// The room log of the room screens, which shows the stamps and the room's
// lines: it names a stamp's picture from its own tables (a pair it does not
// know shows its fallback text, without sound) and keeps the last 64 system
// lines.
class NetRoomChatLog {
public:
    virtual ~NetRoomChatLog() = default;
    virtual void AddMemberEntry(uint16_t slot, int32_t category, int32_t item, uint8_t memberValue) = 0;
    virtual void AddLine(const NetRoomLogLine& line) = 0;
};

enum NetChatQueueState : int32_t { kChatIdle = 0, kChatWaitEntry = 1, kChatWaitMember = 2, kChatDeliver = 3 };

struct NetChatEntry {
    uint8_t used = 0;
    int32_t category = 0;
    int32_t item = 0;
};

struct NetChatSlotQueue {
    int32_t state = kChatIdle;
    uint16_t slot = 0xFFFF;
    int32_t writeIndex = 0;
    int32_t readIndex = 0;
    uint8_t memberValue = 0;
    std::array<NetChatEntry, kChatQueueEntries> entries{};
};

class NetMemberChatQueue {
public:
    // Every slot idle and empty.
    void Clear();
    // Every slot empty and waiting for entries of its own member.
    void ResetAll();
    // A stamp of member slot (0-8; any other is ignored); false when the
    // slot's ring is full and the entry was dropped.
    bool Push(int32_t slot, int32_t category, int32_t item);
    // One step of every slot: an entry waits for its member's profile, then
    // goes to the log (or, without a log, is used up).
    void Step(const NetRoomProfiles& profiles, NetRoomChatLog* log);
    const NetChatSlotQueue& Slot(int32_t slot) const { return slots_[size_t(slot)]; }

private:
    std::array<NetChatSlotQueue, kNetRoomMembers> slots_{};
};

// The room screens' log, while they show one (null: none).
void NetRoomChatLog_Set(NetRoomChatLog* log);
NetRoomChatLog* NetRoomChatLog_Current();
