/*
 * Holds the play's counters, best results, seen demos and post-match record in global state, and
 * guards the indexed access to it. Counter, flag and character numbers are checked before use, so
 * a bad one reads 0 or changes nothing. The post-match record goes to and from bytes through one
 * shared field visitor. PlayRecords_Reset puts all of this state back together.
 */
#include "flow/play_records.h"

#include <algorithm>

#include "files/byte_reader.h"
#include "files/byte_writer.h"

SinglePlayRecords g_SinglePlayRecords;
std::array<uint8_t, kWinDemoFlagBytes> WinDemoFlagTable{};
WinDemoState g_WinDemoState;

namespace {
std::array<uint16_t, kPlayCounterCount> g_playCounters{};

bool ValidCounter(int32_t counter) { return counter >= 0 && counter < kPlayCounterCount; }

bool ValidFlag(int32_t row, int32_t flag) {
    return row >= 0 && row < kWinDemoFlagRows && flag >= 0 && flag < kWinDemoFlagsPerRow;
}
// A row takes 8 bytes, with its lowest flag in the lowest bit: row 2, flag 13 is byte 2 * 8 + 1 =
// 17, bit 5 (mask 0x20).
size_t FlagByte(int32_t row, int32_t flag) { return size_t(row) * (kWinDemoFlagsPerRow / 8) + size_t(flag / 8); }
uint8_t FlagBit(int32_t flag) { return uint8_t(1u << (flag % 8)); }

// The record's fields in their block order: bytes through byteField, words
// through wordField, so the writer and the reader cannot disagree.
template <class State, class ByteField, class WordField>
void VisitWinDemoState(State& s, ByteField byteField, WordField wordField) {
    // This order is the block's layout: six bytes and four 32-bit words make the 22 of
    // kWinDemoStateBytes. A field added here changes that size and the meaning of blocks already
    // written.
    byteField(s.active);
    wordField(s.winner);
    byteField(s.nextStage);
    byteField(s.player);
    byteField(s.stageBackground);
    wordField(s.stage);
    byteField(s.demoKind);
    byteField(s.pending);
    wordField(s.demoNumber);
    wordField(s.nextScene);
}
}  // namespace

void PlayCounter_Set(int32_t counter, int32_t value) {
    // Only the low 16 bits are kept: 65537 is stored as 1.
    if (ValidCounter(counter)) g_playCounters[size_t(counter)] = uint16_t(value);
}

void PlayCounter_Increment(int32_t counter) {
    if (ValidCounter(counter)) ++g_playCounters[size_t(counter)];
}

int32_t PlayCounter_Get(int32_t counter) { return ValidCounter(counter) ? g_playCounters[size_t(counter)] : 0; }

void SinglePlayRecords_Offer(int32_t kind, int32_t chara, uint32_t value) {
    if (chara < 0 || chara >= kSinglePlayRecordCharas) return;
    const size_t i = size_t(chara);
    SinglePlayRecords& r = g_SinglePlayRecords;
    switch (kind) {
    case kSingleResultScore: r.a[i] = std::max(r.a[i], value); return;
    case kSingleResultSurvival: r.b[i] = std::max(r.b[i], value); return;
    case kSingleResultTime:
        // 0 stands for no time yet, so the first real time is taken whatever its length; after
        // that only a shorter one replaces it.
        if (value != 0 && (r.c[i] == 0 || value < r.c[i])) r.c[i] = value;
        return;
    default: return;
    }
}

uint32_t SinglePlayRecords_BestScore() {
    // The array has a fixed, non-zero length, so there is always an element to read; with no
    // scores yet the result is 0.
    return *std::max_element(g_SinglePlayRecords.a.begin(), g_SinglePlayRecords.a.end());
}

uint32_t SinglePlayRecords_BestSurvival() {
    return *std::max_element(g_SinglePlayRecords.b.begin(), g_SinglePlayRecords.b.end());
}

uint32_t SinglePlayRecords_BestTime() {
    uint32_t best = 0;
    // Characters without a time are skipped, or their 0 would win: 0, 5400 and 3600 give 3600.
    for (uint32_t value : g_SinglePlayRecords.c)
        if (value != 0 && (best == 0 || value < best)) best = value;
    return best;
}

bool WinDemoFlag_Get(int32_t row, int32_t flag) {
    return ValidFlag(row, flag) && (WinDemoFlagTable[FlagByte(row, flag)] & FlagBit(flag)) != 0;
}

void WinDemoFlag_Set(int32_t row, int32_t flag) {
    if (ValidFlag(row, flag)) WinDemoFlagTable[FlagByte(row, flag)] |= FlagBit(flag);
}

size_t WinDemoState_Serialize(const WinDemoState& state, uint8_t* out, size_t room) {
    if (!out || room < kWinDemoStateBytes) return 0;
    ByteWriter writer(out, room);
    VisitWinDemoState(state, [&](uint8_t v) { writer.U8(v); }, [&](int32_t v) { writer.BeI32(v); });
    return writer.Size();
}

size_t WinDemoState_Deserialize(WinDemoState& state, const uint8_t* in, size_t size) {
    // Tested before the first field is read, so a short block cannot leave the record half
    // overwritten.
    if (!in || size < kWinDemoStateBytes) return 0;
    ByteReader reader(in, size);
    VisitWinDemoState(state, [&](uint8_t& v) { v = reader.U8(); }, [&](int32_t& v) { v = reader.BeI32(); });
    return kWinDemoStateBytes;
}

void PlayRecords_Reset() {
    g_playCounters.fill(0);
    g_SinglePlayRecords = SinglePlayRecords{};
    WinDemoFlagTable.fill(0);
    g_WinDemoState = WinDemoState{};
}
