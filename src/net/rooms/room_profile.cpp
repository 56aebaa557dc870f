/*
 * Carries a room member's profile between the player's online record, the room messages and the
 * two sides of a battle. The local values come in from the online record, travel as kind 11 to the
 * host and as kind 12 or the kind 8 summary to guests, and are stored into the receiver's
 * NetRoomMemberInfo. For a battle, filled profiles become the side records in g_NetOnlineSide.
 * Writers and readers share one field order and no field names, so both must change together.
 */
#include "net/rooms/room_profile.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "net/net_profile.h"
#include "net/net_rank.h"

namespace {

constexpr uint64_t kRatioFloor = 20;
constexpr uint64_t kRatioCountsFrom = 100;
constexpr size_t kPartsBytes = kRoomPartsWords * 4;
// One slot's block in kind 8: 10 bytes of tallies, 9 for level, A and B, 6 for kind word, ratio
// flag and C, 9 for the account and its zero byte, 8 of card words, and 11 for table value,
// streak, profile byte and last word.
constexpr size_t kSummaryBytes = 53;

std::vector<uint8_t> PartBytesText(const NetRoomMemberInfo& info) {
    return {info.partBytes[0], info.partBytes[1], info.partBytes[2], 0};
}

// Padded with zeros to the field's full width, since the layout takes a fixed size. A name that
// fills the field goes out without a closing zero.
std::vector<uint8_t> NameField(const NetRoomMemberInfo& info) {
    std::vector<uint8_t> field(kNetNameBytes, 0);
    std::memcpy(field.data(), info.name, std::min<size_t>(std::strlen(info.name), kNetNameBytes));
    return field;
}

void PushParts(const NetRoomMemberInfo& info, std::vector<uint64_t>& values) {
    // Going through uint32_t keeps a negative value 32 bits wide: -1 is pushed as 4294967295.
    // Sign-extended to 64 bits, it would be too wide for a u32 field and the builder would refuse
    // the message.
    for (int32_t word : info.partsBlock) values.push_back(uint32_t(word));
}

// Reads values in order.
struct ValueCursor {
    const std::vector<uint64_t>& values;
    size_t at = 0;
    // Past the end it gives 0, so a short value list fills the remaining fields with zeros instead
    // of reading beyond the vector.
    uint64_t Next() { return at < values.size() ? values[at++] : 0; }
};

}  // namespace

// With second below 100, first must reach 20: 19 of 50 gives 0, 20 of 99 gives 1. From 100 on the
// limit is twice the whole tens of second, so it moves in steps: 38 for 199, 40 for 200.
uint16_t NetRoomProfile_RatioFlag(uint64_t first, uint64_t second) {
    if (first == 0) return 0;
    if (second < kRatioCountsFrom) return first >= kRatioFloor ? 1 : 0;
    return first >= 2 * (second / 10) ? 1 : 0;
}

// Level, values A, B and C, the table value, the profile byte and the last word are not set here
// either and keep what the record held.
void NetRoomProfile_FillOwn(const NetOnlineData& local, NetRoomMemberInfo* info) {
    const NetProfile& profile = local.profile;
    info->kindWord = kOwnKindWord;
    info->ratioFlag = NetRoomProfile_RatioFlag(local.disconnects, local.matches);
    info->accountId = profile.accountId;
    for (int32_t i = 0; i < 4; ++i) info->cardWords[i] = uint16_t(profile.cardWords[i]);
    for (int32_t i = 0; i < kNetDisplaySlots; ++i) {
        info->partBytes[i] = profile.slotKinds[i];
        for (int32_t j = 0; j < 3; ++j) info->partsBlock[i * 3 + j] = int32_t(profile.slotValues[i][j]);
    }
    std::memset(info->name, 0, sizeof info->name);
    std::memcpy(info->name, profile.name, strnlen(profile.name, kNetNameBytes));
}

