#include "online/dialogs/stat_lists.h"

#include <algorithm>

namespace {

// The display order breaks every tie.
template <class Entry, class Key>
bool ByKeyThenDisplay(const Entry& a, const Entry& b, Key key) {
    const auto ka = key(a), kb = key(b);
    if (ka != kb) return ka > kb;
    return a.index2 < b.index2;
}

template <class List, class Before>
void SortList(List& list, Before before) {
    if (list.count >= 2) std::stable_sort(list.entries.begin(), list.entries.begin() + list.count, before);
    list.sorted = 1;
}

}  // namespace

bool NetStatList_Before(const NetStatEntry& a, const NetStatEntry& b) {
    return ByKeyThenDisplay(a, b, [](const NetStatEntry& e) { return uint32_t(e.value); });
}

void NetStatList::Append(int32_t index1, int32_t index2, uint32_t value, const NetMemberSlotParam& param) {
    if (NetStatEntry* entry = NextFree()) entry->Set(index1, index2, int32_t(value), param);
}

void NetStatList::Clear() {
    ClearEntries();
    word = 0;
}

void NetStatList::ClearFor(int32_t storedWord) {
    Clear();
    word = storedWord;
}

void NetStatList::Sort() { SortList(*this, NetStatList_Before); }

uint64_t NetRatioList_Ratio(const NetRankRef& entry) {
    const uint64_t battles = uint32_t(entry.value1);
    return battles == 0 ? 0 : uint64_t(uint32_t(entry.value2)) * 10000u / battles;
}

bool NetRatioList_Before(const NetRankRef& a, const NetRankRef& b, int32_t kind) {
    return ByKeyThenDisplay(a, b, [kind](const NetRankRef& e) -> uint64_t {
        if (kind == 1) return uint32_t(e.value2);
        if (kind == 2) return NetRatioList_Ratio(e);
        return uint32_t(e.value1);
    });
}

void NetRatioList::Append(int32_t index1, int32_t index2, uint32_t value1, uint32_t value2) {
    if (NetRankRef* entry = NextFree()) entry->Set(index1, index2, int32_t(value1), int32_t(value2));
}

void NetRatioList::Clear() {
    ClearEntries();
    sortKind = 0;
}

void NetRatioList::Sort(int32_t kind) {
    sortKind = kind;
    SortList(*this, [kind](const NetRankRef& a, const NetRankRef& b) { return NetRatioList_Before(a, b, kind); });
}

void NetParamList::Append(int32_t index1, int32_t index2, const NetMemberSlotParam& param) {
    if (NetParamEntry* entry = NextFree()) *entry = NetParamEntry{1, index1, index2, param};
}

void NetParamList::Clear() { ClearEntries(); }

void NetParamList::Sort() {
    SortList(*this, [](const NetParamEntry& a, const NetParamEntry& b) { return a.index2 < b.index2; });
}

int64_t NetStatListEx_Rate(const NetStatEntryEx& entry) {
    if (entry.name.word1 == 0) return 0;
    return int64_t(entry.name.word2) * 10000 / int64_t(entry.name.word1);
}

bool NetStatListEx_Before(const NetStatEntryEx& a, const NetStatEntryEx& b, int32_t kind) {
    return ByKeyThenDisplay(a, b, [kind](const NetStatEntryEx& e) -> int64_t {
        switch (kind) {
        case 1: return e.value2;
        case 2: return NetStatListEx_Rate(e);
        case 3: return e.value4;
        default: return e.value1;
        }
    });
}

void NetStatListEx::Append(int32_t index1, int32_t index2, const NetStatValuesEx& values,
                           const NetMemberSlotParam& param, const NetStatName& name) {
    if (NetStatEntryEx* entry = NextFree())
        *entry = NetStatEntryEx{1,           index1, index2, values.value1, values.value2, values.value3,
                                values.value4, param, name};
}

void NetStatListEx::SetOwn(const NetStatValuesEx& values, const NetMemberSlotParam& param, const NetStatName& name) {
    own = NetStatEntryEx{1,           kNetStatOwnIndex, kNetStatOwnIndex, values.value1, values.value2, values.value3,
                         values.value4, param,          name};
}

void NetStatListEx::Clear() {
    ClearEntries();
    own = NetStatEntryEx();
    sortKind = 0;
    words[0] = words[1] = 0;
}

void NetStatListEx::ClearFor(int32_t word1, int32_t word2) {
    Clear();
    words[0] = word1;
    words[1] = word2;
}

void NetStatListEx::Sort(int32_t kind) {
    sortKind = kind;
    SortList(*this,
             [kind](const NetStatEntryEx& a, const NetStatEntryEx& b) { return NetStatListEx_Before(a, b, kind); });
}
