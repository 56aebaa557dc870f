// Records of the script bindings that every battle object embeds: move
// records, command information and move status, and the character status
// record a fighter owns. The script subsystem owns these types and their
// operations; this header gives the fields battle objects construct and clear.
#pragma once
#include <cstdint>
#include <string>

// A fighter's move list and skill command list (script objects of the battle
// VM, each carrying a status stack of its own).
class CBtlMoveList;
class CBtlSkillCommandList;

// The move being played or requested. An empty name means no move (for a
// pending request: nothing pending).
struct MvChangeRequest {
    int32_t cmdNumber = 0;
    int32_t cmdParam = 0;
    std::string mvName;
    int32_t moveCodeEx[8] = {};
    int32_t priority = 0;
    int32_t finalizeState = 0;  // 0 none, 1 finalize requested, 255 entered from a finalize
    int32_t finalizeCode = 0;
    int32_t deleteFlag = 0;
    int32_t changeWord = 0;
    int32_t sparkDisableAttack = 0;
    int32_t sparkDisableMove = 0;
    int32_t mvAction = 0;

    // Empty name, every word 0.
    void Clear() { *this = MvChangeRequest{}; }
};

// The previous move, copied at the last move change.
struct MvChangeRecord {
    int32_t cmdNumber = 0;
    int32_t cmdParam = 0;
    std::string mvName;
    int32_t moveCodeEx[8] = {};
    int32_t sparkDisableAttack = 0;
    int32_t sparkDisableMove = 0;
    int32_t mvAction = 0;
};

// Command information: two command sub-records and a frame word.
struct CBtlCmdInfo {
    int32_t commands[2][10] = {};
    int32_t frame = 0;
};

// A fighter's move status saved at the last move change.
struct MvStatus {
    int16_t head[3] = {};
    int32_t words[2] = {};
    int16_t tail[13] = {};
};

// The character status record a fighter owns. Only the gauge parameters that
// an object reset copies are given here.
struct CharaStatusData {
    int32_t reserved20000 = 0;
    int32_t reserved100 = 0;
    int32_t Liberate_Minus = 0;
    int32_t OverLiberate_Minus = 0;
    int32_t Liberate_SpMinusVal = 0;
    int32_t Liberate_SpMinusVal_AMO = 0;
    int32_t Liberate_SpMinusVal_DangerAMO = 0;
};
