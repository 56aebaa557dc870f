#include "online/res/room_member/floor_reflection.h"

#include <algorithm>
#include <cmath>

#include "gfx/dx_device.h"
#include "gfx/texture_target.h"

NetFloorReflection g_NetFloorReflection;

void NetFloorReflection_Create() {
    NetFloorReflection& r = g_NetFloorReflection;
    if (r.created) return;
    r.texture = DxTex_CreateRenderTarget(r.width, r.height, kDxFmtA8R8G8B8);
    DrawList_Init(&r.drawList, NetFloorReflection::kLayers, NetFloorReflection::kCommands);
    r.created = true;
}

void NetFloorReflection_Release() {
    NetFloorReflection& r = g_NetFloorReflection;
    if (!r.created) return;
    DxTex_Release(r.texture);
    r.texture = nullptr;
    r.drawList.Release();
    r.created = false;
    r.paintedKnown = false;
}

DxDrawList* NetFloorReflection_Capture() {
    NetFloorReflection& r = g_NetFloorReflection;
    return r.created ? &r.drawList : nullptr;
}

int32_t NetFloorReflection_CaptureY(int32_t feetY) { return 3 * g_NetFloorReflection.floorY - 2 * feetY; }

void NetFloorReflection_Render() {
    NetFloorReflection& r = g_NetFloorReflection;
    if (!r.created) return;
    r.paintedKnown = DrawList_ScreenBounds(&r.drawList, r.painted);
    // Without a level to bind the bind would leave the back buffer bound and
    // the clear would wipe the frame being drawn.
    if (DxTex_GetSurface(r.texture)) {
        // Cleared while bound, through the kept target record: a frame
        // allocates nothing.
        TextureTarget_Bind(r.texture, &r.saved);
        DxDevice_Clear(kDxClearTarget, 0);
        DrawList_Flush(&r.drawList);
        TextureTarget_Restore(&r.saved);
    }
    DrawList_Reset(&r.drawList);
}

int32_t NetFloorReflection_DrawY(int32_t floorY) { return floorY - int32_t(float(floorY) * -0.5f); }
int32_t NetFloorReflection_DrawHeight(int32_t height) { return int32_t(float(height) * -0.5f); }

void NetFloorReflection_ScreenRect(const int32_t painted[4], int32_t out[4]) {
    const NetFloorReflection& r = g_NetFloorReflection;
    // A texel reaches the screen pixels beside the ones it lands on through
    // the filter.
    constexpr int32_t kFilterMargin = 2;
    const int32_t left = std::clamp(painted[0], 0, r.width), right = std::clamp(painted[2], 0, r.width);
    const int32_t top = std::clamp(painted[1], 0, r.height), bottom = std::clamp(painted[3], 0, r.height);
    if (left >= right || top >= bottom || r.width <= 0 || r.height <= 0) {
        std::fill(out, out + 4, 0);
        return;
    }
    // Columns land one for one; capture row c on DrawY + c * DrawHeight / height.
    const float rowStep = float(NetFloorReflection_DrawHeight(r.height)) / float(r.height);
    const float drawY = float(NetFloorReflection_DrawY(r.floorY));
    const float ends[2] = {drawY + float(top) * rowStep, drawY + float(bottom) * rowStep};
    const int32_t y0 = int32_t(std::floor(std::min(ends[0], ends[1]))) - kFilterMargin;
    const int32_t y1 = int32_t(std::ceil(std::max(ends[0], ends[1]))) + kFilterMargin;
    out[0] = std::max(left - kFilterMargin, 0);
    out[1] = std::max(y0, 0);
    out[2] = std::max(right + kFilterMargin - out[0], 0);
    out[3] = std::max(y1 - out[1], 0);
}

void NetFloorReflection_Draw() {
    const NetFloorReflection& r = g_NetFloorReflection;
    if (!r.texture) return;
    int32_t rect[4] = {};
    if (r.paintedKnown) {
        NetFloorReflection_ScreenRect(r.painted, rect);
        if (rect[2] == 0 || rect[3] == 0) return;
        // Met in the walk from the newest: the rectangle, the picture, the lift.
        DrawList_AddScissorLift(nullptr, NetFloorReflection::kLayer);
    }
    DrawList_AddTexRect(nullptr, r.texture, 0, NetFloorReflection_DrawY(r.floorY), r.width,
                        NetFloorReflection_DrawHeight(r.height), 0, 0, r.width, r.height, NetFloorReflection::kColour,
                        0, NetFloorReflection::kLayer, 1);
    if (r.paintedKnown) DrawList_AddScissor(nullptr, rect[0], rect[1], rect[2], rect[3], NetFloorReflection::kLayer);
}
