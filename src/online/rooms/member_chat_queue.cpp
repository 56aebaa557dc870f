/*
 * Buffers each member's stamps in a fixed ring and feeds them to a log one at a time. Step moves a
 * slot by one state per call, so a waiting entry takes three calls to be delivered. ResetAll must
 * come first, because Step ignores slots in kChatIdle.
 */
#include "online/rooms/member_chat_queue.h"

namespace {

NetRoomChatLog* g_chatLog = nullptr;

// Wraps at the end of the ring: 63 is followed by 0.
int32_t NextIndex(int32_t index) { return (index + 1) % kChatQueueEntries; }

}  // namespace

void NetRoomChatLog_Set(NetRoomChatLog* log) { g_chatLog = log; }
NetRoomChatLog* NetRoomChatLog_Current() { return g_chatLog; }

void NetMemberChatQueue::Clear() { slots_.fill(NetChatSlotQueue()); }

void NetMemberChatQueue::ResetAll() {
    Clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].state = kChatWaitEntry;
        slots_[i].slot = uint16_t(i);
    }
}

bool NetMemberChatQueue::Push(int32_t slot, int32_t category, int32_t item) {
    if (slot < 0 || slot >= kNetRoomMembers) return false;
    NetChatSlotQueue& queue = slots_[size_t(slot)];
    NetChatEntry& entry = queue.entries[size_t(queue.writeIndex)];
    // A used entry at the write position means the reader has not freed it yet, so the ring is
    // full.
    if (entry.used) return false;
    entry = NetChatEntry{1, category, item};
    queue.writeIndex = NextIndex(queue.writeIndex);
    return true;
}

void NetMemberChatQueue::Step(const NetRoomProfiles& profiles, NetRoomChatLog* log) {
    for (NetChatSlotQueue& queue : slots_) {
        switch (queue.state) {
            case kChatWaitEntry:
                if (queue.entries[size_t(queue.readIndex)].used) queue.state = kChatWaitMember;
                break;
            case kChatWaitMember:
                if (queue.slot < kNetRoomMembers && profiles[queue.slot].state == kProfileFilled) {
                    queue.memberValue = profiles[queue.slot].profileByte;
                    queue.state = kChatDeliver;
                }
                break;
            case kChatDeliver: {
                NetChatEntry& entry = queue.entries[size_t(queue.readIndex)];
                if (log) log->AddMemberEntry(queue.slot, entry.category, entry.item, queue.memberValue);
                // Emptying the entry frees its place for Push, with or without a log.
                entry = NetChatEntry();
                queue.readIndex = NextIndex(queue.readIndex);
                queue.state = kChatWaitEntry;
                break;
            }
            default: break;
        }
    }
}
