/*
 * Resets an aura by assigning a freshly constructed one over it.
 */
#include "chara/player_records.h"

void BtlAura_Reset(BtlAura& aura) { aura = BtlAura{}; }
