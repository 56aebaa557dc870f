#include "net/matchmaking/session_functions.h"

#include "net/matchmaking/session_search.h"

namespace {
constexpr int32_t kAttributePlaying = 9;

int32_t StatusWhilePending(int32_t state) {
    switch (state) {
    case kJoinedRoomIn: return 1;
    case kJoinedRoomLeft: return 2;
    case kJoinedRoomFailed: return -3;
    case kJoinedRoomIdle: return 4;
    default: return 3;
    }
}

// Marks boolean attribute 9 set in a set of attributes (value kept);
// false when it was set already.
bool MarkPlayingSet(std::array<SessionBoolAttribute, kSessionAttributes>& bools, uint8_t value) {
    if (bools[kAttributePlaying].set) return false;
    bools[kAttributePlaying] = {1, value};
    return true;
}
}  // namespace

// Made on first use and kept to the end of the process: objects destroyed
// at exit (the command line's room among them) may still reach it.
CSessionManager& SessionManager_Get() {
    static CSessionManager* manager = new CSessionManager;
    return *manager;
}

void NetJoinTarget_Set(const GameSessionRecord* entry) {
    SessionManager_Get().SetJoinTarget(entry ? entry->sessionId : std::string());
}

int32_t GameSessionRoom_SendNoticeLocked(const NpAccountIdRecord& recipient, uint64_t target, int32_t value) {
    return SessionManager_Get().JoinedRoom().SendNotice(recipient, target, value);
}

bool SessionRoom_StartCreate() { return SessionManager_Get().StartCreate(); }
bool SessionRoom_StartJoin() { return SessionManager_Get().StartJoin(); }

int32_t SessionRoom_Leave() {
    SessionManager_Get().LeaveRoom();
    return 0;
}

int32_t SessionRoom_Status() {
    CGameSessionJoinedRoomManager& room = SessionManager_Get().JoinedRoom();
    return room.OperationStatus() != kRoomOpPending ? room.OperationStatus() : StatusWhilePending(room.State());
}

int32_t SessionRoom_PendingCode() {
    CGameSessionJoinedRoomManager& room = SessionManager_Get().JoinedRoom();
    return room.OperationStatus() == kRoomOpFailed ? room.OperationError() : room.Error();
}

int32_t SessionRoom_PatchAttribute9On() {
    CGameSessionJoinedRoomManager& room = SessionManager_Get().JoinedRoom();
    // A refused preparation leaves the slot empty, which the start reports.
    if (room.PrepareSlot(kRoomSlotPatch))
        static_cast<PatchGameSessionAttributesRequest*>(room.SlotRequest(kRoomSlotPatch))
            ->BoolAttributes()[kAttributePlaying] = {1, 1};
    return room.StartSlot(kRoomSlotPatch);
}

bool SessionRoom_PutAttribute9Off() {
    auto* put = static_cast<PutGameSessionAttributesRequest*>(
        SessionManager_Get().JoinedRoom().SlotRequest(kRoomSlotPut));
    return put && MarkPlayingSet(put->BoolAttributesKept(), 0);
}
