/*
 * Keeps the online values in one global record and moves them to and from a fixed 10240-byte
 * block. Write and Read hand the same Visit templates a set of put or get functions, so the order
 * of those fields is stated once for both directions. The tag, music words, reserved run, 64-bit
 * value, F2 and group 4 are placed by Write and Read themselves and must be kept in step by hand.
 * Read fills the global directly, checks it afterwards and resets all of it on failure. The
 * accessors work on the same global and test their indexes before touching an array.
 */
#include "replay/save/net_save_block.h"

#include <algorithm>
#include <cstring>

#include "files/byte_reader.h"
#include "files/byte_writer.h"

CSaveDataNetwork g_NetSaveData;

namespace {
// Counts the two music words as well: the run starts at 1199, and 1199 + 4749 = 5948, where
// language entry 1 begins.
constexpr size_t kReservedCurrent = 4749;
// The music words stand at the start of the reserved run.
constexpr size_t kMusicWordBytes = 8;

// A group takes 160 bytes, 32 words of 4 and then 32 flags, so group 1 at 12 ends at 172.
// ReadGroup must keep the same order.
void WriteGroup(ByteWriter& out, const NetWordFlagGroup& group) {
    for (int32_t word : group.words) out.BeI32(word);
    out.Bytes(group.flags, sizeof(group.flags));
}

void ReadGroup(ByteReader& in, NetWordFlagGroup& group) {
    for (int32_t& word : group.words) word = in.BeI32();
    in.Copy(group.flags, sizeof(group.flags));
}

void WriteLanguage(ByteWriter& out, const NetLanguageEntry& entry) {
    out.Bytes(entry.textA, kNetTextBytes);
    out.Bytes(entry.textB, kNetTextBytes);
    // The flag lies between texts B and C, which makes an entry 385 bytes: entry 0 runs from 492
    // to 877.
    out.U8(entry.flag);
    out.Bytes(entry.textC, kNetTextBytes);
}

void ReadLanguage(ByteReader& in, NetLanguageEntry& entry) {
    in.Copy(entry.textA, kNetTextBytes);
    in.Copy(entry.textB, kNetTextBytes);
    entry.flag = in.U8();
    in.Copy(entry.textC, kNetTextBytes);
}

// Everything from the header word to option byte 4, written as read.
template <typename Stream, typename Word, typename Byte, typename Group, typename Language, typename Block>
void VisitHead(CSaveDataNetwork& d, Stream& io, Word word, Byte byte, Group group, Language language, Block block) {
    // The order of these calls is the file layout for reading and writing alike; adding, removing
    // or moving one shifts every later field in existing saves.
    word(io, d.headerWord);
    group(io, d.group1);
    group(io, d.group2);
    group(io, d.group3);
    language(io, d.languages[0]);
    word(io, d.wordB1);
    word(io, d.wordB2);
    block(io, d.textT, kNetTextBytes);
    byte(io, d.byte1013);
    group(io, d.group5);
    word(io, d.wordC1);
    word(io, d.wordC2);
    byte(io, d.flag1182);
    word(io, d.wordC3);
    for (int32_t& side : d.wordC45) word(io, side);
    for (uint8_t& option : d.options) byte(io, option);
}

// From language entry 1 to option byte F0.
template <typename Stream, typename Byte, typename Language>
void VisitTail(CSaveDataNetwork& d, Stream& io, Byte byte, Language language) {
    // Entry 0 already went with the head, so the loop starts at 1.
    for (int32_t n = 1; n < kNetLanguageCount; ++n) language(io, d.languages[n]);
    byte(io, d.roomCreationFlag);
}

template <typename Stream, typename Word, typename Byte>
void VisitTables(CSaveDataNetwork& d, Stream& io, Word word, Byte byte) {
    // The file holds one run of 64 pairs where memory has two sides of 32: pair 37 is side 1,
    // index 5.
    for (int32_t k = 0; k < kNetPairCount; ++k) {
        word(io, d.p[k / kNetGroupSize][k % kNetGroupSize]);
        word(io, d.q[k / kNetGroupSize][k % kNetGroupSize]);
    }
    word(io, d.wordD);
    word(io, d.wordD1);
    // R and S are single runs of 64 in memory, but D2 stands between their halves in the file,
    // hence two loops.
    for (int32_t k = 0; k < kNetPairCount / 2; ++k) {
        word(io, d.r[k]);
        word(io, d.s[k]);
    }
    word(io, d.wordD2);
    for (int32_t k = kNetPairCount / 2; k < kNetPairCount; ++k) {
        word(io, d.r[k]);
        word(io, d.s[k]);
    }
    word(io, d.wordF);
    byte(io, d.optionF1);
    byte(io, d.optionF0);
}

// The put functions take mutable references only because the Visit templates pass the record's
// fields for both directions; they change nothing.
const auto kPutWord = [](ByteWriter& out, int32_t& value) { out.BeI32(value); };
const auto kPutByte = [](ByteWriter& out, uint8_t& value) { out.U8(value); };
const auto kPutGroup = [](ByteWriter& out, NetWordFlagGroup& group) { WriteGroup(out, group); };
const auto kPutLanguage = [](ByteWriter& out, NetLanguageEntry& entry) { WriteLanguage(out, entry); };
const auto kPutBlock = [](ByteWriter& out, char* text, size_t n) { out.Bytes(text, n); };
const auto kGetWord = [](ByteReader& in, int32_t& value) { value = in.BeI32(); };
const auto kGetByte = [](ByteReader& in, uint8_t& value) { value = in.U8(); };
const auto kGetGroup = [](ByteReader& in, NetWordFlagGroup& group) { ReadGroup(in, group); };
const auto kGetLanguage = [](ByteReader& in, NetLanguageEntry& entry) { ReadLanguage(in, entry); };
const auto kGetBlock = [](ByteReader& in, char* text, size_t n) { in.Copy(text, n); };

// Must accept the same versions as the shorter run in NetSaveData_ReservedLength: the byte taken
// from the reserved run is the F2 byte, which keeps both layouts at 10240.
bool F2Present(int32_t version) { return version == 2 || version == 3 || (version >= 10 && version <= 26); }
// Version 10 has the byte but its value is not taken over, so F2 stays 0 there.
bool F2Read(int32_t version) { return version >= 11 && version <= 26; }

bool GroupValid(const NetWordFlagGroup& group, bool flags) {
    for (int32_t word : group.words)
        if (word < 0) return false;
    if (!flags) return true;
    for (uint8_t flag : group.flags)
        if (flag > 1) return false;
    return true;
}

bool BlockValid(const CSaveDataNetwork& d, uint32_t tag, int32_t zero) {
    if (tag != kNetSaveTag || zero != 0 || d.headerWord < 0) return false;
    if (!GroupValid(d.group1, true) || !GroupValid(d.group2, true) || !GroupValid(d.group3, false) ||
        !GroupValid(d.group4, true) || !GroupValid(d.group5, true))
        return false;
    // Option bytes 3 and 4 and the flags of language entries 1-8 are not checked here.
    for (uint8_t flag : {d.languages[0].flag, d.flag1182, d.options[0], d.options[1], d.roomCreationFlag, d.byte1013})
        if (flag > 1) return false;
    return d.wordB1 >= -2 && (d.wordB2 == 0 || d.wordB2 == 1);
}

NetWordFlagGroup* Group(int32_t group) {
    CSaveDataNetwork& d = g_NetSaveData;
    // Group numbers start at 1, so group 4 is groups[3]; any number outside 1-5 gives null.
    NetWordFlagGroup* groups[] = {&d.group1, &d.group2, &d.group3, &d.group4, &d.group5};
    return group >= 1 && group <= 5 ? groups[group - 1] : nullptr;
}

bool InGroup(int32_t k) { return k >= 0 && k < kNetGroupSize; }
bool OnSide(int32_t side, int32_t k) { return side >= 0 && side < kNetSides && InGroup(k); }

// The flags of group 3 are plain bytes with no flag accessors.
uint8_t* GroupFlag(int32_t group, int32_t k) {
    NetWordFlagGroup* g = group == 3 ? nullptr : Group(group);
    return g && InGroup(k) ? &g->flags[k] : nullptr;
}

void SetText(char* field, const char* source, size_t length) {
    // Clearing first removes the rest of a longer old text, so the source must not point into the
    // field. A null source just empties it, and a text of 128 bytes or more fills it with no
    // closing zero.
    std::memset(field, 0, kNetTextBytes);
    if (source) std::memcpy(field, source, std::min(length, kNetTextBytes));
}
}  // namespace

