// Records of the script bindings that every battle object embeds: move
// records, command information and move status, and the character status
// record a fighter owns. The script subsystem owns these types and their
// operations; this header gathers them and gives the least of those not
// built yet (command information).
#pragma once
#include <cstdint>

#include "script/chara_status_data.h"
#include "script/move_request.h"
#include "script/mv_status.h"

// A fighter's move list and skill command list (script objects of the battle
// VM, each carrying a status stack of its own).
class CBtlMoveList;
class CBtlSkillCommandList;

// Command information: two command sub-records and a frame word.
struct CBtlCmdInfo {
    int32_t commands[2][10] = {};
    int32_t frame = 0;
};
