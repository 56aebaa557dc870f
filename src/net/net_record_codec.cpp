/*
 * Converts online player records between memory and big-endian bytes for three uses: the member
 * data exchanged with a peer, the fixed-size save image and the rollback snapshot of three global
 * records. The codecs come in write and read pairs that must handle the same fields in the same
 * order, since the bytes carry no tags. Exchange and save reads fill one shared staging record,
 * check it and only then copy it over the target, so refused input leaves the target as it was.
 * The snapshot path uses cursors without bounds checks and keeps a memo of each record's last
 * encoding, which saves and loads both consult.
 */
#include "net/net_record_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "net/net_rank.h"
#include "services/rtc_tick.h"

namespace {

// The cursor's type picks the direction; n counts values, not bytes.
void CodecI32s(ByteWriter& w, const int32_t* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) w.BeI32(values[i]);
}
void CodecI32s(ByteReader& r, int32_t* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) values[i] = r.BeI32();
}
void CodecU32s(ByteWriter& w, const uint32_t* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) w.BeU32(values[i]);
}
void CodecU32s(ByteReader& r, uint32_t* values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) values[i] = r.BeU32();
}

// The display slots as the header and the public profile both carry them:
// three kinds, a pad, nine values.
void CodecSlots(ByteWriter& w, const NetProfile& profile) {
    // Three kind bytes and the pad make 4 bytes, and nine 32-bit values 36, so the slots take 40
    // bytes in all.
    w.Bytes(profile.slotKinds, kNetDisplaySlots);
    w.U8(0);
    for (const auto& triple : profile.slotValues) CodecU32s(w, triple, 3);
}
void CodecSlots(ByteReader& r, NetProfile& profile) {
    r.Copy(profile.slotKinds, kNetDisplaySlots);
    r.Skip(1);
    for (auto& triple : profile.slotValues) CodecU32s(r, triple, 3);
}

// The snapshot block is written and read on every frame of an online battle,
// so its records go through these plain cursors: the block's length is
// checked once, and the position stays in a register (a ByteWriter's own
// bookkeeping is read again after every byte it stores). The bytes are the
// same as a ByteWriter's and ByteReader's.
static_assert(std::endian::native == std::endian::little, "the snapshot cursors swap to big-endian");
// Does no bounds check of its own: whoever sets p must already know that the whole record fits, as
// NetOnlineData_SaveState does before its loop.
struct OnlineSnapOut {
    // The next byte to write; once a record is done it is the end that SnapshotRecordWrite
    // returns.
    uint8_t* p;
    // One store of the byte-swapped word: byte by byte, each store could
    // change the record being read, and the stores are not merged.
    template <typename Word>
    void Put(Word value) {
        // The swap puts the most significant byte first, so 0x1234 is stored as 12 34. The size is
        // known at compile time, so just one of these lines remains for each Word.
        if constexpr (sizeof(Word) == 2) value = __builtin_bswap16(value);
        if constexpr (sizeof(Word) == 4) value = __builtin_bswap32(value);
        if constexpr (sizeof(Word) == 8) value = __builtin_bswap64(value);
        // Copied rather than stored through a cast pointer because p is often unaligned: in a
        // snapshot record the 16-bit syncWord at offset 16 puts the 64-bit sourceId at offset 18.
        std::memcpy(p, &value, sizeof(Word));
        p += sizeof(Word);
    }
    void BeU16(uint16_t value) { Put(value); }
    void BeU32(uint32_t value) { Put(value); }
    // The cast keeps the bit pattern, so -1 goes out as FF FF FF FF and OnlineSnapIn::BeI32 turns
    // it back into -1.
    void BeI32(int32_t value) { Put(uint32_t(value)); }
    void BeU64(uint64_t value) { Put(value); }
    void Bytes(const void* data, size_t n) {
        std::memcpy(p, data, n);
        p += n;
    }
};
struct OnlineSnapIn {
    const uint8_t* p;
    // Word has to be 2, 4 or 8 bytes wide, as in the four readers below; the cursor moves on by
    // the same width that Put used.
    template <typename Word>
    Word Take() {
        Word value;
        std::memcpy(&value, p, sizeof(Word));
        p += sizeof(Word);
        if constexpr (sizeof(Word) == 2) return __builtin_bswap16(value);
        if constexpr (sizeof(Word) == 4) return __builtin_bswap32(value);
        if constexpr (sizeof(Word) == 8) return __builtin_bswap64(value);
    }
    uint16_t BeU16() { return Take<uint16_t>(); }
    uint32_t BeU32() { return Take<uint32_t>(); }
    int32_t BeI32() { return int32_t(Take<uint32_t>()); }
    uint64_t BeU64() { return Take<uint64_t>(); }
    void Copy(void* to, size_t n) {
        std::memcpy(to, p, n);
        p += n;
    }
};

