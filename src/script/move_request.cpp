/*
 * Fills and copies move records: Assign admits a request by priority, TakeFrom keeps what is
 * remembered of a move, and the two accessors check the index before touching the array.
 */
#include "script/move_request.h"

#include <algorithm>
#include <utility>

namespace {

bool IsMoveCode(int32_t index) { return index >= 0 && index < kMoveCodeCount; }

}  // namespace

void MvChangeRequest::Clear() {
    // Swapping with a fresh record, instead of emptying the name, hands the old string buffer to
    // `empty`, which frees it on return.
    MvChangeRequest empty;
    std::swap(*this, empty);
}

int32_t MvChangeRequest::Assign(const MvChangeRequest& request, int32_t force) {
    // With priority 5 held, a request of 5 gets in; one of 4 changes nothing unless forced.
    if (!force && priority > request.priority) return 0;
    priority = request.priority;
    mvName = request.mvName;
    cmdNumber = request.cmdNumber;
    cmdParam = request.cmdParam;
    finalizeState = request.finalizeState;
    deleteFlag = request.deleteFlag;
    changeWord = request.changeWord;
    std::copy(std::begin(request.moveCodeEx), std::end(request.moveCodeEx), moveCodeEx);
    mvAction = request.mvAction;
    // Must come after the deleteFlag copy above, which would overwrite it.
    if (mvName == kDeleteMoveName) deleteFlag = 1;
    return 1;
}

void MvChangeRecord::TakeFrom(const MvChangeRequest& move) {
    cmdNumber = move.cmdNumber;
    cmdParam = move.cmdParam;
    mvName = move.mvName;
    std::copy(std::begin(move.moveCodeEx), std::end(move.moveCodeEx), moveCodeEx);
    sparkDisableAttack = move.sparkDisableAttack;
    sparkDisableMove = move.sparkDisableMove;
    mvAction = move.mvAction;
}

int32_t MoveCode_Get(const int32_t (&codes)[kMoveCodeCount], int32_t index) {
    return IsMoveCode(index) ? codes[index] : 0;
}

void MoveCode_Set(int32_t (&codes)[kMoveCodeCount], int32_t index, int32_t value) {
    if (IsMoveCode(index)) codes[index] = value;
}
