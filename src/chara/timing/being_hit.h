// Whether fighters are being hit or held, which stop time, the frame entry and
// the life gauge display ask.
#pragma once
#include <cstdint>

class CHARA_DATA;

// A fighter being hit or held: captured, or in a hit reaction without
// guarding, unless its owner's hit-check option is set.
bool Chara_IsBeingHit(const CHARA_DATA& fighter);
// No live fighter of the side in the update list is being hit or held.
bool BtlSide_IsFreeOfHits(int32_t side);