// A result history as the member data and the snapshot pack it: the bits
// first, then the counts.
template <typename Writer>
void PackNameEntry(Writer& w, const NetNameEntry& entry) {
    // The bits come first here and no pad follows, while NetNameEntry_Write puts the counts first
    // and ends with a zero byte. Bytes of one form can't be read with the other's reader.
    w.Bytes(entry.bits, kNetHistoryBytes);
    w.BeU32(entry.count);
    w.BeU32(entry.wins);
}
template <typename Reader>
void UnpackNameEntry(Reader& r, NetNameEntry& entry) {
    r.Copy(entry.bits, kNetHistoryBytes);
    entry.count = r.BeU32();
    entry.wins = r.BeU32();
}

// The month stamp and the rank, as the header and the snapshot both carry
// them.
template <typename Writer>
void CodecStampAndRank(Writer& w, const NetStatsArea& area) {
    // Two 16-bit and three 32-bit fields, 16 bytes in all.
    w.BeU16(area.stampYear);
    w.BeU16(area.stampMonth);
    w.BeI32(area.rankLevel);
    w.BeI32(area.rankPoints);
    w.BeI32(area.rankStep);
}
template <typename Reader>
void CodecStampAndRank(Reader& r, NetStatsArea& area) {
    area.stampYear = r.BeU16();
    area.stampMonth = r.BeU16();
    area.rankLevel = r.BeI32();
    area.rankPoints = r.BeI32();
    area.rankStep = r.BeI32();
}

// A zero anywhere within the fixed array is enough; without one, code that treats the name as a C
// string would run past its end.
bool NameTerminated(const char name[kNetNameBytes]) { return std::memchr(name, 0, kNetNameBytes) != nullptr; }

// Fields a snapshot or a save reads that no writer leaves.
bool HistoriesConsistent(const NetOnlineData& record) {
    for (const NetNameEntry& entry : record.histories)
        if (!entry.IsConsistent()) return false;
    return true;
}

// The sum is built in 32 bits, so 16-bit values can't wrap it: two values of 40000 and zeros
// elsewhere need a total of 80000, not 14464. The log's maxima are not looked at.
bool LogTotalsConsistent(const NetBattleLog& log) {
    for (const NetBattleLogRow& row : log.rows) {
        uint32_t sum = 0;
        for (uint16_t value : row.values) sum += value;
        if (sum != row.total) return false;
    }
    return true;
}

// Returns the first reason found, or null for a good rank. Level and step are judged as a pair,
// through the grade index they give, and both ends of the points range are allowed.
const char* RankProblem(const NetStatsArea& area) {
    if (NetRank_GradeIndex(area.rankLevel, area.rankStep) < 0) return "a rank level or step out of range";
    if (area.rankPoints < -kNetRankGaugeTop || area.rankPoints > kNetRankGaugeTop) return "rank points out of range";
    return nullptr;
}

// A record read in place of another, checked before it is taken: the
// records are large, so one scratch copy serves every staged read.
NetOnlineData& Staging() {
    // It still holds whatever the last staged read left, so each user first copies its target
    // record in. One staged read has to be finished before another begins, because both work in
    // this same object.
    static NetOnlineData staging;
    return staging;
}

// The result is false in every case, so a caller can give the reason and fail in one return
// statement; problem may be null when nobody wants the text.
bool Refuse(std::string* problem, const char* why) {
    if (problem) *problem = why;
    return false;
}

// Writes kNetSnapshotRecordBytes at out; returns the end.
uint8_t* SnapshotRecordWrite(uint8_t* out, const NetOnlineData& record) {
    // Covers only part of the record: profile, selection, colours and log are left out. The order
    // has to match SnapshotRecordRead, and each field written here must also be in SnapshotMemo's
    // Encodes and Keep; otherwise a change to that field alone would go unnoticed and the old
    // bytes would be saved again.
    OnlineSnapOut w{out};
    const NetStatsArea& area = record.stats;
    w.BeU64(record.disconnects);
    w.BeU64(record.matches);
    w.BeU16(record.syncWord);
    w.BeU64(record.sourceId);
    // Of the extra words only this one is in the snapshot, so a load leaves the others as they
    // are.
    w.BeU32(record.extra[kNetExtraRankPlaced]);
    w.BeU32(area.reserved);
    CodecStampAndRank(w, area);
    for (int32_t slot = 0; slot < kNetSlots; ++slot) {
        const NetRoomStats& room = area.room[slot];
        const NetCharStats& chara = area.chara[slot];
        w.BeU32(room.matches);
        w.BeU32(room.wins);
        w.BeU32(room.streak);
        w.BeI32(chara.points);
        // All six counters for one o stand together here, unlike the exchange and save layout,
        // where NetCharStats_Write puts the best streaks and the month counts in passes of their
        // own.
        for (int32_t o = 0; o < kNetSlots; ++o) {
            w.BeU32(chara.matches[o]);
            w.BeU32(chara.wins[o]);
            w.BeU32(chara.streak[o]);
            w.BeU32(chara.bestStreak[o]);
            w.BeU32(chara.monthMatches[o]);
            w.BeU32(chara.monthWins[o]);
        }
        w.BeU32(area.casual[slot]);
    }
    // The histories must stay last: kSnapshotHistoriesAt counts back from the record's end to find
    // them.
    for (const NetNameEntry& entry : record.histories) PackNameEntry(w, entry);
    return w.p;
}

