// The room's character-select record and character select's online set-up:
// the record copied into the select, and the select's local fighter
// reported to the room's host.
#pragma once
#include <cstdint>

#include "charaselect/select_online_setup.h"
#include "net/rooms/chara_sync.h"

// Per side and for the shared choice: both values, and the decided flag
// set when the record's choice is decided (an undecided one leaves the
// select's flag as it was).
void NetCharaSync_ApplyToSelect(const NetCharaSync& sync, CharaSelOnlineSetup* setup);
// The select's sender: a side's choice to the default lobby's host.
void NetCharaSync_SendEntry(uint8_t side, uint8_t value1, uint8_t value2, bool decided);
