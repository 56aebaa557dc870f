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

constexpr auto kVisitGroup = [](auto& ar, auto& group) {
    ar.Int(group.frame);
    for (auto& record : group.commands) ar.Block(record, BtlTenWords_Write, BtlTenWords_Read);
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
    if (used) std::copy(std::begin(record.words), std::end(record.words), words);
    return used;
}

size_t BtlTenWordPairGroup_Write(const CBtlCmdInfo& group, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitGroup, group);
}

size_t BtlTenWordPairGroup_Read(CBtlCmdInfo& group, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitGroup, group);
}
