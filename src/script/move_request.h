// Move records: the move an object plays (`move`), the request for its next
// move (`nextMove`) and a short copy of the previous move (`changeMove`).
//
// Nothing switches an object's move directly. Code and scripts post a
// request into `nextMove` under a priority rule (Assign), and the move
// change of the character engine carries it out at its next opportunity.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kMoveCodeCount = 8;

// finalizeState values.
enum MvFinalizeState : int32_t {
    kFinalizeNone = 0,
    kFinalizeRequested = 1,
    kFinalizeDone = 255,  // the move was entered from a finalize
};

// A request whose name is exactly this ends the object instead of starting
// a move.
inline constexpr const char* kDeleteMoveName = "...";

// The move being played or requested. An empty name means no move (for a
// pending request: nothing pending).
struct MvChangeRequest {
    int32_t cmdNumber = 0;
    int32_t cmdParam = 0;
    std::string mvName;
    int32_t moveCodeEx[kMoveCodeCount] = {};
    int32_t priority = 0;
    int32_t finalizeState = kFinalizeNone;
    int32_t finalizeCode = 0;
    int32_t deleteFlag = 0;
    int32_t changeWord = 0;
    int32_t sparkDisableAttack = 0;
    int32_t sparkDisableMove = 0;
    int32_t mvAction = 0;

    // Empty name, every word 0; the name's storage is given back.
    void Clear();
    bool HasName() const { return !mvName.empty(); }
    // Takes `request` unless this record's priority is higher and `force` is
    // 0: an equal priority replaces it. Copies priority, name, command
    // number and parameter, finalize state, delete flag, change word, move
    // codes and move action (not the finalize code or the spark-disable
    // words); the delete flag is then set when the new name is "...".
    // Returns 1 when taken, else 0.
    int32_t Assign(const MvChangeRequest& request, int32_t force);
};

// The previous move, copied at the last move change.
struct MvChangeRecord {
    int32_t cmdNumber = 0;
    int32_t cmdParam = 0;
    std::string mvName;
    int32_t moveCodeEx[kMoveCodeCount] = {};
    int32_t sparkDisableAttack = 0;
    int32_t sparkDisableMove = 0;
    int32_t mvAction = 0;

    void TakeFrom(const MvChangeRequest& move);
};

// One of the eight move codes; an index outside 0-7 reads 0 and a write to
// it is ignored (the index comes from scripts).
int32_t MoveCode_Get(const int32_t (&codes)[kMoveCodeCount], int32_t index);
void MoveCode_Set(int32_t (&codes)[kMoveCodeCount], int32_t index, int32_t value);

