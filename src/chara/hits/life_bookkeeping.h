// Life bookkeeping around a hit: the knock-out check that asks the
// fighter's script, keeping life and recoverable life in range, and life
// growing back towards the recoverable life after a pause.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

constexpr int32_t kKoCheckKnockedOut = 100;

constexpr int32_t kKoCheckAlready = 2;

// The script's "KoCheck": 100 when it answered 100, otherwise 1.
int32_t BtlChara_CallKoCheck(CHARA_DATA& object);
// The knock-out check of a hit or a forced KO: kKoCheckAlready when the
// object's owner is knocked out already, 0 while its life is above 0;
// otherwise the script's "KoCheck" answers (1 or kKoCheckKnockedOut) and
// the life becomes 0. The caller marks the owner knocked out.
int32_t BtlChara_KoCheck(CHARA_DATA& object);
// The ways a fighter is finished, as its finish list names them.
enum BtlFinishWay : int32_t {
    kFinishByStrike = 0,  // finish entry "normal", type 0
    kFinishByThrow = 1,   // finish entry "throw", type 1
};

// Marks the object's owner knocked out (KO kind 1 unless given, its two KO
// words 0).
void BtlChara_MarkKnockedOut(CHARA_DATA& object, int32_t koKind = 1);
// Whether the object's owner is marked knocked out.
bool BtlChara_IsKnockedOut(const CHARA_DATA& object);
// The KO kind a finish by `way` gives (the hit services decide; 1 without).
int32_t BtlChara_FinishKoKind(int32_t way);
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
