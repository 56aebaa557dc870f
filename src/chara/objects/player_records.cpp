/*
 * Puts an aura back to its defaults, clearing its owner link too.
 */
#include "chara/objects/player_records.h"

void BtlAura_Reset(BtlAura& aura) { aura = BtlAura{}; }
