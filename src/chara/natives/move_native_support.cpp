/*
 * Finds the current object unless it is frozen, reads the common timed-slot fields and adds raw
 * closures to a script table.
 */
#include "chara/natives/move_native_support.h"

#include "chara/timing/frame_gates.h"
#include "script/slot_readers.h"

CHARA_DATA* BtlScript_CurrentUnfrozen() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    return object && !Chara_IsFrozen(*object) ? object : nullptr;
}

TimedSlotArgs TimedSlotArgs_Read(const sqbind::Object& table) {
    TimedSlotArgs args;
    args.value = Sqrat_GetShortSlot(table, "val", 0);
    args.time = Sqrat_GetIntSlot(table, "time", 0);
    // Only the low byte of the 16-bit value is kept.
    args.flag = uint8_t(Sqrat_GetShortSlot(table, "flag", 0));
    return args;
}

void MoveNative_BindRawMethod(HSQUIRRELVM v, const char* name, SQFUNCTION method) {
    sq_pushstring(v, name, -1);
    sq_newclosure(v, method, 0);
    sq_setnativeclosurename(v, -1, name);
    // Name and closure lie above the table, hence -3; both are popped, leaving the stack as it
    // was.
    sq_newslot(v, -3, SQFalse);
}
