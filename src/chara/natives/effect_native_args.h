// What the natives of the effect-object family share: object handles in and
// out, class instances and arrays read from table slots, the absent marker,
// and the binders through which each theme adds its natives to "BMvEff".
#pragma once
#include <cstdint>

#include "chara/natives/core_natives.h"
#include "chara/objects/object_boxes.h"
#include "chara/objects/object_refs.h"
#include "script/move_table_classes.h"
#include "sqbind/marshal.h"
#include "sqbind/object.h"

namespace sqbind {
class Table;
}

// The slot value that means "not given": the state it would set stays.
constexpr int32_t kSlotAbsent = -7654321;

// Natives that take a table change nothing when given anything else.
inline bool EffIsTable(const sqbind::Object& value) { return value.GetType() == OT_TABLE; }

// A handle on an object: {1, object}, or {0, none} without one.
inline BtlSqCoreFunc::CCharaData EffHandle(const CHARA_DATA* object) {
    BtlSqCoreFunc::CCharaData handle;
    handle.ref = BtlObjRef_Of(object);
    handle.IsDone = handle.ref != kBtlObjRefNone ? 1 : 0;
    return handle;
}

// The native object of a bound class instance held in `value`; none when it
// holds something else.
template <class T>
T* EffInstance(const sqbind::Object& value) {
    if (value.GetType() != OT_INSTANCE) return nullptr;
    HSQUIRRELVM v = value.GetVM();
    value.Push();
    T* object = sqbind::detail::InstanceObject<T>(v, -1);
    sq_pop(v, 1);
    return object;
}

// The object a set handle in slot `name` names; none for an unset handle, a
// stale one or a slot without a handle.
CHARA_DATA* EffSlotTarget(const sqbind::Object& table, const char* name);

// Up to `count` integer elements of an array into `out` (elements that are
// missing or not integers leave their entry as it was); false when `value`
// is no array.
bool EffReadIntArray(const sqbind::Object& value, int32_t* out, int32_t count);

// Each theme binds its natives into the family's table.
void EffectRandomNatives_Bind(sqbind::Table& table);
void EffectObjectNatives_Bind(sqbind::Table& table);
void ThrowNatives_Bind(sqbind::Table& table);
void BoxCheckNatives_Bind(sqbind::Table& table);
void PointStatusNatives_Bind(sqbind::Table& table);
void CameraStopNatives_Bind(sqbind::Table& table);
void ColourNatives_Bind(sqbind::Table& table);
void CutInNatives_Bind(sqbind::Table& table);
void OverlayNatives_Bind(sqbind::Table& table);
void GaugeNatives_Bind(sqbind::Table& table);
void HudNatives_Bind(sqbind::Table& table);

// A pattern named by a script value: a string is looked up by name in the
// motion list of `object` (data type 0) or of the common effect data (data
// type 1); an integer is the index itself. -1 for a name nobody has, another
// data type or any other value.
int32_t EffResolvePattern(const sqbind::Object& value, const CHARA_DATA& object, int32_t dataType);

// A box selection of a script: [type, start, count]. The type may be a
// number 0-3 or the name "Kasanari", "Kurai", "Etc" or "Attack"; another
// type selects no boxes.
struct EffBoxSelection {
    int32_t type = -1;
    int32_t start = 0;
    int32_t count = 1;
};
// False when `value` is no array.
bool EffReadBoxSelection(const sqbind::Object& value, EffBoxSelection& out);
// Points `query` at the object's current frame with the selection's boxes;
// false, with no boxes, for a type outside 0..3. A start outside the group
// (negative ones too) counts as 0; a count of 0 or one past the group's end
// runs to its end.
bool EffBoxQuery_Open(BoxQuery& query, const CHARA_DATA& object, const EffBoxSelection& selection);

// Arc cosine by the game's own arithmetic (the battle may not depend on the
// C library's), for -1 <= x <= 1.
double EffAcos(double x);
