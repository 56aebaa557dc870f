/*
 * Holds the room's setting and info, turns them into bytes and back, and builds the conditions of
 * lobby searches. A setting travels as a flags word followed by Base64 text parts for the rules
 * and the name; the info travels as plain big-endian fields. Both decoders check the input before
 * they change the record, so a failed decode leaves it as it was. Small mapping functions turn
 * rule values into the indexes and keys that the search conditions compare.
 */
#include "net/rooms/room_setting.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "files/base64.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "net/net_record_codec.h"
#include "services/net_user_cache.h"

NetRoomSetting g_NetRoomSetting;
// NetRoomInfo_Encode always writes this record, while NetRoomInfo::Decode fills whichever record
// it is called on.
NetRoomInfo g_NetRoomInfo;
NetLobbyMatchValues g_NetLobbyMatchValues;
NetPlayerMatchSearch g_NetPlayerMatchSearch;

namespace {

// The last byte of a text buffer is kept for the closing zero.
constexpr size_t kRoomTextChars = kRoomNameBytes - 1;

// The buffer is cleared before the copy, so text must not point into out. Null gives an empty text
// and a long one is cut.
void CopyText(char (&out)[kRoomNameBytes], const char* text) {
    std::memset(out, 0, sizeof out);
    if (text) std::memcpy(out, text, strnlen(text, kRoomTextChars));
}

// The rule words in the order the rules part carries them as u16.
template <typename Setting>
auto RuleWords(Setting& s) {
    // The template serves the writer with const words and the reader with writable ones. slotWord
    // is missing after rule5 because the rules part carries it near its end; rule15 to rule18
    // follow separately, three of them as bytes.
    return std::array{&s.rule0, &s.rule1, &s.rule2, &s.rule3, &s.memberLimit, &s.rule5, &s.rule7,
                      &s.rule8, &s.rule9, &s.rule10, &s.rule11, &s.rule12, &s.rule13, &s.rule14};
}

// The rule words in field order, as Set takes them.
std::array<int32_t*, kRoomRuleWords> RuleWordsInFieldOrder(NetRoomSetting& s) {
    // Index 6 is slotWord. The array must list exactly kRoomRuleWords pointers: with fewer, the
    // rest would be null and Set would write through them.
    return std::array<int32_t*, kRoomRuleWords>{&s.rule0,  &s.rule1,  &s.rule2,  &s.rule3,  &s.memberLimit,
                                                &s.rule5,  &s.slotWord, &s.rule7, &s.rule8, &s.rule9,
                                                &s.rule10, &s.rule11, &s.rule12, &s.rule13, &s.rule14,
                                                &s.rule15, &s.rule16, &s.rule17, &s.rule18};
}

// ReadRules takes the same fields in the same order, and decoding accepts only kRoomRulesBytes
// bytes, so a new field must be added in both functions and in that constant.
std::vector<uint8_t> RulesBytes(const NetRoomSetting& s) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (const int32_t* word : RuleWords(s)) w.BeU16(uint16_t(*word));
    w.U8(uint8_t(s.rule15));
    w.U8(uint8_t(s.rule16));
    w.U8(uint8_t(s.rule17));
    w.BeU16(uint16_t(s.rule18));
    w.U8(s.flag ? 1 : 0);
    w.U8(uint8_t(s.option1));
    w.U8(uint8_t(s.option2));
    // Only the account id is sent; the owner's platform is not.
    w.BeU64(s.owner.account_id);
    for (int32_t i = 0; i < kRoomSlots; ++i) {
        w.BeU16(uint16_t(s.slotIds[size_t(i)]));
        const NetMemberSlotParam& slot = s.slots[size_t(i)];
        w.BeU16(uint16_t(slot.kind));
        for (int32_t value : slot.values) w.BeU16(uint16_t(value));
    }
    w.BeU16(uint16_t(s.roomKind));
    w.BeU16(uint16_t(s.slotWord));
    w.BeU16(s.connectionType);
    w.BeU64(s.roomId);
    return bytes;
}

// Words and bytes are read as signed, which brings back small negative values: -1 is written as
// 65535 and read as -1. A word of 40000 would come back as -25536, and a byte of 200 as -56.
int32_t Word(ByteReader& r) { return r.BeI16(); }
int32_t Byte(ByteReader& r) { return int8_t(r.U8()); }

