// The natives of "BMvEff" that colour the current object: a flash, a tint
// and its draw type.
#include <algorithm>

#include "chara/natives/effect_native_args.h"
#include "chara/natives/script_current.h"
#include "script/slot_readers.h"
#include "sqbind/sqbind.h"

namespace {

// Nothing is written unless there is a current object and the argument passes the table test, yet
// the script gets 1 either way, so the answer says nothing about success. A slot left out of the
// table counts as 0; it does not keep the object's earlier value.
int32_t SetCharaFlash(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 1;
    object->flashColor = uint32_t(Sqrat_GetIntSlot(params, "color", 0));
    object->flashType = uint8_t(Sqrat_GetIntSlot(params, "type", 0));
    object->flashTime = object->flashTime2 = int16_t(Sqrat_GetIntSlot(params, "time", 0));
    object->flashInTime = int16_t(Sqrat_GetIntSlot(params, "intime", 0));
    return 1;
}

// The fade-in of a tint is never longer than the tint itself.
int32_t SetCharaColor(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 1;
    const int32_t time = Sqrat_GetIntSlot(params, "time", 0);
    object->tintColor = uint32_t(Sqrat_GetIntSlot(params, "color", 0));
    object->tintType = uint8_t(Sqrat_GetIntSlot(params, "type", 0));
    object->tintTime = object->tintTime2 = int16_t(time);
    // With no intime slot the fade-in takes the whole time. With time 30, an intime of 50 is cut
    // to 30 and one of 10 stays. The limit is applied before the values narrow to 16 bits.
    object->tintInTime = int16_t(std::min(Sqrat_GetIntSlot(params, "intime", time), time));
    return 1;
}

int32_t SetCharaDrawType(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return 1;
    object->drawType = uint8_t(Sqrat_GetIntSlot(params, "type", 0));
    return 1;
}

}  // namespace

void ColourNatives_Bind(sqbind::Table& table) {
    table.Func("SetCharaFlash", SetCharaFlash)
        .Func("SetCharaColor", SetCharaColor)
        .Func("SetCharaDrawType", SetCharaDrawType);
}
