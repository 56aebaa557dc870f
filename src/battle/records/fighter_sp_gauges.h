// Operations over every pooled fighter's SP gauge record (g_BtlPlayerSpGauges,
// kept beside the fighter pool in pool order because the character engine
// below the battle cannot hold the battle's record type; BtlPcGauge_Of finds
// one fighter's). The HUD step steps the active fighters' records
// once a frame; the battle-state snapshot carries all twelve.
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/records/sp_gauge.h"

// Every record to one bar of maximum and empty.
void BtlSpGauges_InitAll();
// Every record to its round start, keeping maximum and tuning.
void BtlSpGauges_ResetRound();
// The twelve records in pool order (114 bytes each); 0 when the buffer is
// short.
size_t BtlSpGauges_Save(uint8_t* out, size_t room);
size_t BtlSpGauges_Load(const uint8_t* in, size_t size);
