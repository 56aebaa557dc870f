// Links between battle objects in a snapshot block: a link is written as its
// pool handle, and a reader refuses a handle outside the pools.
#pragma once
#include <cstdint>
#include <type_traits>

#include "chara/objects/object_pools.h"
#include "files/snapshot_archive.h"

// A link into the pools, as its pool handle. Most links are empty: those
// take no call.
template <bool TestsBounds, typename T>
void Snap_Link(SnapWriterOf<TestsBounds>& ar, T* const& object) {
    ar.Int(object ? uint32_t(BtlObj_GetHandle(object)) : uint32_t(kBtlObjHandleNone));
}

template <bool TestsBounds, typename T>
void Snap_Link(SnapReaderOf<TestsBounds>& ar, T*& object) {
    BtlObjHandle handle = kBtlObjHandleNone;
    ar.Int(handle);
    CHARA_DATA* found = BtlObj_FromHandle(handle);
    if (handle != kBtlObjHandleNone && !found) ar.Fail();
    if constexpr (std::is_same_v<std::remove_const_t<T>, CHARA_DATA>) {
        object = found;
    } else {
        // A link to a fighter must name one of the fighter slots.
        if (handle > kBtlObjHandleStandalone) ar.Fail();
        object = handle > kBtlObjHandleStandalone ? nullptr : static_cast<T*>(found);
    }
}