size_t NetSaveData_ReservedLength(int32_t version) {
    return version == 2 || version == 3 || (version >= 10 && version <= 26) ? kReservedCurrent : kReservedCurrent + 1;
}

size_t NetSaveData_Write(uint8_t* destination) {
    CSaveDataNetwork& d = g_NetSaveData;
    ByteWriter out(destination, kNetSaveBlockBytes);
    out.BeU32(kNetSaveTag);
    out.BeI32(0);
    VisitHead(d, out, kPutWord, kPutByte, kPutGroup, kPutLanguage, kPutBlock);
    out.BeI32(d.onlineMenuBgm);
    out.BeI32(d.onlineMenuBgmSet);
    out.Zeros(kReservedCurrent - kMusicWordBytes);
    VisitTail(d, out, kPutByte, kPutLanguage);
    out.BeU64(d.value64);
    VisitTables(d, out, kPutWord, kPutByte);
    // Written in the layout with F2, so the block reads back correctly only under a version that
    // F2Present accepts.
    out.U8(d.optionF2);
    WriteGroup(out, d.group4);
    return kNetSaveBlockBytes;
}

size_t NetSaveData_Read(int32_t version, const uint8_t* source, size_t size, bool* passed) {
    if (passed) *passed = false;
    // Too short a source is refused before any field is touched, so the defaults replace whatever
    // the record held.
    if (!source || size < kNetSaveBlockBytes) {
        NetSaveData_Reset();
        return 0;
    }
    CSaveDataNetwork& d = g_NetSaveData;
    ByteReader in(source, kNetSaveBlockBytes);
    const uint32_t tag = in.BeU32();
    const int32_t zero = in.BeI32();
    VisitHead(d, in, kGetWord, kGetByte, kGetGroup, kGetLanguage, kGetBlock);
    d.onlineMenuBgm = in.BeI32();
    d.onlineMenuBgmSet = in.BeI32() == 1 ? 1 : 0;
    in.Skip(NetSaveData_ReservedLength(version) - kMusicWordBytes);
    VisitTail(d, in, kGetByte, kGetLanguage);
    d.value64 = in.BeU64();
    VisitTables(d, in, kGetWord, kGetByte);
    // Set first because not every version supplies F2, and the record may still hold a value from
    // before this read.
    d.optionF2 = 0;
    if (F2Present(version)) {
        // The byte is consumed even when its value is dropped; otherwise group 4 would start one
        // byte early.
        const uint8_t f2 = in.U8();
        if (F2Read(version)) d.optionF2 = f2;
    }
    ReadGroup(in, d.group4);
    const bool valid = !in.Failed() && BlockValid(d, tag, zero);
    if (!valid) NetSaveData_Reset();
    if (passed) *passed = valid;
    // A block that failed its check still counts as consumed, so the caller has to look at *passed
    // to tell the two apart.
    return kNetSaveBlockBytes;
}