// bytes must hold kRoomRulesBytes bytes. The reader is not asked whether it failed, because
// DecodeParts has already checked the size.
void ReadRules(NetRoomSetting& s, const uint8_t* bytes) {
    ByteReader r(bytes, kRoomRulesBytes);
    for (int32_t* word : RuleWords(s)) *word = Word(r);
    s.rule15 = Byte(r);
    s.rule16 = Byte(r);
    s.rule17 = Byte(r);
    s.rule18 = Word(r);
    s.flag = r.U8() ? 1 : 0;
    s.option1 = Byte(r);
    s.option2 = Byte(r);
    const uint64_t owner = r.BeU64();
    s.ownerCopy = owner;
    // The platform is taken from the record being replaced, so it survives the decode.
    s.owner = NpAccountIdRecord_FromId(owner, s.owner.platform);
    for (int32_t i = 0; i < kRoomSlots; ++i) {
        s.slotIds[size_t(i)] = r.BeI16();
        NetMemberSlotParam& slot = s.slots[size_t(i)];
        // Not on the wire: every slot read from a rules part counts as set.
        slot.set = 1;
        slot.kind = Word(r);
        for (int32_t& value : slot.values) value = Word(r);
    }
    s.roomKind = Word(r);
    s.slotWord = Word(r);
    s.connectionType = r.BeU16();
    s.roomId = r.BeU64();
}

std::string ToBase64(const uint8_t* data, size_t size) {
    // One byte more than the encoded length is reserved, and the resize below trims the text to
    // what the encoder reports.
    std::string text(Base64_EncodedLength(size) + 1, '\0');
    size_t length = 0;
    Base64_Encode(data, size, text.data(), text.size(), &length);
    text.resize(length);
    return text;
}

// The bytes a peer's Base64 text stands for, when they are exactly size:
// only alphabet characters, then at most two '=', and a length that whole
// characters give.
bool FromBase64(const std::string& text, size_t size, std::vector<uint8_t>* out) {
    // end becomes the length without padding. The '=' characters are optional, so unpadded text is
    // taken too.
    size_t end = text.size();
    while (end > 0 && text.size() - end < 2 && text[end - 1] == '=') --end;
    const bool alphabet = std::all_of(text.begin(), text.begin() + ptrdiff_t(end), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    });
    // One character left over holds 6 bits, less than a byte, so no whole byte count gives that
    // length. For 8 bytes the text needs 11 characters: 11 * 3 / 4 is 8.
    if (!alphabet || end % 4 == 1 || end * 3 / 4 != size) return false;
    // Room for whole groups of three bytes and one more: 11 characters reserve 10 bytes, and the
    // resize then cuts them to 8.
    out->assign((end + 3) / 4 * 3 + 1, 0);
    Base64_Decode(text.substr(0, end).c_str(), out->data(), out->size());
    out->resize(size);
    return true;
}

void WritePart(ByteWriter& w, const std::string& text) {
    // The length counts the text alone; the zero byte that evens out an odd part is left out, and
    // ReadPart skips it by the same parity test.
    w.BeU16(uint16_t(text.size()));
    w.Bytes(text.data(), text.size());
    if (text.size() % 2) w.U8(0);
}

bool ReadPart(ByteReader& r, std::string* text) {
    const uint16_t length = r.BeU16();
    const uint8_t* bytes = r.Bytes(length);
    // A null pointer is an error only when bytes were asked for; a part of length 0 reads as an
    // empty text.
    if (!bytes && length) return false;
    text->assign(reinterpret_cast<const char*>(bytes), length);
    if (length % 2) r.Skip(1);
    return !r.Failed();
}

}  // namespace

// connectionType and ownerCopy are not among the arguments and keep their old values.
void NetRoomSetting::Set(const NetRoomRuleWords& rules, const char* roomName, const NpAccountIdRecord& roomOwner,
                         const char* roomComment, bool roomFlag, int32_t roomOption1, int32_t roomOption2,
                         const std::array<int16_t, kRoomSlots>& roomSlotIds,
                         const std::array<NetMemberSlotParam, kRoomSlots>& roomSlots, int32_t kind, uint64_t id) {
    const auto words = RuleWordsInFieldOrder(*this);
    for (size_t i = 0; i < kRoomRuleWords; ++i) *words[i] = rules[i];
    NpMemberRecord self;
    // The local user is looked up only when no room name is given, since its online id is then the
    // name.
    if (!roomName || !*roomName) NetLocalUser_Fill(&self);
    SetName(roomName, self.onlineId);
    owner = roomOwner;
    SetComment(roomComment);
    flag = roomFlag ? 1 : 0;
    option1 = roomOption1;
    option2 = roomOption2;
    slotIds = roomSlotIds;
    slots = roomSlots;
    roomKind = kind;
    roomId = id;
}

