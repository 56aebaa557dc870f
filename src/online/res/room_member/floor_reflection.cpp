#include "online/res/room_member/floor_reflection.h"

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
}

DxDrawList* NetFloorReflection_Capture() {
    NetFloorReflection& r = g_NetFloorReflection;
    return r.created ? &r.drawList : nullptr;
}

int32_t NetFloorReflection_CaptureY(int32_t feetY) { return 3 * g_NetFloorReflection.floorY - 2 * feetY; }

void NetFloorReflection_Render() {
    NetFloorReflection& r = g_NetFloorReflection;
    if (!r.created) return;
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

void NetFloorReflection_Draw() {
    const NetFloorReflection& r = g_NetFloorReflection;
    if (!r.texture) return;
    DrawList_AddTexRect(nullptr, r.texture, 0, NetFloorReflection_DrawY(r.floorY), r.width,
                        NetFloorReflection_DrawHeight(r.height), 0, 0, r.width, r.height, NetFloorReflection::kColour,
                        0, NetFloorReflection::kLayer, 1);
}