// Reads kNetSnapshotRecordBytes at in; returns the end.
const uint8_t* SnapshotRecordRead(const uint8_t* in, NetOnlineData& record) {
    // Writes straight into the live record without staging or checks, so the block's length and
    // its histories must have been checked before the call.
    OnlineSnapIn r{in};
    NetStatsArea& area = record.stats;
    record.disconnects = r.BeU64();
    record.matches = r.BeU64();
    record.syncWord = r.BeU16();
    record.sourceId = r.BeU64();
    record.extra[kNetExtraRankPlaced] = r.BeU32();
    area.reserved = r.BeU32();
    CodecStampAndRank(r, area);
    for (int32_t slot = 0; slot < kNetSlots; ++slot) {
        NetRoomStats& room = area.room[slot];
        NetCharStats& chara = area.chara[slot];
        room.matches = r.BeU32();
        room.wins = r.BeU32();
        room.streak = r.BeU32();
        chara.points = r.BeI32();
        for (int32_t o = 0; o < kNetSlots; ++o) {
            chara.matches[o] = r.BeU32();
            chara.wins[o] = r.BeU32();
            chara.streak[o] = r.BeU32();
            chara.bestStreak[o] = r.BeU32();
            chara.monthMatches[o] = r.BeU32();
            chara.monthWins[o] = r.BeU32();
        }
        area.casual[slot] = r.BeU32();
    }
    for (NetNameEntry& entry : record.histories) UnpackNameEntry(r, entry);
    return r.p;
}

// Where the histories of a snapshot record start.
constexpr size_t kSnapshotHistoriesAt = kNetSnapshotRecordBytes - kNetSlots * kNetHistorySnapshotBytes;

// The order here is the order of the records in the snapshot block, and the index also picks the
// record's memo in g_snapshotMemos.
NetOnlineData* const g_snapshotRecords[] = {&g_NetOnlineLocal, &g_NetOnlineSide[0], &g_NetOnlineSide[1]};

}  // namespace

// Each number is cut to its low 16 bits, so only 0 to 65535 survive the trip: a value of -1 is
// written as FF FF and read back as 65535. The set mark is not written.
void NetColourChoice_Write(ByteWriter& w, const NetMemberSlotParam& choice) {
    w.BeU16(uint16_t(choice.kind));
    for (int32_t value : choice.values) w.BeU16(uint16_t(value));
}

void NetColourChoice_Read(ByteReader& r, NetMemberSlotParam& choice) {
    // The bytes don't say whether a choice was made, so any choice that is read counts as set.
    choice.set = 1;
    choice.kind = r.BeU16();
    for (int32_t& value : choice.values) value = r.BeU16();
}

// Nothing in the bytes tells whether the extended part follows, so writer and reader must be given
// the same flag. That part adds 26 bytes: two 64-bit ids, two 32-bit words and one 16-bit word.
void NetMatchEntry_Write(ByteWriter& w, const NetMatchEntry& entry, bool extended) {
    w.BeI32(entry.character);
    w.BeI32(entry.colour);
    CodecI32s(w, entry.customWords, kNetCustomColourWords);
    w.BeI32(entry.stage);
    w.U8(entry.flagA ? 1 : 0);
    w.BeI32(entry.wordB);
    w.U8(entry.flagC ? 1 : 0);
    w.BeI32(entry.packedWord);
    w.U8(entry.flagB ? 1 : 0);
    w.BeU16(entry.set ? 1 : 0);
    w.U8(0);
    if (!extended) return;
    w.BeU64(entry.firstId);
    w.BeU64(entry.secondId);
    w.BeI32(entry.wordX);
    w.BeI32(entry.wordY);
    w.BeU16(entry.wordZ);
}

