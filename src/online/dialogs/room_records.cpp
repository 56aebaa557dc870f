/*
 * Carries room data between the online screens: a table of found rooms, a request filled part by
 * part, and the room screen's state. Each request setter stores its values and marks its own bit
 * in parts, so the setters can run in any order. The table and the screen state are single static
 * objects, so all callers of a getter share one.
 */
#include "online/dialogs/room_records.h"

#include <algorithm>

int32_t NetRoomListTable::FillFromSearch(const NetRoomListEntry* found, int32_t foundCount) {
    const int32_t taken = std::clamp(foundCount, 0, kNetRoomListEntries);
    // Entries past the taken ones keep their earlier rooms, and count is left to the caller;
    // FillFromRooms stores the result there.
    for (int32_t i = 0; i < taken; ++i) entries[size_t(i)] = found[i];
    return taken;
}

void NetRoomListTable::FillFromRooms(const NetRoomListEntry* rooms, int32_t roomCount) {
    count = FillFromSearch(rooms, roomCount);
}

void NetRoomListTable::ResetEntries() {
    for (NetRoomListEntry& entry : entries) entry.Reset();
}

NetRoomListTable& NetRoomListTable_Get() {
    static NetRoomListTable table;
    return table;
}

void NetRoomEntryRequest::SetOwner(int32_t id) {
    ownerId = id;
    parts |= kNetRoomPartOwner;
}

void NetRoomEntryRequest::SetName(const char* text) {
    NetRecord_SetText(name, text);
    parts |= kNetRoomPartName;
}

void NetRoomEntryRequest::SetPlayer(const NetPlayerRef& ref, const NetSixValues& six, int32_t wordValue,
                                    int32_t value, const NetMemberSlotParam& slotParam,
                                    const NetPlayerNameRef& nameRef) {
    player = ref;
    choices = six;
    playerWord = wordValue;
    playerValue = value;
    param = slotParam;
    playerName = nameRef;
    parts |= kNetRoomPartPlayer;
}

void NetRoomEntryRequest::SetWords(const int32_t (&four)[4]) {
    std::copy(std::begin(four), std::end(four), words);
    parts |= kNetRoomPartWords;
}

void NetRoomEntryRequest::SetSettings(const std::array<int32_t, kNetRoomRequestWords>& fifteen) {
    settings = fifteen;
    parts |= kNetRoomPartSettings;
}

int32_t NetRoomScreenState::CopyMembersOut(NetRoomScreenMember* out) const {
    // A count of 12 copies 9 and a negative one copies none, so out needs room for at most nine
    // members.
    const int32_t copied = std::clamp(count, 0, kNetRecordMembers);
    std::copy_n(members.begin(), copied, out);
    return copied;
}

NetRoomScreenState& NetRoomScreenState_Get() {
    static NetRoomScreenState state;
    return state;
}