void NetRoomSetting::SetName(const char* text, const char* persona) {
    // As CopyText clears first, passing the setting's own name here would blank it.
    CopyText(name, text && *text ? text : persona);
}

void NetRoomSetting::SetComment(const char* text) { CopyText(comment, text); }

void NetRoomSetting::CopyFrom(const NetRoomSetting& other, const char* replacement) {
    *this = other;
    // Null keeps the comment copied from other; an empty text clears it.
    if (replacement) SetComment(replacement);
}

// A null pointer skips that part. The comment is in neither part, so it does not travel.
void NetRoomSetting::EncodeParts(std::string* rules, std::string* nameText) const {
    if (rules) {
        const std::vector<uint8_t> bytes = RulesBytes(*this);
        *rules = ToBase64(bytes.data(), bytes.size());
    }
    // The whole buffer is encoded, not just the text, because the decoder expects exactly
    // kRoomNameBytes bytes.
    if (nameText) *nameText = ToBase64(reinterpret_cast<const uint8_t*>(name), kRoomNameBytes);
}

bool NetRoomSetting::DecodeParts(const std::string* rules, const std::string* nameText) {
    std::vector<uint8_t> rulesBytes, nameBytes;
    // Both texts are decoded before either is applied, so a bad name does not leave new rules
    // beside the old name.
    if ((rules && !FromBase64(*rules, kRoomRulesBytes, &rulesBytes)) ||
        (nameText && !FromBase64(*nameText, kRoomNameBytes, &nameBytes)))
        return false;
    if (rules) ReadRules(*this, rulesBytes.data());
    if (nameText) {
        std::memcpy(name, nameBytes.data(), kRoomNameBytes);
        // A peer's name may fill the buffer without a zero.
        name[kRoomNameBytes - 1] = 0;
    }
    return true;
}

size_t NetRoomSetting::Encode(uint16_t flags, std::vector<uint8_t>* out) const {
    const bool rules = flags & kRoomSettingRules, withName = flags & kRoomSettingName;
    // With neither part asked for, nothing is appended, not even the flags word.
    if (!rules && !withName) return 0;
    std::string rulesText, nameText;
    EncodeParts(rules ? &rulesText : nullptr, withName ? &nameText : nullptr);
    const size_t start = out->size();
    ByteWriter w(*out);
    w.BeU16(flags);
    if (rules) WritePart(w, rulesText);
    if (withName) WritePart(w, nameText);
    return out->size() - start;
}

// The rules part comes before the name, as Encode writes them. Flags with neither bit succeed and
// change nothing, and consumed is written only on success.
bool NetRoomSetting::Decode(const uint8_t* data, size_t size, size_t* consumed) {
    ByteReader r(data, size);
    const uint16_t flags = r.BeU16();
    std::string rulesText, nameText;
    const bool rules = flags & kRoomSettingRules, withName = flags & kRoomSettingName;
    if (r.Failed() || (rules && !ReadPart(r, &rulesText)) || (withName && !ReadPart(r, &nameText))) return false;
    if (!DecodeParts(rules ? &rulesText : nullptr, withName ? &nameText : nullptr)) return false;
    if (consumed) *consumed = size - r.Remaining();
    return true;
}

bool NetRoomInfo::Decode(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    // Fields go into a local record that replaces this one only when the whole read succeeded, so
    // short data changes nothing.
    NetRoomInfo info;
    info.lobbyWord0 = r.BeU32();
    info.lobbyWord1 = r.BeI16();
    info.connectionLimit = r.BeI16();
    info.lobbyFlag = r.BeU16() ? 1 : 0;
    info.lobbyFlag2 = r.BeU16() ? 1 : 0;
    info.lobbyWord2 = r.BeI16();
    info.requireEqualSync = r.BeU16() ? 1 : 0;
    info.avoidPreviousOpponent = r.BeU16() ? 1 : 0;
    info.lobbyWord3 = r.BeI16();
    info.lobbyWord4 = r.BeI16();
    info.previousOpponent = r.BeU64();
    info.textWord = r.BeI16();
    r.Copy(info.text, sizeof info.text);
    info.text[sizeof info.text - 1] = 0;
    info.lobbyWord5 = r.BeU32();
    NetColourChoice_Read(r, info.slot);
    info.lobbyWord6 = r.BeI16();
    info.connectionType = r.BeU16();
    info.lobbyWord7 = r.BeI16();
    info.owner = r.BeU64();
    if (r.Failed()) return false;
    *this = info;
    return true;
}

