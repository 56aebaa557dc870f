#include "online/screens/search/room_search_row.h"

#include <cstring>

namespace {

// The record's rule values from the setting's words, in the order of the
// record (value 11 is kept but never shown). The words are the room
// creation's (online/rooms/room_setting_build.h): rule1 its row 4, rule7
// the rounds, rule3 and memberLimit the range, rule11 the play order, rule8
// row 9, rule9 the training, rule10 row 15, rule12 row 11, rule14 the music,
// rule13 the stage code and rule15 the spectators code (the watch rule);
// each value's default is the word's in a room made with the menu's defaults.
std::array<int32_t, kNetRoomConditionValues> Conditions(const NetRoomSetting& s) {
    return {s.rule1,  s.rule7,  s.rule3,  s.memberLimit, s.rule11, s.rule8,  s.rule9,
            s.rule10, s.rule12, s.rule14, s.rule13,      s.rule16, s.rule17, s.rule15};
}

void CopyName(char (&out)[kNetRoomTextBytes], const char* text, size_t room) {
    size_t n = 0;
    while (n < room && n + 1 < sizeof out && text[n]) ++n;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

void NetRoomSearchRow_FromSetting(NetRoomSearchRow& row, int32_t index, const NetRoomSetting& setting) {
    row.Clear();
    row.resultIndex = index;
    CopyName(row.name, setting.name, sizeof setting.name);
    if (setting.owner.valid) {
        row.owner.present = true;
        row.owner.platformKind = setting.owner.platform <= uint32_t(INT32_MAX) ? int32_t(setting.owner.platform) : -1;
        row.owner.platformType = 0;
        row.owner.idRef.present = true;
        row.owner.idRef.accountId = setting.owner.account_id;
    }
    for (int32_t slot = 0; slot < kRoomSlots; ++slot) {
        const int32_t chara = setting.slotIds[size_t(slot)];
        if (chara < 0) continue;
        row.memberCharas[size_t(slot)] = chara;
        row.memberColours[size_t(slot)] = setting.slots[size_t(slot)];
        ++row.members;
    }
    row.ownerChara = row.memberCharas[0];
    row.ownerColours = row.memberColours[0];
    row.capacity = NetRoomSetting_MemberCount(setting);
    row.full = row.members >= row.capacity ? 1 : 0;
    row.created = NetRoomStamp_FromSeconds(setting.roomId);
    row.conditions = Conditions(setting);
}

NetRoomRowValues NetRoomSearchRow_Values(const NetRoomSearchRow& row) {
    NetRoomRowValues values;
    values.status = row.status;
    values.pingMs = row.pingMs;
    values.disabled = !row.Choosable();
    values.ownerChara = row.ownerChara;
    values.ownerColours = row.ownerColours;
    values.owner = row.owner;
    values.name = row.name;
    values.members = row.members;
    values.capacity = row.capacity;
    return values;
}

void NetRoomSearchRow_FillInfo(const NetRoomSearchRow& row, NetRoomInfoRecord& record) {
    record.parts = 0;
    CopyName(record.name, row.name, sizeof row.name);
    record.parts |= kNetRoomInfoName;
    record.owner = row.owner;
    record.parts |= kNetRoomInfoOwner;
    record.ownerChara = row.ownerChara;
    record.ownerColours.Assign(row.ownerColours);
    record.created = row.created;
    record.parts |= kNetRoomInfoTime;
    record.parts |= kNetRoomInfoStatus;
    record.conditions = row.conditions;
    record.parts |= kNetRoomInfoConditions;
}