void NetRoomProfile_BattleSide(const NetRoomMemberInfo& info, const char* name, NetOnlineData& side) {
    // The reset comes first, so name must not point into side: it would be cleared before it is
    // copied.
    side.Reset();
    if (name && name[0]) NetProfile_SetName(side, name);
    // An unfilled profile leaves a side that has only its name.
    if (info.state != kProfileFilled) return;
    NetProfile_SetAccountId(side, info.accountId);
    // A rank no writer sends (a level, step or gauge out of range) stays
    // clear, as it would be refused in an exchanged record.
    const int32_t points = int32_t(info.valueA), step = int32_t(info.valueB);
    // Value A travels unsigned but holds signed points, so 4294967295 is tested as -1. Level,
    // points and step are stored together or not at all.
    if (NetRank_GradeIndex(info.levelByte, step) >= 0 && points >= -kNetRankGaugeTop && points <= kNetRankGaugeTop) {
        side.stats.rankLevel = info.levelByte;
        side.stats.rankPoints = points;
        side.stats.rankStep = step;
    }
    for (int32_t i = 0; i < kNetCardWords; ++i) NetProfile_SetCardWord(side, i, info.cardWords[i]);
    for (int32_t i = 0; i < kNetDisplaySlots; ++i) {
        // The card rows are held twice in a side, in the profile and in the statistics header, and
        // both copies are set alike.
        side.profile.slotKinds[i] = side.stats.header.slotKinds[i] = info.partBytes[i];
        for (int32_t j = 0; j < 3; ++j)
            side.profile.slotValues[i][j] = side.stats.header.slotValues[i][j] = uint32_t(info.partsBlock[i * 3 + j]);
    }
}

void NetRoomProfile_BuildBattleSides(const NetRoomMemberInfo (&profiles)[2], bool watching,
                                     const std::string (&watchedNames)[2], NetOnlineData (&exchanged)[2]) {
    for (int32_t side = 0; side < 2; ++side) {
        NetOnlineData& record = g_NetOnlineSide[side];
        std::string name = watchedNames[side];
        // A player's exchanged record and its name must be copied out before
        // NetRoomProfile_BattleSide resets that same record. A watcher leaves exchanged untouched.
        if (!watching) {
            exchanged[side] = record;
            name.assign(record.profile.name, strnlen(record.profile.name, sizeof record.profile.name));
        }
        NetRoomProfile_BattleSide(profiles[side], name.c_str(), record);
    }
}

// Fields of kind 11: slot, asked slot, level, A, B, kind word, ratio flag, C,
// account, four card words, part bytes, nine parts values, name, table
// value, profile byte, last word.
RoomMessage NetRoomProfile_OwnMessage(const NetRoomMemberInfo& info, uint16_t slot, uint16_t askedSlot) {
    // The list comes to 25 values: 9 here, 4 card words, 9 parts values and 3 at the end. The
    // builder checks the count against the layout.
    RoomMessage m(11);
    m.values = {slot, askedSlot, info.levelByte, info.valueA, info.valueB, info.kindWord, info.ratioFlag, info.valueC,
                info.accountId};
    for (uint16_t word : info.cardWords) m.values.push_back(word);
    PushParts(info, m.values);
    m.values.insert(m.values.end(), {info.tableValue, info.profileByte, info.lastWord});
    m.bytes = {PartBytesText(info), NameField(info)};
    return m;
}

// Kind 12 adds the tallies: total battles and wins, the set's battles, wins
// and losses, and the win streak.
RoomMessage NetRoomProfile_SlotMessage(const NetRoomMemberInfo& info, uint16_t slot) {
    RoomMessage m(12);
    m.values = {slot,          info.totalBattles, info.totalWins, info.setBattles, info.setWins,
                info.setLosses, info.levelByte,   info.valueA,    info.valueB,     info.kindWord,
                info.ratioFlag, info.valueC,      info.accountId};
    for (uint16_t word : info.cardWords) m.values.push_back(word);
    PushParts(info, m.values);
    m.values.insert(m.values.end(), {info.tableValue, info.winStreak, info.profileByte, info.lastWord});
    m.bytes = {PartBytesText(info), NameField(info)};
    return m;
}

