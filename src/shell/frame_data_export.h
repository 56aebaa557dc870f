// A developer tool that writes the moves of one character as a table of
// frame data (startup, active and recovery frames, advantage on hit and on
// guard, damage and its corrections, guard kinds, recovery options) to a
// text file: one line per move, cells separated by commas. The caller picks
// the columns and their order, may exclude moves by name, names the file,
// then writes the header and the rows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum FrameDataColumn : int32_t {
    kFdNo = 0,
    kFdMoveName,
    kFdAttack,
    kFdStartup,
    kFdActive,
    kFdRecovery,
    kFdPosSt,
    kFdGuard,
    kFdGuardAir,
    kFdExgPlus,
    kFdHitBack,
    kFdGuardBack,
    kFdCorrectVal,
    kFdOnHit,
    kFdOnGuard,
    kFdExgEff,
    kFdDamageEff,
    kFdUkemiTime,
    kFdNoUkemiFlag,
    kFdAtkxDameff,
    kFdColumnCount,
};

// One entry of a move's phase list (kind 0 inactive, 1 active, others
// ignored) or posture list (kind 1 airborne, else ground).
struct FrameDataPhase {
    int32_t kind = 0;
    int32_t frames = 0;
};

// One hit element of a move, as the character engine keeps it.
struct FrameDataElement {
    int32_t validity = 0;  // negative: the element has no hit data
    int32_t secondFlag = 0;
    int32_t hitCount = 1;
    int32_t damage = 0;
    int32_t meterGain = 0;
    uint32_t guardFlags = 0;
    int32_t hitStun = 0;
    int32_t guardStun = 0;
    int32_t correctionKind = 0;
    int32_t correctionValue = 0;
    int32_t correctionS = 0;
    int32_t correctionR = 0;
    int32_t recoveryTime = 0;
    int32_t recoveryTime2 = 0;
    uint32_t noRecoveryFlags = 0;
};

struct FrameDataMove {
    std::string name;
    bool excluded = false;
    std::vector<FrameDataPhase> phases;
    std::vector<FrameDataPhase> postures;
    std::vector<FrameDataElement> elements;
    // Start frames of the move's timed hit list.
    std::vector<int32_t> timedStarts;
};

struct FrameDataMoveList {
    int32_t charaIndex = 0;
    // Empty when the character has no table entry.
    std::string charaName;
    std::vector<FrameDataMove> moves;
};

// The list the tool writes; none is set until a caller hands one over.
void FrameData_SetMoveList(FrameDataMoveList* list);

void FrameData_SetFileName(const char* name);
// 1 when the file is open (an open file stays open); 0 when it cannot be.
int32_t FrameData_Open();
int32_t FrameData_Close();

int32_t FrameData_AddColumn(int32_t id);
// By header text ("No" for the row number); 1 whether or not one was added.
int32_t FrameData_AddColumnByName(const char* name);
// The id of the index-th chosen column; kFdColumnCount when out of range.
int32_t FrameData_GetColumn(int32_t index);
int32_t FrameData_ColumnCount();
void FrameData_ClearColumns();

// Marks every move of that name; answers how many were marked.
int32_t FrameData_ExcludeMove(const char* name);

// The header line and an empty line; 0 without an open file.
int32_t FrameData_WriteHeader();
// 1 when the move's row was written.
int32_t FrameData_WriteRow(int32_t moveIndex, int32_t rowNumber);
// Every move not excluded, rows numbered from 0; 0 without an open file.
int32_t FrameData_WriteAll();

// "XXX_TypeError_XXX" for an unknown id.
const char* FrameData_ColumnName(int32_t id);
void FrameData_HeaderText(std::string* out);
std::string FrameData_RowText(const FrameDataMove& move, int32_t rowNumber);
const char* FrameData_CharaName();

// The frame counts the cells are built from.
int32_t FrameData_MoveStartup(const FrameDataMove& move);
int32_t FrameData_MoveRecovery(const FrameDataMove& move);
int32_t FrameData_MoveActiveTail(const FrameDataMove& move);
int32_t FrameData_DamageEfficiency(const FrameDataElement& element);
