// The network service's session functions: each acts on the process's one
// session manager (and its joined room), as the online menus and the
// network layer call them. Game thread only.
#pragma once
#include <cstdint>

#include "net/matchmaking/session_manager.h"

struct GameSessionRecord;

CSessionManager& SessionManager_Get();

// The join target becomes the entry's session id; none clears it.
void NetJoinTarget_Set(const GameSessionRecord* entry);
// A notice to a member of the joined room, under the room's mutex; the
// line's result (0 when the same notice is already under way).
int32_t GameSessionRoom_SendNoticeLocked(const NpAccountIdRecord& recipient, uint64_t target, int32_t value);

// Start create and start join: the member table emptied first.
bool SessionRoom_StartCreate();
bool SessionRoom_StartJoin();
// Leaves the room; 0.
int32_t SessionRoom_Leave();
// The joined room's operation status; while it is pending, by state: 3
// working, 1 in the room, 2 left, -3 failed, 4 idle.
int32_t SessionRoom_Status();
// The operation error when the operation failed, else the room's error.
int32_t SessionRoom_PendingCode();
// The room's boolean attribute 9 patched to 1 (the room shows as playing):
// slot 3 prepared and started at once; 0 or the slot start's code (-977
// when this machine does not own the room).
int32_t SessionRoom_PatchAttribute9On();
// Slot 0's put request gets boolean attribute 9 marked set; false when it
// was set already or slot 0 holds no put request.
bool SessionRoom_PutAttribute9Off();
