// Life bookkeeping around a hit: the knock-out check that asks the
// fighter's script, and keeping life and recoverable life in range.
#pragma once
#include <cstdint>

#include "chara/battle_object.h"

constexpr int32_t kKoCheckKnockedOut = 100;

// The script's "KoCheck": 100 when it answered 100, otherwise 1.
int32_t BtlChara_CallKoCheck(CHARA_DATA& object);
// Negative life or recoverable life become 0; with a status record both are
// capped at the maximum life, and the recoverable life is raised to the life
// when below it.
void Chara_ClampLife(CHARA_DATA& object);
