/*
 * Turns pool objects into handle-plus-serial words and back, refusing a word whose serial no
 * longer matches.
 */
#include "chara/objects/object_refs.h"

#include "chara/objects/object_pools.h"

namespace {

constexpr int32_t kSerialShift = 16;
constexpr BtlObjRef kHandleMask = 0xFFFFu;

static_assert(kBtlObjHandleLast <= kHandleMask, "pool handles must fit below the serial");

}  // namespace

BtlObjRef BtlObjRef_Of(const CHARA_DATA* object) {
    const BtlObjHandle handle = BtlObj_GetHandle(object);
    if (handle == kBtlObjHandleNone) return kBtlObjRefNone;
    // Effect object 0 with serial 2 gives 0x2000E.
    return BtlObjRef(object->reuseSerial) << kSerialShift | handle;
}

CHARA_DATA* BtlObjRef_Resolve(BtlObjRef ref) {
    CHARA_DATA* object = BtlObj_FromHandle(ref & kHandleMask);
    // Null must be ruled out before the serial is read.
    if (!object || object->reuseSerial != ref >> kSerialShift) return nullptr;
    return object;
}
