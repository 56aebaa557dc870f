/*
 * Reads typed values out of script tables and arrays without converting between kinds. The table
 * readers fetch a slot and check its type before using it; the array view pushes its object, asks
 * the VM and restores the stack, and GetAt relies on Length for its bounds.
 */
#include "script/slot_readers.h"

namespace {

bool SlotIsNumber(const sqbind::Object& value) {
    return value.GetType() == OT_INTEGER || value.GetType() == OT_FLOAT;
}

}  // namespace

int32_t Sqrat_GetIntSlot(const sqbind::Object& table, const char* name, int32_t fallback) {
    const sqbind::Object slot = table.GetSlot(name);
    return SlotIsNumber(slot) ? slot.ToInt() : fallback;
}

int16_t Sqrat_GetShortSlot(const sqbind::Object& table, const char* name, int16_t fallback) {
    const sqbind::Object slot = table.GetSlot(name);
    // The cast keeps the low 16 bits, so 70000 comes back as 4464.
    return SlotIsNumber(slot) ? int16_t(slot.ToInt()) : fallback;
}

const char* Sqrat_GetStringSlot(const sqbind::Object& table, const char* name) {
    // Only a string slot: its text lives in the table's string, which outlives
    // this local handle; a converted value would die with the handle.
    const sqbind::Object slot = table.GetSlot(name);
    return slot.GetType() == OT_STRING ? slot.ToString() : nullptr;
}

int32_t SQ_ObjectArray::Length() {
    if (length_ != kUnknownLength) return length_;
    const SQObjectType type = object_.GetType();
    if (type != OT_ARRAY && type != OT_TABLE && type != OT_STRING) return length_;
    HSQUIRRELVM v = object_.GetVM();
    object_.Push();
    length_ = sq_getsize(v, -1);
    sq_pop(v, 1);
    return length_;
}

int32_t SQ_ObjectArray::GetAt(sqbind::Object& out, int32_t n) {
    // For an object without a length, Length gives -1234, so this test refuses every n.
    if (n < 0 || n >= Length()) return 0;
    HSQUIRRELVM v = object_.GetVM();
    const SQInteger top = sq_gettop(v);
    object_.Push();
    sq_pushinteger(v, n);
    const bool found = SQ_SUCCEEDED(sq_get(v, -2));
    if (found) out = sqbind::Object(v, -1);
    // Restoring the saved top drops the object and whatever sq_get left, whether it succeeded or
    // failed.
    sq_settop(v, top);
    return found ? 1 : 0;
}
