#include "net/matchmaking/online_room.h"

namespace {
OnlineRoomMaker g_maker = nullptr;
void (*g_overlayStep)() = nullptr;
}  // namespace

void OnlineRoom_SetMaker(OnlineRoomMaker maker) { g_maker = maker; }

void OnlineRoom_SetOverlayStep(void (*step)()) { g_overlayStep = step; }

void OnlineRoom_OverlayStep() {
    if (g_overlayStep) g_overlayStep();
}

std::unique_ptr<OnlineRoom> OnlineRoom_Make(OnlineRoomRole role, int32_t members) {
    return g_maker ? g_maker(role, members) : nullptr;
}