size_t NetRoomInfo_Encode(std::vector<uint8_t>* out) {
    const NetRoomInfo& info = g_NetRoomInfo;
    const size_t start = out->size();
    ByteWriter w(*out);
    w.BeU32(info.lobbyWord0);
    w.BeU16(uint16_t(info.lobbyWord1));
    w.BeU16(uint16_t(info.connectionLimit));
    w.BeU16(info.lobbyFlag ? 1 : 0);
    w.BeU16(info.lobbyFlag2 ? 1 : 0);
    w.BeU16(uint16_t(info.lobbyWord2));
    w.BeU16(info.requireEqualSync ? 1 : 0);
    w.BeU16(info.avoidPreviousOpponent ? 1 : 0);
    w.BeU16(uint16_t(info.lobbyWord3));
    w.BeU16(uint16_t(info.lobbyWord4));
    w.BeU64(info.previousOpponent);
    // This is the place of textWord, which is sent as 0 whatever the record holds.
    w.BeU16(0);
    w.Text(info.text, sizeof info.text);
    w.BeU32(info.lobbyWord5);
    NetColourChoice_Write(w, info.slot);
    w.BeU16(uint16_t(info.lobbyWord6));
    w.BeU16(info.connectionType);
    w.BeU16(uint16_t(info.lobbyWord7));
    w.BeU64(info.owner);
    return out->size() - start;
}

void NetRoomEntry::Set(int32_t entryKind, const int32_t entryWords[3], int32_t ruleA, int32_t ruleB,
                       const int32_t entryMore[6], const char* text, const char* partA, const char* partB, char last) {
    kind = entryKind;
    std::copy(entryWords, entryWords + 3, words);
    ruleIndex[0] = NetRoomRule_ToIndex(ruleA);
    ruleIndex[1] = NetRoomRule_ToIndex(ruleB);
    std::copy(entryMore, entryMore + 6, more);
    // Kind 0 uses text alone and ignores the parts.
    if (kind == 0) {
        name = text ? text : "";
        return;
    }
    // The parts may be 16 characters long without a closing zero, hence strnlen. Parts AB and CD
    // with last '*' give ABCD*.
    name.assign(partA ? partA : "", partA ? strnlen(partA, 16) : 0);
    name.append(partB ? partB : "", partB ? strnlen(partB, 16) : 0);
    if (last) name.push_back(last);
}

// Repeated calls step from 9 to 10, then to INT_MAX, then to 0. Other values outside 1 to 10 give
// 0 as well.
int32_t NetRoomRule_NextValue(int32_t value) {
    if (value >= 1 && value <= 9) return value + 1;
    return value == 10 ? INT_MAX : 0;
}

int32_t NetRoomRule_ToIndex(int32_t value) { return value >= 1 && value <= 9 ? value : 0; }

int32_t NetRoomTime_ToFrames(int32_t value) {
    // Value 0 gives -1, which differs from the 0 returned for a value outside the table. The range
    // test must grow with the table.
    static constexpr int32_t kFrames[] = {-1, 600, 900, 1800, 2700, 3600, 5400, 7200, 10800};
    return value >= 0 && value <= 8 ? kFrames[value] : 0;
}

int32_t NetRoomMode_ToClass(int32_t mode) {
    if (mode == 2) return 1;
    return mode >= 3 && mode <= 5 ? 2 : 3;
}

int32_t NetBandwidth_ToClass(double bytes_per_second) {
    // The limits are 25 and 10 times 1024 * 1024 bytes a second, and a speed exactly at a limit
    // gets the higher class.
    if (bytes_per_second >= 26214400.0) return 3;
    return bytes_per_second >= 10485760.0 ? 2 : 1;
}

