/*
 * Converts small battle records to big-endian bytes and back. One visitor per record kind names
 * its fields in stored order, and the writer and the reader both hand that visitor to Snap_Save or
 * Snap_Load, so a field added there changes both directions together. The command group nests the
 * ten-word converters as blocks, and the two lists run their element visitor through
 * VisitElements. A direction lookup that shares nothing with the converters closes the code.
 */
#include "chara/objects/record_converters.h"

#include <algorithm>
#include <iterator>

#include "chara/objects/battle_object.h"
#include "files/snapshot_archive.h"

namespace {

constexpr auto kVisitPair = [](auto& ar, auto& pair) {
    ar.Int(pair.a);
    ar.Int(pair.b);
};

// The ten words as one record, so that Snap_Load can hold a copy.
struct TenWords {
    int32_t words[10] = {};
};
constexpr auto kVisitTenWords = [](auto& ar, auto& record) { ar.Ints(record.words); };

// The frame is stored first although the struct declares it last: 4 bytes, then two blocks of 40,
// 84 in all.
constexpr auto kVisitGroup = [](auto& ar, auto& group) {
    ar.Int(group.frame);
    for (auto& record : group.commands) ar.Block(record, BtlTenWords_Write, BtlTenWords_Read);
};

// Four words and eight 16-bit values make 16 + 16 = 32 bytes. kRecord32Bytes must follow a change
// here, since the list's count is tested with it.
constexpr auto kVisitRecord32 = [](auto& ar, auto& record) {
    ar.Ints(record.words);
    ar.Ints(record.values);
};
constexpr auto kVisitRecord12 = [](auto& ar, auto& record) {
    ar.Ints(record.words);
    ar.Ints(record.values);
};

// The elements of a list, after its count was read or written.
template <typename Ar, typename Elements, typename Visit>
void VisitElements(Ar& ar, Elements& elements, size_t count, Visit visit) {
    // A load sizes the list here, so ar.Count must have accepted the count first. A save walks the
    // elements it has and does not use the count.
    if constexpr (Ar::kReading) elements.assign(count, typename Elements::value_type{});
    for (auto& element : elements) visit(ar, element);
}

// Both words come before the count here, unlike in the 12-byte list. Three elements take 12 + 3 *
// 32 = 108 bytes.
constexpr auto kVisitRecord32List = [](auto& ar, auto& list) {
    ar.Int(list.first);
    ar.Int(list.second);
    size_t count = list.elements.size();
    ar.Count(count, kRecord32Bytes);
    VisitElements(ar, list.elements, count, kVisitRecord32);
};

constexpr auto kVisitRecord12List = [](auto& ar, auto& list) {
    ar.Int(list.first);
    size_t count = list.elements.size();
    // The second word stands between the count and the elements; the count
    // is held against the bytes left before anything is sized by it, and
    // the elements' own reads find a list cut short after that.
    ar.Count(count, kRecord12Bytes);
    ar.Int(list.second);
    VisitElements(ar, list.elements, count, kVisitRecord12);
};

}  // namespace

size_t BtlWordPair_Write(const PairValue& pair, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitPair, pair);
}

size_t BtlWordPair_Read(PairValue& pair, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitPair, pair);
}

size_t BtlTenWords_Write(const BtlTenWords& words, uint8_t* out, size_t room) {
    TenWords record;
    std::copy(std::begin(words), std::end(words), record.words);
    return Snap_Save(out, room, kVisitTenWords, record);
}

size_t BtlTenWords_Read(BtlTenWords& words, const uint8_t* in, size_t size) {
    TenWords record;
    const size_t used = Snap_Load(in, size, kVisitTenWords, record);
    // A failed read returns 0 and skips the copy, so the caller's words keep their old values.
    if (used) std::copy(std::begin(record.words), std::end(record.words), words);
    return used;
}

size_t BtlTenWordPairGroup_Write(const CBtlCmdInfo& group, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitGroup, group);
}

size_t BtlTenWordPairGroup_Read(CBtlCmdInfo& group, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitGroup, group);
}

size_t BtlRecord32_Write(const BtlRecord32& record, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitRecord32, record);
}

size_t BtlRecord32_Read(BtlRecord32& record, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitRecord32, record);
}

size_t BtlRecord32List_Write(const BtlRecord32List& list, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitRecord32List, list);
}

size_t BtlRecord32List_Read(BtlRecord32List& list, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitRecord32List, list);
}

size_t BtlRecord12_Write(const BtlRecord12& record, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitRecord12, record);
}

size_t BtlRecord12_Read(BtlRecord12& record, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitRecord12, record);
}

size_t BtlRecord12List_Write(const BtlRecord12List& list, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitRecord12List, list);
}

size_t BtlRecord12List_Read(BtlRecord12List& list, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitRecord12List, list);
}

int32_t BtlDirLookup(const int32_t (&table)[6], int32_t kind) {
    switch (kind) {
    case 1: return table[1];
    case 2: return table[2];
    case 4: return table[3];
    // The entries for 6 and 8 run against numeric order: 6 takes entry 5 and 8 takes entry 4.
    case 6: return table[5];
    case 8: return table[4];
    // Directions 3, 5, 7 and 9 and values off the pad end here, so no kind reads outside the
    // table.
    default: return table[0];
    }
}
