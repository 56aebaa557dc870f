// The core object natives ("BMvCore"): how scripts name battle objects.
// Scripts never hold pointers; they hold CCharaData handles (object_refs.h)
// on the current object, its player, parent, captured object, last attacker,
// victim and catch, the nearest enemy, the side's active fighter and tag
// partner, and the other object of a hit check. A script makes another
// object current for a while by pushing its handle on the status stack, and
// walks the objects the current object created with a CFindObject.
//
// A handle whose object was freed, or freed and taken again, names nothing:
// it pushes nothing, is no player and changes no link. Natives called
// without a current object answer 0 or an empty handle.
#pragma once
#include <cstdint>

#include "chara/objects/object_refs.h"
#include "sqbind/object.h"

class CHARA_DATA;
class CSquirrel;

namespace BtlSqCoreFunc {

// A copy of a handle: it does not follow its object's later changes.
struct CCharaData {
    int32_t IsDone = 0;  // 1 when the handle names an object
    BtlObjRef ref = kBtlObjRefNone;

    // Makes the object current (pushes it on the status stack): 1, or 0
    // with nothing pushed when the handle names no object.
    int32_t push() const;
    // Pops the status stack; 1.
    int32_t pop() const;
    int32_t isdone() const { return IsDone; }
    // 1 when the handle names a fighter (an object with an owner player).
    int32_t isPlayer() const;
    // The script property "data" reads null; scripts reach the object only
    // through the natives, and what they assign to it is dropped.
    sqbind::Object Data() const { return {}; }
    void SetData(sqbind::Object) {}
};

// Walks the list of objects that the current object at construction had
// created, optionally only those of one team.
class CFindObject {
public:
    CFindObject();
    // Starts again from the first object.
    void SetFirst();
    // The next object of team `teamId` (-1: any); an empty handle at the end.
    CCharaData Get(int32_t teamId);

private:
    int32_t done_ = 1;
    int32_t index_ = 0;
    int32_t count_ = 0;  // objects handed out or passed over so far
    BtlObjRef creator_ = kBtlObjRefNone;
};

}  // namespace BtlSqCoreFunc

// The other object of the script checks "CheckSousai" and "CheckAttackCatch":
// hit resolution names it before it calls them and clears it after
// ("GetParamCharaData" with index 0).
void BtlCore_SetParamObject(const CHARA_DATA* object);

// The family's registration on the battle VM: the table "BMvCore" with its
// natives and the classes "CCharaData" and "CFindObject".
void CoreNatives_Register(CSquirrel& host);
