/*
 * Saves and loads the object order list through a single visitor, kVisitOrderList, which serves
 * both directions and so keeps their byte layouts the same. The last two functions apply it to the
 * global list.
 */
#include "battle/hud/object_order_list.h"

#include <type_traits>

#include "files/snapshot_archive.h"

BtlObjOrderList g_BtlObjOrderList;

namespace {

// One flags byte and a four-byte value.
constexpr size_t kOrderItemBytes = 5;

constexpr auto kVisitOrderList = [](auto& ar, auto& list) {
    size_t count = list.items.size();
    ar.Count(count, kOrderItemBytes);
    ar.Int(list.head);
    // Has to come before the loop, which fills only entries that already exist.
    if constexpr (std::remove_reference_t<decltype(ar)>::kReading) list.items.resize(count);
    for (auto& item : list.items) {
        ar.Int(item.flags);
        ar.Int(item.value);
    }
};

}  // namespace

size_t BtlObjOrderList_Serialize(const BtlObjOrderList& list, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitOrderList, list);
}

size_t BtlObjOrderList_Deserialize(BtlObjOrderList& list, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitOrderList, list);
}

size_t BtlObjOrderList_Save(uint8_t* out, size_t room) { return BtlObjOrderList_Serialize(g_BtlObjOrderList, out, room); }
size_t BtlObjOrderList_Load(const uint8_t* in, size_t size) {
    return BtlObjOrderList_Deserialize(g_BtlObjOrderList, in, size);
}
