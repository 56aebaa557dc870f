#include "menu/gallery/player_points.h"

#include "files/byte_order.h"
#include "playercard/record/player_result.h"
#include "replay/save/system_save.h"

namespace {
constexpr uint32_t kGalleryBlockBytes = 9952;
// Where saves of before the player profile kept the points.
constexpr uint32_t kOldPointsAt = kSysGallery + kGalleryBlockBytes - 4;

// A save from before the profile kept its points at the end of the gallery
// block: a profile that holds none takes them over, once.
void TakeOverOldPoints() {
    uint8_t* old = g_SystemSave.image.data() + kOldPointsAt;
    const uint32_t points = Le_ReadU32(old);
    if (points == 0) return;
    if (PlayerResult_GetIp() == 0) PlayerResult_SetIp(points > kPlayerPointsMax ? kPlayerPointsMax : points);
    Le_WriteU32(old, 0);
    g_SystemSave.dirty = true;
}
}  // namespace

uint32_t PlayerPoints_Get() {
    TakeOverOldPoints();
    return PlayerResult_GetIp();
}

void PlayerPoints_Set(uint32_t points) {
    if (points > kPlayerPointsMax) points = kPlayerPointsMax;
    if (points == PlayerPoints_Get()) return;
    PlayerResult_SetIp(points);
    g_SystemSave.dirty = true;
}