void NetMatchEntry_Read(ByteReader& r, NetMatchEntry& entry, bool extended) {
    // Reset first, because the short form assigns none of the extended fields and the entry may
    // have been in use before.
    entry.ResetAll();
    entry.character = r.BeI32();
    entry.colour = r.BeI32();
    CodecI32s(r, entry.customWords, kNetCustomColourWords);
    entry.stage = r.BeI32();
    // Any nonzero byte becomes 1, so a flag byte of 7 is held as 1 and written back as 1.
    entry.flagA = r.U8() ? 1 : 0;
    entry.wordB = r.BeI32();
    entry.flagC = r.U8() ? 1 : 0;
    entry.packedWord = r.BeI32();
    entry.flagB = r.U8() ? 1 : 0;
    entry.set = r.BeU16() ? 1 : 0;
    r.Skip(1);
    if (!extended) return;
    entry.extended = 1;
    entry.firstId = r.BeU64();
    entry.secondId = r.BeU64();
    entry.wordX = r.BeI32();
    entry.wordY = r.BeI32();
    entry.wordZ = r.BeU16();
}

// The form used in the save image: counts first, then the bits and a zero pad byte.
void NetNameEntry_Write(ByteWriter& w, const NetNameEntry& entry) {
    w.BeU32(entry.count);
    w.BeU32(entry.wins);
    w.Bytes(entry.bits, kNetHistoryBytes);
    w.U8(0);
}

// Takes the entry as it stands; NetOnlineData_SaveRead checks the histories once the whole image
// has been read.
void NetNameEntry_Read(ByteReader& r, NetNameEntry& entry) {
    entry.count = r.BeU32();
    entry.wins = r.BeU32();
    r.Copy(entry.bits, kNetHistoryBytes);
    r.Skip(1);
}

// Gives callers outside this file the bits-first form that the snapshot uses.
void NetNameEntry_Pack(ByteWriter& w, const NetNameEntry& entry) { PackNameEntry(w, entry); }

void NetNameEntry_Unpack(ByteReader& r, NetNameEntry& entry) { UnpackNameEntry(r, entry); }

void NetBattleLogRow_Write(ByteWriter& w, const NetBattleLogRow& row) {
    for (uint16_t value : row.values) w.BeU16(value);
    w.BeU32(row.total);
}

// The total is taken from the bytes, not recomputed, so that LogTotalsConsistent can compare it
// with the row's sum afterwards.
void NetBattleLogRow_Read(ByteReader& r, NetBattleLogRow& row) {
    for (uint16_t& value : row.values) value = r.BeU16();
    row.total = r.BeU32();
}

void NetBattleLog_Write(ByteWriter& w, const NetBattleLog& log) {
    for (const NetBattleLogRow& row : log.rows) NetBattleLogRow_Write(w, row);
    CodecU32s(w, log.maxima, 2);
}

void NetBattleLog_Read(ByteReader& r, NetBattleLog& log) {
    log.Clear();
    for (NetBattleLogRow& row : log.rows) NetBattleLogRow_Read(r, row);
    CodecU32s(r, log.maxima, 2);
}

void NetRoomStats_Write(ByteWriter& w, const NetStatsArea& area) {
    for (const NetRoomStats& room : area.room) {
        w.BeU32(room.matches);
        w.BeU32(room.wins);
        w.BeU32(room.streak);
    }
}

void NetRoomStats_Read(ByteReader& r, NetStatsArea& area) {
    for (NetRoomStats& room : area.room) {
        room.matches = r.BeU32();
        room.wins = r.BeU32();
        room.streak = r.BeU32();
    }
}

// Three passes over the characters: points with the three running counters, then all best streaks,
// then all month counts. The reader has to make the same three passes, since a single combined
// loop would assign the numbers to the wrong fields.
void NetCharStats_Write(ByteWriter& w, const NetStatsArea& area) {
    for (const NetCharStats& chara : area.chara) {
        w.BeI32(chara.points);
        for (int32_t o = 0; o < kNetSlots; ++o) {
            w.BeU32(chara.matches[o]);
            w.BeU32(chara.wins[o]);
            w.BeU32(chara.streak[o]);
        }
    }
    for (const NetCharStats& chara : area.chara) CodecU32s(w, chara.bestStreak, kNetSlots);
    for (const NetCharStats& chara : area.chara)
        for (int32_t o = 0; o < kNetSlots; ++o) {
            w.BeU32(chara.monthMatches[o]);
            w.BeU32(chara.monthWins[o]);
        }
}

void NetCharStats_Read(ByteReader& r, NetStatsArea& area) {
    for (NetCharStats& chara : area.chara) {
        chara.points = r.BeI32();
        for (int32_t o = 0; o < kNetSlots; ++o) {
            chara.matches[o] = r.BeU32();
            chara.wins[o] = r.BeU32();
            chara.streak[o] = r.BeU32();
        }
    }
    for (NetCharStats& chara : area.chara) CodecU32s(r, chara.bestStreak, kNetSlots);
    for (NetCharStats& chara : area.chara)
        for (int32_t o = 0; o < kNetSlots; ++o) {
            chara.monthMatches[o] = r.BeU32();
            chara.monthWins[o] = r.BeU32();
        }
}

