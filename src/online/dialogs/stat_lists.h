// The per-character statistic lists of the online player screens: a screen
// walks the characters in display order, appends one entry for each that
// has something to show (at most 32; further appends are ignored) and
// sorts the list by the statistic it shows. In every entry index1 is the
// character and index2 its display position, the tie-break of every sort,
// so equal statistics keep the display order. Sorting sets `sorted` even
// for lists of 0 or 1 entries.
//
// NetStatListEx also holds an own entry (the totals row, index1 = index2 =
// 27): it stands outside the 32 entries, so sorting never moves it and the
// count never includes it; screens draw it after the entries.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/net_profile.h"
#include "online/dialogs/player_records.h"

constexpr int32_t kNetStatListCapacity = 32;
constexpr int32_t kNetStatOwnIndex = 27;

// The list's fixed entries with their count and sorted flag.
template <class Entry>
struct NetFixedStatList {
    std::array<Entry, kNetStatListCapacity> entries{};
    int32_t count = 0;
    uint8_t sorted = 0;

    // The next free entry, or null when the list is full.
    Entry* NextFree() { return count < kNetStatListCapacity ? &entries[size_t(count++)] : nullptr; }
    void ClearEntries() {
        entries.fill(Entry());
        count = 0;
        sorted = 0;
    }
};

// Use counts and the like: value descending (unsigned).
struct NetStatList : NetFixedStatList<NetStatEntry> {
    int32_t word = 0;
    void Append(int32_t index1, int32_t index2, uint32_t value, const NetMemberSlotParam& param);
    void Clear();
    void ClearFor(int32_t storedWord);
    void Sort();
};
bool NetStatList_Before(const NetStatEntry& a, const NetStatEntry& b);

// Pairs of counts (battles, wins): kind 1 value2 descending, kind 2 the
// ratio value2 x 10000 / value1 descending (0 when value1 is 0), any other
// kind value1 descending; all unsigned.
struct NetRatioList : NetFixedStatList<NetRankRef> {
    int32_t sortKind = 0;
    void Append(int32_t index1, int32_t index2, uint32_t value1, uint32_t value2);
    void Clear();
    void Sort(int32_t kind);
};
bool NetRatioList_Before(const NetRankRef& a, const NetRankRef& b, int32_t kind);
uint64_t NetRatioList_Ratio(const NetRankRef& entry);

// Colour choices in display order.
struct NetParamEntry {
    uint8_t valid = 0;
    int32_t index1 = -1;
    int32_t index2 = -1;
    NetMemberSlotParam param;
};
struct NetParamList : NetFixedStatList<NetParamEntry> {
    void Append(int32_t index1, int32_t index2, const NetMemberSlotParam& param);
    void Clear();
    void Sort();
};

// A character's result text and the two counts its rate is taken of.
struct NetStatName {
    char text[13] = {};
    int32_t word1 = 0;  // battles
    int32_t word2 = 0;  // wins
};
struct NetStatEntryEx {
    uint8_t valid = 0;
    int32_t index1 = -1;
    int32_t index2 = -1;
    int32_t value1 = 0;
    uint32_t value2 = 0;
    int32_t value3 = 0;
    uint32_t value4 = 0;
    NetMemberSlotParam param;
    NetStatName name;
};
struct NetStatValuesEx {
    int32_t value1 = 0;
    uint32_t value2 = 0;
    int32_t value3 = 0;
    uint32_t value4 = 0;
};
// Kind 1 value2, kind 2 the rate word2 x 10000 / word1 (0 when word1 is
// 0), kind 3 value4, any other kind value1 (signed); all descending.
struct NetStatListEx : NetFixedStatList<NetStatEntryEx> {
    NetStatEntryEx own;
    int32_t sortKind = 0;
    int32_t words[2] = {};
    void Append(int32_t index1, int32_t index2, const NetStatValuesEx& values, const NetMemberSlotParam& param,
                const NetStatName& name);
    void SetOwn(const NetStatValuesEx& values, const NetMemberSlotParam& param, const NetStatName& name);
    void Clear();
    void ClearFor(int32_t word1, int32_t word2);
    void Sort(int32_t kind);
};
bool NetStatListEx_Before(const NetStatEntryEx& a, const NetStatEntryEx& b, int32_t kind);
// In 64 bits, so large win counts order by their true rate.
int64_t NetStatListEx_Rate(const NetStatEntryEx& entry);
