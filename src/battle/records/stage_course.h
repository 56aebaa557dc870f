// A single-play course read from the player character's course file and
// finished: the stages in course order, each with its opponent and
// background, the open ones (-1) drawn at random so that no opponent comes
// back before every candidate was met and no background shows twice in a
// row. The finished list is stored in the side's battle record, whose stage
// index walks through it.
//
// Course file "./BattleRes/BattleTable/battle_table_<short name>.txt": a
// script whose root table has a slot per course kind; that slot's "List"
// array holds, in its first element, "InvalidCharaList" (characters never
// drawn as opponents) and "StageTable" (the stages, keys "bg", "bgm",
// "enemy", "view_enemy", "boss", "kakusi", "windemo", "color", "demo",
// "enemy_type", "talkR"/"talkG"/"talkB", "view_bg"). Characters are given by
// number or by short name. At most 100 stages and 100 invalid characters
// are read.
#pragma once
#include <string>
#include <cstdint>

#include "chara/state/battle_side_record.h"

class CSquirrel;
namespace sqbind {
class Object;
}

constexpr const char* kBtlCourseFileFormat = "./BattleRes/BattleTable/battle_table_%s.txt";
constexpr int32_t kBtlCourseKindLast = 7;

// The root slot of course kind `kind` under the current mode (null above
// kind 7 and below 0).
const char* BtlStageTable_SlotName(int32_t kind);

// A character given by number, or by short name (-1 for a name the table
// does not know, and for any other value).
int32_t BtlStageTable_ReadChara(const sqbind::Object& value);

// Builds the course of `kind` from the course file already run on `vm` into
// the record's stage table; `playerChara` is the character running the
// course. 1 with the table loaded; 0 with it empty and not loaded when the
// kind has no slot or the slot has no first "List" element, or that list has
// no stage; then `problem` (when given) says which, for the log.
int32_t BtlStageTable_Build(BTL_PLAYER_RECORD& record, int32_t kind, CSquirrel& vm, int32_t playerChara,
                            std::string* problem = nullptr);

// Survival's refill of the table's first entry: reset, with a random
// character that may be drawn as an opponent (the battle's synchronised
// generator, so both ends of a replay or an online run draw alike), other
// than the one the entry held when `avoidPrevious` is set; 0 when none
// qualifies. Nothing for a table without entries.
void BtlStageTable_RefillFirstOpponent(BTL_PLAYER_RECORD& record, bool avoidPrevious);
// Rotates the entries before the last so that entry i becomes entry
// (start + i) mod (count - 1); the last stays. Nothing unless the count is
// above 2 and start below count - 1. Loaded or not: the record's form
// (BtlPcInfo_RotateStageTable) checks that.
void BtlStageTable_Rotate(BTL_PLAYER_RECORD& record, int32_t start);
