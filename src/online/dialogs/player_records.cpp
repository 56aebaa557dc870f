/*
 * Fills and resets the fixed-size value records that the online screens copy around. Where a
 * record has its own valid flag, its setter raises it, so a filled record can be told from a
 * default one. Array parameters have their length in the type, so a wrong length does not compile;
 * only the member block takes pointers and a count.
 */
#include "online/dialogs/player_records.h"

#include <algorithm>
#include <cstring>

void NetPlayerInfo::Set(const uint8_t (&flags)[3], const int32_t (&a)[3], const uint32_t (&b)[3],
                        const uint32_t (&c)[3], const char* text) {
    std::copy(std::begin(flags), std::end(flags), bytes);
    std::copy(std::begin(a), std::end(a), ids);
    std::copy(std::begin(b), std::end(b), idsB);
    std::copy(std::begin(c), std::end(c), idsC);
    NetRecord_SetText(name, text);
}

void NetPlayerInfo::SetCardRow(int32_t row, uint8_t kind, const uint32_t (&values)[3]) {
    if (row < 0 || row >= 3) return;
    bytes[row] = kind;
    // The first value goes into the signed triple, so 0xFFFFFFFF reads back as -1.
    ids[row] = int32_t(values[0]);
    idsB[row] = values[1];
    idsC[row] = values[2];
}

void NetPlayerSlot::Set(const int32_t (&words)[4], const NetPlayerInfo& playerInfo, const NetPlayerRef& player,
                        uint8_t slotMark) {
    std::copy(std::begin(words), std::end(words), header);
    info = playerInfo;
    ref = player;
    mark = slotMark;
}

void NetPlayerSlot::ResetState() {
    ref.Clear();
    info.Clear();
}

void NetSixValues::Set(const uint16_t (&six)[6]) {
    std::copy(std::begin(six), std::end(six), values);
    valid = 1;
}

// Only the pair's own flag is raised. Each triple keeps the flag it was copied with, so a valid
// pair can hold an empty triple.
void NetIdTriplePair::Set(const NetIdTriple& one, const NetIdTriple& two) {
    first = one;
    second = two;
    valid = 1;
}

void NetStatEntry::Set(int32_t first, int32_t second, int32_t entryValue, const NetMemberSlotParam& slotParam) {
    index1 = first;
    index2 = second;
    value = entryValue;
    param = slotParam;
    valid = 1;
}

void NetStatEntryPair::Set(const Half& first, const Half& second, const std::array<int32_t, 8>& eight) {
    halves[0] = first;
    halves[1] = second;
    words = eight;
}

void NetStatEntryPair::ClearHalves() { halves[0] = halves[1] = Half(); }

void NetStatEntryPair::Reset() {
    ClearHalves();
    // Assigning the defaults replaces all eight words, so word 6 is saved first and put back. Set,
    // in contrast, overwrites it too.
    const int32_t kept = words[kKeptWord];
    words = kWordDefaults;
    words[kKeptWord] = kept;
}

void NetRankRef::Set(int32_t first, int32_t second, int32_t a, int32_t b) {
    index1 = first;
    index2 = second;
    value1 = a;
    value2 = b;
    valid = 1;
}

void NetEntryState::SetIds(int32_t first, int32_t second) {
    // Without this, the values, player and choices of an earlier entry would stay behind under the
    // new ids.
    Init();
    id1 = first;
    id2 = second;
}

void NetEntryState::Set(int32_t first, int32_t second, const uint32_t (&three)[3], const NetMemberSlotParam& slotParam,
                        const NetPlayerRef& player, int32_t fourth, const NetSixValues& six, uint8_t entryMark,
                        int32_t fifth, int32_t sixth) {
    // Every field is assigned, which is why no Init comes first; a field added to the record must
    // be added here or it keeps its old value.
    id1 = first;
    id2 = second;
    std::copy(std::begin(three), std::end(three), values);
    param = slotParam;
    ref = player;
    value4 = fourth;
    choices = six;
    mark = entryMark;
    value5 = fifth;
    value6 = sixth;
}

void NetMemberParamBlock::Set(int32_t n, const int32_t* memberIds, const NetMemberSlotParam* memberParams,
                              int32_t memberCount, int32_t wordA, int32_t wordB) {
    // Clearing first leaves the places past the taken ones at their defaults. It also means that
    // the source arrays must not lie in this same block.
    Clear();
    const int32_t taken = std::clamp(n, 0, kNetRecordMembers);
    for (int32_t i = 0; i < taken; ++i) {
        ids[i] = memberIds[i];
        params[i] = memberParams[i];
    }
    // The count is stored as given, neither clamped nor tied to n, so a loop over ids needs its
    // own bound of nine.
    count = memberCount;
    words[0] = wordA;
    words[1] = wordB;
}