// These counts are a block of their own because saves older than kNetSaveVersion lack them;
// NetOnlineData_SaveRead skips this read for such a save.
void NetCasualCounts_Write(ByteWriter& w, const NetStatsArea& area) { CodecU32s(w, area.casual, kNetSlots); }
void NetCasualCounts_Read(ByteReader& r, NetStatsArea& area) { CodecU32s(r, area.casual, kNetSlots); }

// Takes the whole stats area, not just its header, because the stamp, rank, grade and load fields
// written among the header's fields belong to the area.
void NetProfileHeader_Write(ByteWriter& w, const NetStatsArea& area) {
    const NetProfile& header = area.header;
    w.BeU64(header.accountId);
    CodecI32s(w, header.cardWords, kNetCardWords);
    CodecSlots(w, header);
    w.Bytes(header.name, kNetNameBytes);
    CodecStampAndRank(w, area);
    w.BeI32(area.grade);
    w.BeI32(area.headerWord);
    // The flag, the zero byte and the zero half word together fill 4 bytes, which the reader
    // matches by skipping 1 + 2 after the flag.
    w.U8(area.loadFlag);
    w.U8(0);
    w.BeU16(0);
    w.BeI32(area.loadWord);
    w.BeU64(area.lastOpponent);
    w.BeI32(area.operationWord);
}

void NetProfileHeader_Read(ByteReader& r, NetStatsArea& area) {
    NetProfile& header = area.header;
    header.accountId = r.BeU64();
    CodecI32s(r, header.cardWords, kNetCardWords);
    CodecSlots(r, header);
    r.Copy(header.name, kNetNameBytes);
    CodecStampAndRank(r, area);
    area.grade = r.BeI32();
    area.headerWord = r.BeI32();
    area.loadFlag = r.U8();
    r.Skip(1 + 2);
    area.loadWord = r.BeI32();
    area.lastOpponent = r.BeU64();
    area.operationWord = r.BeI32();
}

// Works on record.profile, while NetProfileHeader_Write works on the separate profile in
// stats.header. The order differs too: here the name comes before the card words.
void NetPublicProfile_Write(ByteWriter& w, const NetOnlineData& record, bool hideName) {
    const NetProfile& profile = record.profile;
    w.BeU64(record.disconnects);
    w.BeU64(record.matches);
    w.BeU64(profile.accountId);
    // The zeros take up the name's full length, so the fields behind it keep their offsets, and an
    // all-zero name still passes the receiver's check for a terminating zero.
    if (hideName)
        w.Zeros(kNetNameBytes);
    else
        w.Bytes(profile.name, kNetNameBytes);
    CodecI32s(w, profile.cardWords, kNetCardWords);
    CodecSlots(w, profile);
    w.Bytes(record.charaBytes, kNetSlots);
    w.BeI32(profile.word);
}

void NetPublicProfile_Read(ByteReader& r, NetOnlineData& record) {
    NetProfile& profile = record.profile;
    record.disconnects = r.BeU64();
    record.matches = r.BeU64();
    profile.accountId = r.BeU64();
    r.Copy(profile.name, kNetNameBytes);
    CodecI32s(r, profile.cardWords, kNetCardWords);
    CodecSlots(r, profile);
    r.Copy(record.charaBytes, kNetSlots);
    profile.word = r.BeI32();
}

// The selection goes out in its short form, so its extended fields are not sent.
void NetMemberData_Write(ByteWriter& w, const NetOnlineData& record) {
    NetProfileHeader_Write(w, record.stats);
    NetRoomStats_Write(w, record.stats);
    NetCharStats_Write(w, record.stats);
    NetMatchEntry_Write(w, record.selection, false);
}

// Checks nothing itself; NetMemberExchange_Take runs NetOnlineData_ForeignProblem on the result
// before using it.
void NetMemberData_Read(ByteReader& r, NetOnlineData& record) {
    NetProfileHeader_Read(r, record.stats);
    NetRoomStats_Read(r, record.stats);
    NetCharStats_Read(r, record.stats);
    NetMatchEntry_Read(r, record.selection, false);
}

// Returns the first reason to refuse the record, or null if there is none. Histories and battle
// log are not part of the exchange layout and are not looked at here.
const char* NetOnlineData_ForeignProblem(const NetOnlineData& record) {
    if (!NameTerminated(record.profile.name) || !NameTerminated(record.stats.header.name))
        return "a name without its terminating zero";
    if (const char* rank = RankProblem(record.stats)) return rank;
    if (record.stats.grade < 0 || record.stats.grade > kNetFrameRateGradeTop) return "a frame-rate grade out of range";
    // Validated on a copy, so nothing the check may do to the entry reaches the caller's record.
    NetMatchEntry selection = record.selection;
    if (!NetMatchEntry_Validate(selection)) return "a selection of a character or stage this game does not have";
    // -1 is allowed as well as 0 to kNetColourCount - 1.
    if (selection.colour < -1 || selection.colour >= kNetColourCount) return "a colour number no character has";
    return nullptr;
}