void NetRoomProfile_Store(const RoomMessage& message, bool storeName, NetRoomMemberInfo* info) {
    const bool full = message.kind == 12;
    // Any other kind, or a message without both byte fields, leaves the record as it was.
    if ((message.kind != 11 && !full) || message.bytes.size() != 2) return;
    ValueCursor v{message.values};
    // The slot is skipped: the caller has already chosen the record that info points to.
    v.Next();
    if (full) {
        info->totalBattles = uint32_t(v.Next());
        info->totalWins = uint32_t(v.Next());
        info->setBattles = uint32_t(v.Next());
        info->setWins = uint32_t(v.Next());
        info->setLosses = uint32_t(v.Next());
    } else {
        v.Next();  // the slot the sender asks about
    }
    info->levelByte = uint8_t(v.Next());
    info->valueA = uint32_t(v.Next());
    info->valueB = uint32_t(v.Next());
    info->kindWord = uint16_t(v.Next());
    info->ratioFlag = uint16_t(v.Next());
    info->valueC = uint32_t(v.Next());
    info->accountId = v.Next();
    for (uint16_t& word : info->cardWords) word = uint16_t(v.Next());
    for (int32_t& word : info->partsBlock) word = int32_t(uint32_t(v.Next()));
    info->tableValue = uint32_t(v.Next());
    // Kind 11 carries neither tallies nor streak, so storing a guest's own profile keeps the ones
    // already in the record.
    if (full) info->winStreak = uint32_t(v.Next());
    info->profileByte = uint8_t(v.Next());
    info->lastWord = uint16_t(v.Next());
    // The fourth byte of the text field is its closing zero and is not kept.
    std::copy_n(message.bytes[0].begin(), 3, info->partBytes);
    if (storeName) {
        // A peer's 64-byte name need not end in a zero; this copy always does.
        const std::vector<uint8_t>& name = message.bytes[1];
        std::memset(info->name, 0, sizeof info->name);
        std::memcpy(info->name, name.data(), std::min(name.size(), sizeof info->name - 1));
    }
    info->state = kProfileFilled;
    info->changed = 1;
}

void NetRoomProfile_StoreParts(const uint8_t* bytes, size_t size, NetRoomMemberInfo* info) {
    // Only a block of exactly 36 bytes is taken; otherwise the old parts stay.
    if (size != kPartsBytes) return;
    ByteReader r(bytes, size);
    for (int32_t& word : info->partsBlock) word = r.BeI32();
}

std::vector<uint8_t> NetRoomProfile_ReadParts(const NetRoomMemberInfo& info) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    for (int32_t word : info.partsBlock) w.BeI32(word);
    return out;
}

// A slot's block: the five tallies as u16, level, A, B, the kind word's low
// byte, the ratio flag, C, the account, a zero byte, the four card words,
// the table value, the win streak, the profile byte and the last word.
RoomMessage NetRoomProfile_SummaryMessage(const NetRoomMemberInfo* infos, int32_t count) {
    std::vector<uint8_t> body;
    ByteWriter w(body);
    for (int32_t i = 0; i < count; ++i) {
        const NetRoomMemberInfo& info = infos[i];
        // Each tally is cut to its low 16 bits on the wire, so a set tally of 70000 would arrive
        // as 4464.
        for (uint32_t tally : {info.totalBattles, info.totalWins, info.setBattles, info.setWins, info.setLosses})
            w.BeU16(uint16_t(tally));
        w.U8(info.levelByte);
        w.BeU32(info.valueA);
        w.BeU32(info.valueB);
        w.U8(uint8_t(info.kindWord));
        w.U8(info.ratioFlag ? 1 : 0);
        w.BeU32(info.valueC);
        w.BeU64(info.accountId);
        w.U8(0);
        for (uint16_t word : info.cardWords) w.BeU16(word);
        w.BeU32(info.tableValue);
        w.BeU32(info.winStreak);
        w.U8(info.profileByte);
        w.BeU16(info.lastWord);
    }
    return RoomMessage(8, {}, {body});
}

// Parts, name and state are not in the summary and stay, so a summary alone does not make an empty
// record count as filled. The size must fit count exactly, 159 bytes for 3 slots, before any
// record is written.
void NetRoomProfile_StoreSummary(const RoomMessage& message, NetRoomMemberInfo* infos, int32_t count) {
    if (message.bytes.size() != 1 || message.bytes[0].size() != kSummaryBytes * size_t(count)) return;
    ByteReader r(message.bytes[0].data(), message.bytes[0].size());
    for (int32_t i = 0; i < count; ++i) {
        NetRoomMemberInfo& info = infos[i];
        for (uint32_t* tally : {&info.totalBattles, &info.totalWins, &info.setBattles, &info.setWins, &info.setLosses})
            *tally = r.BeU16();
        info.levelByte = r.U8();
        info.valueA = r.BeU32();
        info.valueB = r.BeU32();
        info.kindWord = r.U8();
        info.ratioFlag = r.U8();
        info.valueC = r.BeU32();
        info.accountId = r.BeU64();
        r.Skip(1);
        for (uint16_t& word : info.cardWords) word = r.BeU16();
        info.tableValue = r.BeU32();
        info.winStreak = r.BeU32();
        info.profileByte = r.U8();
        info.lastWord = r.BeU16();
        info.changed = 1;
    }
}
