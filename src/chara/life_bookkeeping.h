// Life bookkeeping around a hit: the knock-out check that asks the
// fighter's script, keeping life and recoverable life in range, and life
// growing back towards the recoverable life after a pause.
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
// The regeneration pause starts again (a hit calls it): the status record's
// delay ("powUpStopFrameDefault"); 0 without a record.
void Chara_ResetLifeRegenDelay(CHARA_DATA& object);
// Once a frame while the world runs: a running pause counts down; after it,
// life below the recoverable life grows by the status record's amount
// ("powUpHealDefault"), never beyond the recoverable life.
void Chara_StepLifeRegen(CHARA_DATA& object);