// With m 1 and k 2 the key is 71, or 111 for beta. Keys stay distinct while m is 0 to 9 and k is 0
// to 3, since beta adds as much as four steps of k.
int32_t NetLobby_VersionKey(int32_t m, int32_t k, bool beta) { return 50 + m + 10 * k + (beta ? 40 : 0); }

void NetLobbyMatchValues::Set(int32_t searchValue, int32_t lowValue, int32_t highValue) {
    search = searchValue;
    // The range is widened to include the search value: search 5 with 7 to 9 becomes 5 to 9.
    low = std::min(searchValue, lowValue);
    high = std::max(searchValue, highValue);
}

void NetLobby_ResetMatchValues() { g_NetLobbyMatchValues = NetLobbyMatchValues(); }

namespace {

LobbyCondition Int(LobbyCondOp op, int32_t number, int64_t value) { return {op, number, kLobbyInt, value, {}}; }
LobbyCondition Str(LobbyCondOp op, int32_t number, std::string text) {
    return {op, number, kLobbyString, 0, std::move(text)};
}

}  // namespace

std::vector<LobbyCondition> NetLobby_MatchmakingConditions(bool ranked, int32_t k, bool beta,
                                                           const NetLobbyMatchValues& values) {
    // m is 1 or 4 here and 2 or 3 in NetLobby_PlayerMatchConditions, so for the same k and beta
    // the searches have different keys.
    std::vector<LobbyCondition> out{Int(kLobbyEqual, 7, NetLobby_VersionKey(ranked ? 1 : 4, k, beta))};
    if (values.matchSet) out.push_back(Int(kLobbyEqual, 8, values.match));
    // A range of one value needs a single equality instead of two bounds.
    if (values.low == values.high) {
        out.push_back(Int(kLobbyEqual, 9, values.low));
    } else {
        out.push_back(Int(kLobbyGreaterOrEqual, 9, values.low));
        out.push_back(Int(kLobbyLessOrEqual, 9, values.high));
    }
    // The match works both ways: the found entry's own bounds, numbers 10 and 11, must also
    // enclose our value. Search 5 fits bounds 3 and 8 but not 6 and 8.
    out.push_back(Int(kLobbyLessOrEqual, 10, values.search));
    out.push_back(Int(kLobbyGreaterOrEqual, 11, values.search));
    if (values.exclude) {
        // The largest 64-bit number has 20 digits, plus the closing zero.
        char text[21];
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(values.excluded));
        out.push_back(Str(kLobbyNotEqual, 27, text));
    }
    return out;
}

std::vector<LobbyCondition> NetLobby_PlayerMatchConditions(const NetPlayerMatchSearch& search, bool beta) {
    // Rule values above 9 stand for the widest rule, index 1.
    auto index = [](int32_t value) { return value > 9 ? 1 : NetRoomRule_ToIndex(value); };
    const int32_t m = search.mode == 2 ? 3 : 2;
    // Numbers 9 and 10 enclose the member value here, so an entry with 2 and 6 fits member 4.
    std::vector<LobbyCondition> out{
        Int(kLobbyEqual, 7, NetLobby_VersionKey(m, search.versionK, beta)),
        Int(kLobbyLessOrEqual, 11, index(search.ruleHigh)),
        Int(kLobbyGreaterOrEqual, 11, index(search.ruleLow)),
        Int(kLobbyLessOrEqual, 9, search.member),
        Int(kLobbyGreaterOrEqual, 10, search.member),
    };
    // A ruleWord of 1 to 4 is an upper limit, so 3 finds entries up to 3. Any other value is a
    // lower one: 0 finds 0 and above.
    const bool limited = search.ruleWord >= 1 && search.ruleWord <= 4;
    out.push_back(Int(limited ? kLobbyLessOrEqual : kLobbyGreaterOrEqual, 12, search.ruleWord));
    // Rounds outside 1 to 3 add no condition, so entries with any number of rounds fit.
    if (search.rounds >= 1 && search.rounds <= 3) out.push_back(Int(kLobbyEqual, 8, search.rounds));
    return out;
}

std::vector<LobbyCondition> NetLobby_NameConditions(const NetPlayerMatchSearch& search) {
    // The length is bounded by the buffer, so a name that fills it needs no closing zero.
    return {Str(kLobbyEqual, 27, std::string(search.name, strnlen(search.name, sizeof search.name)))};
}