// Returns the bytes written, or 0 if they don't fit in room. The public profile comes first, which
// is why NetMemberExchange_TakeProfile can read the front of the same layout; the level-down byte
// comes last.
size_t NetMemberExchange_Write(const NetOnlineData& local, bool hideName, bool levelDownAllowed, uint8_t* out,
                               size_t room) {
    ByteWriter w(out, room);
    NetPublicProfile_Write(w, local, hideName);
    NetMemberData_Write(w, local);
    w.U8(levelDownAllowed ? 1 : 0);
    return w.Failed() ? 0 : w.Size();
}

// Asks for no exact size, unlike NetMemberExchange_Take: the data only has to be long enough for
// the public profile.
bool NetMemberExchange_TakeProfile(int32_t side, const uint8_t* data, size_t size, std::string* problem) {
    if (side < 0 || side > 1) return Refuse(problem, "no such side");
    NetOnlineData& staged = Staging();
    staged = g_NetOnlineSide[side];
    ByteReader r(data, size);
    NetPublicProfile_Read(r, staged);
    if (r.Failed()) return Refuse(problem, "the profile is cut short");
    if (!NameTerminated(staged.profile.name)) return Refuse(problem, "a name without its terminating zero");
    // Just the fields that the public profile carries are copied over, so the side's stats and
    // selection stay as they were.
    g_NetOnlineSide[side].disconnects = staged.disconnects;
    g_NetOnlineSide[side].matches = staged.matches;
    g_NetOnlineSide[side].profile = staged.profile;
    std::memcpy(g_NetOnlineSide[side].charaBytes, staged.charaBytes, kNetSlots);
    return true;
}

bool NetMemberExchange_Take(int32_t side, const uint8_t* data, size_t size, std::string* problem) {
    if (side < 0 || side > 1) return Refuse(problem, "no such side");
    if (size != kNetMemberExchangeBytes) return Refuse(problem, "the member data is not 21048 bytes");
    NetOnlineData& staged = Staging();
    // Starting from the side's present record keeps what the exchange doesn't carry, such as
    // histories, log and colours, when the whole staged record is assigned back below.
    staged = g_NetOnlineSide[side];
    ByteReader r(data, size);
    NetPublicProfile_Read(r, staged);
    NetMemberData_Read(r, staged);
    // Read before the failure check, so that a missing last byte is caught too.
    const uint8_t levelDown = r.U8();
    if (r.Failed()) return Refuse(problem, "the member data is cut short");
    if (const char* why = NetOnlineData_ForeignProblem(staged)) return Refuse(problem, why);
    g_NetOnlineSide[side] = staged;
    // Set only once the record has been accepted, so a refused exchange leaves the side's earlier
    // permission in place.
    g_NetRankLevelDown[side] = levelDown ? 1 : 0;
    return true;
}

// The whole image is cleared first, so the bytes after the last field are zeros rather than
// leftovers from the caller's buffer.
void NetOnlineData_SaveWrite(const NetOnlineData& record, uint8_t out[kNetSaveImageBytes]) {
    std::memset(out, 0, kNetSaveImageBytes);
    ByteWriter w(out, kNetSaveImageBytes);
    w.BeU32(kNetSaveVersion);
    // The reserved word is saved as zero whatever the record holds.
    w.BeU32(0);
    NetProfileHeader_Write(w, record.stats);
    NetRoomStats_Write(w, record.stats);
    NetCharStats_Write(w, record.stats);
    NetMatchEntry_Write(w, record.selection, false);
    for (const NetMemberSlotParam& choice : record.colours) NetColourChoice_Write(w, choice);
    for (const NetNameEntry& entry : record.histories) NetNameEntry_Write(w, entry);
    NetBattleLog_Write(w, record.log);
    CodecU32s(w, record.extra, kNetExtraWords);
    NetCasualCounts_Write(w, record.stats);
    CRtcTick now;
    now.SetServerTimeUtc();
    // Only the low 32 bits of the tick are kept. They make two saves of an unchanged record differ
    // when the clock has moved on; the reader takes them as lastSaveTime.
    w.BeU32(uint32_t(now.utcTick));
}

