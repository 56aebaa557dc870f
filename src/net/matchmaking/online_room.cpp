#include "net/matchmaking/online_room.h"

namespace {
OnlineRoomMaker g_maker = nullptr;
void (*g_overlayStep)() = nullptr;
bool (*g_watcherAdd)(uint64_t member) = nullptr;
}  // namespace

void OnlineRoom_SetMaker(OnlineRoomMaker maker) { g_maker = maker; }

void OnlineRoom_SetOverlayStep(void (*step)()) { g_overlayStep = step; }

void OnlineRoom_OverlayStep() {
    if (g_overlayStep) g_overlayStep();
}

void OnlineRoom_SetWatcherAdd(bool (*add)(uint64_t member)) { g_watcherAdd = add; }

bool OnlineRoom_AddWatcher(uint64_t member) { return g_watcherAdd && g_watcherAdd(member); }

std::unique_ptr<OnlineRoom> OnlineRoom_Make(OnlineRoomRole role, int32_t members) {
    return g_maker ? g_maker(role, members) : nullptr;
}
