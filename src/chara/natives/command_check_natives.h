// The command-check family: the table "BCMDTbl" through which command and
// move scripts decide whether a skill may start (life, gauge, position,
// cancel rules, air jumps, combo limits, the last recognised command), its
// class "CmdInfo" over the fighters' command records, the constants
// "BCMDConst" and the debugging tables "debuglog", "debugfont" and
// "debugfontL". Natives act on the current object and answer 0 (or the
// all-zero command record) when there is none; an index outside a record
// answers 0.
#pragma once
#include <cstdint>

class CHARA_DATA;
class CSquirrel;

// The cancel test of a move change: 255 while the object may act;
// otherwise 1 when one of the asked kinds (bit 1 the first cancel level, 2
// the second, 4 and 8 the cancel flags) lets the current frame be cancelled
// now, else 0.
int32_t Chara_CheckCancel(CHARA_DATA& object, int32_t bits);
// Cancel level `which` (0 normal, else special) of the current frame, which
// a running asStatusFlag slot replaces unless its byte is 255.
int32_t Chara_CancelLevel(const CHARA_DATA& object, int32_t which);

// Registers the family on the battle VM.
void CommandCheckNatives_Register(CSquirrel& host);
