// What the CPU opponent reads of the fighters: the state words and position
// bits of its status block, the fighter's cancel and grab tests, and the
// guard answer the attack impact asks for. Fighters are named by their
// player-pool index (-1 none).
#pragma once
#include <cstdint>

class CHARA_DATA;
struct CComUpdateSt;

// The state word of a fighter: can act, guarding or damaged in a hit state,
// grabbed, attacking or a chance to be punished, in hit stop.
int32_t BtlCom_GetStateFlags(const CHARA_DATA& fighter);
// Fills the block's fighter fields from `self` and its nearest opponent
// (clears them for none); the caller sets the reader's own counters.
void BtlCom_FillFighterStatus(CComUpdateSt& st, CHARA_DATA* self);
// The fighter's cancel test of `kind` (1 normal, 2 special).
bool BtlCom_CancelTest(int32_t character, int32_t kind);
bool BtlCom_IsGrabbed(int32_t character);
// In a hit or guard reaction.
bool BtlCom_InHitState(const CHARA_DATA& fighter);
// The fighter's height: its vertical position plus its offset (negative is up).
int32_t BtlCom_Height(const CHARA_DATA& fighter);
// The player-pool index of a fighter, -1 for anything else.
int32_t BtlCom_CharacterIndex(const CHARA_DATA* object);
CHARA_DATA* BtlCom_Character(int32_t character);
