/*
 * Moves character choices both ways: a record's two values are written over the select's on each
 * call, and a side's choice goes out through the default lobby, or is dropped when there is none.
 */
#include "online/rooms/chara_select_sync.h"

#include "online/rooms/lobby_session.h"

namespace {
void ApplyChoice(const NetCharaChoice& from, CharaSelOnlineChoice* to) {
    to->value1 = from.value1;
    to->value2 = from.value2;
    if (from.decided) to->decided = 1;
}
}  // namespace

void NetCharaSync_ApplyToSelect(const NetCharaSync& sync, CharaSelOnlineSetup* setup) {
    for (int32_t side = 0; side < kCharaSelSides; ++side) ApplyChoice(sync.side[side], &setup->side[side]);
    ApplyChoice(sync.shared, &setup->shared);
}

void NetCharaSync_SendEntry(uint8_t side, uint8_t value1, uint8_t value2, bool decided) {
    if (NetLobbyState* lobby = NetLobby_Default()) lobby->SendCharaSide(side, value1, value2, decided);
}