bool NetOnlineData_SaveRead(NetOnlineData& record, const uint8_t* data, size_t size, std::string* problem) {
    if (size != kNetSaveImageBytes) return Refuse(problem, "the saved online data is not 102400 bytes");
    NetOnlineData& staged = Staging();
    // Fields that the image lacks, such as profile, disconnects and sourceId, keep the record's
    // present values through the final assignment.
    staged = record;
    NetStatsArea& area = staged.stats;
    ByteReader r(data, size);
    area.version = r.BeU32();
    area.reserved = r.BeU32();
    NetProfileHeader_Read(r, area);
    NetRoomStats_Read(r, area);
    NetCharStats_Read(r, area);
    NetMatchEntry_Read(r, staged.selection, false);
    for (NetMemberSlotParam& choice : staged.colours) NetColourChoice_Read(r, choice);
    for (NetNameEntry& entry : staged.histories) NetNameEntry_Read(r, entry);
    NetBattleLog_Read(r, staged.log);
    CodecU32s(r, staged.extra, kNetExtraWords);
    // An older image has no casual counts, so its save time follows the extra words directly.
    // Reading the counts anyway would take the save time as the first of them and shift everything
    // after it.
    if (area.version >= kNetSaveVersion) {
        NetCasualCounts_Read(r, area);
    } else {
        // The step stored in a version 0 image is dropped, and this must come before RankProblem,
        // which would otherwise judge the stored value.
        if (area.version == 0) area.rankStep = 0;
        std::fill(std::begin(area.casual), std::end(area.casual), 0u);
        // The record now has the current form, with the casual counts at zero, so it is marked as
        // such.
        area.version = kNetSaveVersion;
    }
    area.lastSaveTime = r.BeU32();
    if (r.Failed()) return Refuse(problem, "the saved online data is cut short");
    if (!NameTerminated(area.header.name)) return Refuse(problem, "a name without its terminating zero");
    if (const char* rank = RankProblem(area)) return Refuse(problem, rank);
    // These checks run after the older forms have been brought up to date and before record is
    // touched.
    if (!HistoriesConsistent(staged)) return Refuse(problem, "a result history no game writes");
    if (!LogTotalsConsistent(staged.log)) return Refuse(problem, "a battle log total that is not its row's sum");
    record = staged;
    return true;
}

namespace {

// The three records change only when a match is counted, yet the snapshot
// writes them on every frame of a battle and reads them on every rollback:
// each record's last encoding is kept beside a copy of the fields it encodes
// (SnapshotRecordWrite's). A record whose fields still hold the same memory
// encodes to the same bytes, and reading those bytes back changes nothing.
struct SnapshotMemo {
    // One member for each field SnapshotRecordWrite encodes, with the same types as in the record
    // so that arrays can be compared as memory.
    uint64_t disconnects = 0, matches = 0, sourceId = 0;
    uint16_t syncWord = 0, stampYear = 0, stampMonth = 0;
    uint32_t rankPlaced = 0, reserved = 0;
    int32_t rankLevel = 0, rankPoints = 0, rankStep = 0;
    NetRoomStats room[kNetSlots];
    NetCharStats chara[kNetSlots];
    uint32_t casual[kNetSlots] = {};
    NetNameEntry histories[kNetSlots];
    uint8_t bytes[kNetSnapshotRecordBytes] = {};
    // False until the first Keep; until then neither Encodes nor Holds may match, since the zeros
    // above were not made from any record.
    bool held = false;

    template <typename Array>
    static bool SameMemory(const Array& a, const Array& b) {
        // Padding is compared too. A difference there only causes a needless new encoding, not a
        // wrong match.
        static_assert(std::is_trivially_copyable_v<Array>);
        return std::memcmp(&a, &b, sizeof(Array)) == 0;
    }
    // The single fields are compared first, so a difference in one of them ends the test before
    // the large arrays are read.
    bool Encodes(const NetOnlineData& r) const {
        const NetStatsArea& s = r.stats;
        return held && disconnects == r.disconnects && matches == r.matches && sourceId == r.sourceId &&
               syncWord == r.syncWord && rankPlaced == r.extra[kNetExtraRankPlaced] && reserved == s.reserved &&
               stampYear == s.stampYear && stampMonth == s.stampMonth && rankLevel == s.rankLevel &&
               rankPoints == s.rankPoints && rankStep == s.rankStep && SameMemory(casual, s.casual) &&
               SameMemory(room, s.room) && SameMemory(chara, s.chara) && SameMemory(histories, r.histories);
    }
    // Bytes equal to the kept encoding are bytes a load takes.
    bool Holds(const uint8_t* in) const { return held && std::memcmp(bytes, in, kNetSnapshotRecordBytes) == 0; }
    // encoded must be what SnapshotRecordWrite made from this same r, because Encodes later
    // vouches for the bytes by looking at the fields alone.
    void Keep(const NetOnlineData& r, const uint8_t* encoded) {
        const NetStatsArea& s = r.stats;
        disconnects = r.disconnects, matches = r.matches, sourceId = r.sourceId, syncWord = r.syncWord;
        rankPlaced = r.extra[kNetExtraRankPlaced], reserved = s.reserved;
        stampYear = s.stampYear, stampMonth = s.stampMonth;
        rankLevel = s.rankLevel, rankPoints = s.rankPoints, rankStep = s.rankStep;
        // Copied as raw memory because Encodes compares raw memory: a memberwise copy could leave
        // different padding, and the memo might then miss an unchanged record.
        std::memcpy(casual, s.casual, sizeof(casual));
        std::memcpy(static_cast<void*>(room), s.room, sizeof(room));
        std::memcpy(static_cast<void*>(chara), s.chara, sizeof(chara));
        std::memcpy(static_cast<void*>(histories), r.histories, sizeof(histories));
        std::memcpy(bytes, encoded, kNetSnapshotRecordBytes);
        held = true;
    }
};
SnapshotMemo g_snapshotMemos[std::size(g_snapshotRecords)];

}  // namespace

