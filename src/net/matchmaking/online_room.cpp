#include "net/matchmaking/online_room.h"

namespace {
OnlineRoomMaker g_maker = nullptr;
}  // namespace

void OnlineRoom_SetMaker(OnlineRoomMaker maker) { g_maker = maker; }

std::unique_ptr<OnlineRoom> OnlineRoom_Make(OnlineRoomRole role, int32_t members) {
    return g_maker ? g_maker(role, members) : nullptr;
}
