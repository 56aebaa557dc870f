// What the battle asks of a fighter's move script by name, beside the
// per-frame callbacks: the moves for the round entrance and the result
// screen, decisions (clash, knock-out, throw) and event notices that carry an
// information record. The names are functions of the move list's table
// itself ("<NAME>_MoveTable.KoCheck"), called with that table as `this`.
//
// Each call makes the object current for its length (on the owner's move
// list and on g_BtlStatusStack); both stacks are as they were afterwards,
// also when the script failed. A function the script does not define is
// never an error: decisions answer 1, names answer none, notices do nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "script/move_table_classes.h"

class CBtlMoveList;
class CHARA_DATA;

// Bits of PLAYER_DATA::resultFlags.
enum BtlResultFlag : uint8_t {
    kResultNoEntranceMotion = 0x1,
    kResultNoResultMotion = 0x2,
    kResultTimeUp = 0x8,  // the side's entry timer ran out
};

// 1 when the list's table has a member of that name that is not null; 0 for
// an empty name or a list without a table.
int32_t MoveList_HasMember(const CBtlMoveList* list, const char* name);
// Calls the list's function `name` with the list's top entry as the current
// object; its result when it returned a string, else none (also for an
// empty name, a missing function or a failed call).
std::optional<std::string> MoveList_CallString(CBtlMoveList* list, const char* name);

// A decision ("CheckSousai", "KoCheck", "CheckAttackCatch"): the function's
// integer result; 1 when there is no such function, no move list or the
// call failed.
int32_t Chara_CallIntByName(CHARA_DATA& object, const char* name);

// Event notices. The script receives a copy of the record; what it changes
// in the copy is written back to `info` when the call returns, so a script
// that keeps the instance never reaches the caller's memory.
// "Mv_" + name, for a hit's effect.
void Chara_CallHitEffect(CHARA_DATA& object, const char* name, BtlMvFunc::MvHitEffectInfo& info);
// "AttackImpact" for the attacker, "DamageImpact" for the one hit.
void Chara_CallHitImpact(CHARA_DATA& object, const char* name, BtlMvFunc::MvHitImpactInfo& info);
// "GeneralInterrupt".
void Chara_CallGeneralInterrupt(CHARA_DATA& object, BtlMvFunc::MvInterruptInfo& info);

// The round entrance: the move "GetEntranceMvName" names when the script
// defines it, else "Mv_Neutral" with kResultNoEntranceMotion noted on the
// owner; the change is applied at once. Answers the move changes' result.
int32_t Chara_PlayEntranceMotion(CHARA_DATA& object);
// The result screen: the same with "GetResultMvName"; without a motion
// nothing is requested and kResultNoResultMotion is noted.
int32_t Chara_PlayResultMotion(CHARA_DATA& object);
