#include "menu/gallery/player_points.h"

#include "files/byte_order.h"
#include "replay/save/system_save.h"

namespace {
constexpr uint32_t kGalleryBlockBytes = 9952;
constexpr uint32_t kPointsAt = kSysGallery + kGalleryBlockBytes - 4;
}  // namespace

uint32_t PlayerPoints_Get() { return Le_ReadU32(g_SystemSave.image.data() + kPointsAt); }

void PlayerPoints_Set(uint32_t points) {
    if (points > kPlayerPointsMax) points = kPlayerPointsMax;
    if (points == PlayerPoints_Get()) return;
    Le_WriteU32(g_SystemSave.image.data() + kPointsAt, points);
    g_SystemSave.dirty = true;
}
