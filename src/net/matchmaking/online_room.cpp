/*
 * Keeps hooks handed over by the layers above and passes calls on to them. While a hook is unset,
 * making a room gives null, adding a watcher gives false and the overlay step does nothing.
 */
#include "net/matchmaking/online_room.h"

namespace {
OnlineRoomMaker g_maker = nullptr;
void (*g_overlayStep)() = nullptr;
bool (*g_watcherAdd)(const PeerEntry& watcher) = nullptr;
}  // namespace

void OnlineRoom_SetMaker(OnlineRoomMaker maker) { g_maker = maker; }

void OnlineRoom_SetOverlayStep(void (*step)()) { g_overlayStep = step; }

void OnlineRoom_OverlayStep() {
    if (g_overlayStep) g_overlayStep();
}

void OnlineRoom_SetWatcherAdd(bool (*add)(const PeerEntry& watcher)) { g_watcherAdd = add; }

bool OnlineRoom_AddWatcher(const PeerEntry& watcher) { return g_watcherAdd && g_watcherAdd(watcher); }

std::unique_ptr<OnlineRoom> OnlineRoom_Make(OnlineRoomRole role, int32_t members) {
    return g_maker ? g_maker(role, members) : nullptr;
}
