// References to battle objects that scripts keep: 32-bit values, never
// pointers, so they mean the same after a snapshot is loaded into the pools.
// The low 16 bits are the object's pool handle (object_pools.h), the high 16
// its reuse serial at the time the reference was made. Freeing an object or
// taking it into play again moves its serial on, so an old reference names
// nothing and can never reach the object that took its slot.
#pragma once
#include <cstdint>

class CHARA_DATA;

using BtlObjRef = uint32_t;
constexpr BtlObjRef kBtlObjRefNone = 0;

// The reference of a pool object; none for null and for objects outside
// the pools.
BtlObjRef BtlObjRef_Of(const CHARA_DATA* object);
// The object a reference names; none for kBtlObjRefNone, for a value that
// names no pool slot and for a stale reference.
CHARA_DATA* BtlObjRef_Resolve(BtlObjRef ref);
