/*
 * Yes-or-no answers worked out from the values passed in, with nothing stored or changed.
 */
#include "online/rooms/room_queries.h"

#include "net/online_menu_services.h"

namespace {

bool SpecialSubKind(int32_t subKind) { return subKind == 2 || subKind == 3; }

}  // namespace

bool NetMode_HasRoleOne(const NetRoomValues& values) {
    return NetMode_IsBattleKind(values.state) && values.role == 1 &&
           (values.flagByte || SpecialSubKind(values.subKind));
}

// Not the opposite of NetMode_HasRoleOne: in a battle state, role 1 with sub-kind 2 passes both
// while the flag byte is 0, and only that one once it is set.
bool NetMode_HasSubKindTwoThree(const NetRoomValues& values) {
    if (!NetMode_IsBattleKind(values.state)) return false;
    if (values.flagByte && values.role == 1) return false;
    return SpecialSubKind(values.subKind);
}

bool NetRoom_SubKindAboveZero(int32_t subKindPlusOne) { return subKindPlusOne >= 2 && subKindPlusOne <= 4; }

bool NetRoom_IsBusy(const NetRoomValues& values, bool subMenuBusy) {
    if (values.battlePhase != 0) return true;
    return subMenuBusy || SpecialSubKind(values.subKind) || values.entryOffer;
}