// Writes all three records or, when the buffer is missing or too small, nothing, returning 0.
size_t NetOnlineData_SaveState(uint8_t* out, size_t room) {
    if (!out || room < kNetOnlineSnapshotBytes) return 0;
    for (size_t k = 0; k < std::size(g_snapshotRecords); ++k) {
        const NetOnlineData& record = *g_snapshotRecords[k];
        SnapshotMemo& memo = g_snapshotMemos[k];
        // The usual case in a battle: the fields are unchanged since the last encoding, so one
        // copy replaces the field-by-field write.
        if (memo.Encodes(record)) {
            std::memcpy(out, memo.bytes, kNetSnapshotRecordBytes);
        } else {
            SnapshotRecordWrite(out, record);
            // Only a record a load would take is kept, so that a load of the
            // kept bytes never skips a check that would have refused them.
            if (HistoriesConsistent(record)) memo.Keep(record, out);
        }
        out += kNetSnapshotRecordBytes;
    }
    return kNetOnlineSnapshotBytes;
}

// Returns the bytes taken, or 0 when the block is refused. The memos are not updated here: if a
// rollback restores bytes older than the memo, the next save finds that the fields differ and
// encodes them again.
size_t NetOnlineData_LoadState(const uint8_t* in, size_t size) {
    if (size < kNetOnlineSnapshotBytes) return 0;
    // Only the histories can hold what no save writes; they are checked
    // before anything is read, so a refused block changes nothing.
    bool kept[std::size(g_snapshotRecords)] = {};
    for (size_t k = 0; k < std::size(g_snapshotRecords); ++k) {
        // A match means the histories passed the check when the bytes were kept, so the loop below
        // can be skipped for this record.
        kept[k] = g_snapshotMemos[k].Holds(in + k * kNetSnapshotRecordBytes);
        if (kept[k]) continue;
        OnlineSnapIn histories{in + k * kNetSnapshotRecordBytes + kSnapshotHistoriesAt};
        for (int32_t slot = 0; slot < kNetSlots; ++slot) {
            NetNameEntry entry;
            UnpackNameEntry(histories, entry);
            // Leaves before the second loop, so even a bad history in the third record keeps all
            // three unchanged.
            if (!entry.IsConsistent()) return 0;
        }
    }
    for (size_t k = 0; k < std::size(g_snapshotRecords); ++k) {
        NetOnlineData& record = *g_snapshotRecords[k];
        // Reading is skipped only if both hold: the block has the memo's bytes and the live record
        // still has the memo's fields. If the bytes match but a match has been counted since, the
        // record must be read to undo that.
        if (!kept[k] || !g_snapshotMemos[k].Encodes(record))
            SnapshotRecordRead(in + k * kNetSnapshotRecordBytes, record);
    }
    return kNetOnlineSnapshotBytes;
}

// Five 32-bit words, 20 bytes: two session wins, then three match serials. Returns 0 if they don't
// fit.
size_t NetSessionWords_Write(const NetSessionWords& words, uint8_t* out, size_t room) {
    ByteWriter w(out, room);
    CodecU32s(w, words.sessionWins, 2);
    CodecU32s(w, words.matchSerials, 3);
    return w.Failed() ? 0 : w.Size();
}

size_t NetSessionWords_Read(NetSessionWords& words, const uint8_t* in, size_t size) {
    // Refused before anything is assigned, so words is untouched when the input is too short.
    if (size < kNetSessionWordsBytes) return 0;
    ByteReader r(in, size);
    CodecU32s(r, words.sessionWins, 2);
    CodecU32s(r, words.matchSerials, 3);
    return kNetSessionWordsBytes;
}