void NetSaveData_Reset() { g_NetSaveData = CSaveDataNetwork{}; }

// Returns a writable pointer into the global record, so a later read or reset changes the text
// behind it.
char* NetSave_LanguageText(NetTextKind kind, int32_t language) {
    if (language < 0 || language >= kNetLanguageCount) return nullptr;
    NetLanguageEntry& entry = g_NetSaveData.languages[language];
    switch (kind) {
    case kNetTextA: return entry.textA;
    case kNetTextB: return entry.textB;
    case kNetTextC: return entry.textC;
    }
    return nullptr;
}

void NetSave_SetLanguageText(NetTextKind kind, int32_t language, const char* source, size_t length) {
    if (char* field = NetSave_LanguageText(kind, language)) SetText(field, source, length);
}

void NetSave_SetRoomSearchText(const char* source, size_t length) { SetText(g_NetSaveData.textT, source, length); }

int32_t NetSave_GroupWord(int32_t group, int32_t k) {
    const NetWordFlagGroup* g = Group(group);
    return g && InGroup(k) ? g->words[k] : 0;
}

// A negative value is stored as given, but BlockValid refuses it at the next read and the whole
// record is reset.
void NetSave_SetGroupWord(int32_t group, int32_t k, int32_t value) {
    if (NetWordFlagGroup* g = Group(group); g && InGroup(k)) g->words[k] = value;
}

// Group 3 and indexes out of range also answer false, so false does not prove that the flag is
// set.
bool NetSave_GroupFlagIsClear(int32_t group, int32_t k) {
    const uint8_t* flag = GroupFlag(group, k);
    return flag && *flag == 0;
}

void NetSave_SetGroupFlag(int32_t group, int32_t k) {
    if (uint8_t* flag = GroupFlag(group, k)) *flag = 1;
}

int32_t NetSave_SideWord(int32_t side) { return side >= 0 && side < kNetSides ? g_NetSaveData.wordC45[side] : 0; }

void NetSave_SetSideWord(int32_t side, int32_t value) {
    if (side >= 0 && side < kNetSides) g_NetSaveData.wordC45[side] = value;
}

int32_t NetSave_P(int32_t side, int32_t k) { return OnSide(side, k) ? g_NetSaveData.p[side][k] : 0; }

void NetSave_SetP(int32_t side, int32_t k, int32_t value) {
    if (OnSide(side, k)) g_NetSaveData.p[side][k] = value;
}

int32_t NetSave_Q(int32_t side, int32_t k) { return OnSide(side, k) ? g_NetSaveData.q[side][k] >> 4 : 0; }

void NetSave_SetQ(int32_t side, int32_t k, int32_t a, int32_t b) {
    // With a = 0x13 and b = 5 the word becomes 0x53, and NetSave_Q returns 5. The shift is done
    // unsigned so that a negative b is well defined; the top 4 bits of b are lost.
    if (OnSide(side, k)) g_NetSaveData.q[side][k] = int32_t(uint32_t(a & 0x0F) | uint32_t(b) << 4);
}

int32_t NetSave_InvertedOption(int32_t number) {
    return number >= 1 && number <= 3 ? (g_NetSaveData.options[number - 1] == 0 ? 1 : 0) : 0;
}

// Expects 0 or 1. A 2 would be stored as 3, and for options 1 and 2 a byte above 1 fails the check
// at the next read.
void NetSave_SetInvertedOption(int32_t number, int32_t value) {
    if (number >= 1 && number <= 3) g_NetSaveData.options[number - 1] = uint8_t(value ^ 1);
}

bool NetSave_Option4IsClear() { return g_NetSaveData.options[3] == 0; }

void NetSave_SetOption4() { g_NetSaveData.options[3] = 1; }

int32_t NetSave_LobbyWord() { return g_NetSaveData.wordC3; }

void NetSave_SetLobbyWord(int32_t value) { g_NetSaveData.wordC3 = value; }
