/*
 * Holds the off-screen picture that scenes draw into and carries it to the back buffer.
 * ScreenTargetSet_Create comes first; ScreenTarget_Bind then directs drawing at the current
 * target, and ScreenTargetSet_CopyToCopyTarget can keep a copy of it. ScreenPresent_Draw queues
 * the picture into a separate present list, which ScreenPresent_Flush draws. The target set and
 * the present list are globals, and ScreenTargetSet_Release gives up both.
 */
#include "gfx/screen_target.h"

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_prim.h"
#include "gfx/render_target.h"
#include "platform/gpu/gpu_objects.h"
#include "shell/settings_file.h"

ScreenTargetSet g_ScreenTargets;

namespace {
constexpr uint8_t kBlendNormal = 1;
constexpr uint8_t kBlendOpaqueCopy = 5;
constexpr uint8_t kFilterPoint = 1;
constexpr uint8_t kFilterLinear = 2;
constexpr uint32_t kTargetOpaqueBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The present list holds the black clear (layer 0) and the picture (layer 1).
constexpr int32_t kPresentLayers = 2;
constexpr int32_t kPresentCommands = 10;

DxDrawList g_presentList;
DxDrawList* g_currentPresentList = nullptr;

void ReleaseHandle(DxTexHandle* handle) {
    DxTex_Release(*handle);
    *handle = nullptr;
}
}  // namespace

// Puts the defaults back without releasing any handle, so a set that was made goes through
// ScreenTargetSet_Release first.
void ScreenTargetSet_Reset() { g_ScreenTargets = ScreenTargetSet{}; }

void ScreenTargetSet_Create() {
    ScreenTargetSet& set = g_ScreenTargets;
    if (set.created) return;
    // Only the screen target is made now: the software renderer clears every
    // target it makes, so each unused 1280 x 720 target would hold 3.5 MiB.
    // The work targets are made by the first technique that draws through
    // them, the copy target by the first copy asked for.
    set.current = 0;
    set.targets[0] = DxTex_CreateRenderTarget(set.width, set.height, 0);
    set.copyWidth = set.width;
    set.copyHeight = set.height;
    // Set even when slot 0 came back null, so creation is not tried again until the set has been
    // released.
    set.created = 1;
}

void ScreenTargetSet_CreateDefault() {
    g_ScreenTargets.width = kScreenTargetWidth;
    g_ScreenTargets.height = kScreenTargetHeight;
    ScreenTargetSet_Create();
}

void ScreenTargetSet_Release() {
    ScreenTargetSet& set = g_ScreenTargets;
    if (!set.created) return;
    for (DxTexHandle& target : set.targets) ReleaseHandle(&target);
    ReleaseHandle(&set.copyTarget);
    set.current = 0;
    set.copyRequested = 0;
    set.created = 0;
    g_presentList.Release();
    g_currentPresentList = nullptr;
}

DxTexHandle ScreenTarget_Current() {
    const ScreenTargetSet& set = g_ScreenTargets;
    return set.current >= 0 && set.current < kScreenTargetSlots ? set.targets[set.current] : nullptr;
}

DxTexHandle ScreenTarget_Work(int32_t slot) {
    ScreenTargetSet& set = g_ScreenTargets;
    // Slot 0 is refused because ScreenTargetSet_Create makes it. A work target that could not be
    // made stays null, so the next call tries again.
    if (!set.created || slot < 1 || slot >= kScreenTargetSlots) return nullptr;
    if (!set.targets[slot]) set.targets[slot] = DxTex_CreateRenderTarget(set.width, set.height, 0);
    return set.targets[slot];
}

int ScreenTarget_Bind() {
    if (!DxDevice_Exists()) return 1;
    DxDevice_SetRenderTargetTextureAlways(ScreenTarget_Current());
    return 1;
}

void ScreenTargetSet_CopyToCopyTarget() {
    ScreenTargetSet& set = g_ScreenTargets;
    if (!set.created || !set.copyRequested) return;
    if (!set.copyTarget) set.copyTarget = DxTex_CreateRenderTarget(set.width, set.height, 0);
    // The request is still pending on this return, so a later call tries to make the target again.
    if (!set.copyTarget) return;
    GpuSurface* depth = DxDevice_GetDepthStencil();
    DxDevice_SetRenderTargetTextureAlways(set.copyTarget);
    DxDevice_SetDepthStencil(nullptr);
    // Drops whatever is still queued on the default list, so scene drawing has to be flushed
    // before the copy.
    DrawList_Reset(nullptr);
    DrawList_AddTexRect(nullptr, ScreenTarget_Current(), 0, 0, set.copyWidth, set.copyHeight, 0, 0, set.width,
                        set.height, kWhite, 0, 0, 0);
    DrawList_Flush(nullptr);
    // Leaves the back buffer bound, not the screen target; more scene drawing needs
    // ScreenTarget_Bind first.
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_SetDepthStencil(depth);
    if (depth) depth->Release();
    set.copyRequested = 0;
}

void ScreenTargetSet_DrawCopy(uint32_t colour, int32_t layer) {
    const ScreenTargetSet& set = g_ScreenTargets;
    if (!set.copyTarget) return;
    // The rectangles of ScreenTargetSet_CopyToCopyTarget swapped: only the copyWidth x copyHeight
    // part that it filled is stretched back over the screen.
    DrawList_AddTexRect(nullptr, set.copyTarget, 0, 0, set.width, set.height, 0, 0, set.copyWidth, set.copyHeight,
                        colour, 0, layer, 0);
}

PresentColours ScreenPresent_Colours(int32_t brightness) {
    if (brightness < 4) {
        // Brightness 0 gives 6 * 255 / 10 = 153, a diffuse of 0xFF999999; brightness 3 gives 229.
        const uint32_t grey = uint32_t((brightness + 6) * 255 / 10) & 0xFF;
        return {kTargetOpaqueBlack | grey << 16 | grey << 8 | grey, 0};
    }
    if (brightness == 4) return {kWhite, 0};
    // Brightness 5 adds 9 and 10 adds 54 to each channel. From 33 up the mask wraps: 261 becomes
    // 5.
    const uint32_t add = uint32_t(9 * brightness - 36) & 0xFF;
    return {kWhite, add << 24 | add << 16 | add << 8 | add};
}

void ScreenPresent_SelectList() {
    // A layerCount of 0 is taken as a list not set up yet, so selecting it before every present
    // does not set it up each time.
    if (g_presentList.layerCount == 0) DrawList_Init(&g_presentList, kPresentLayers, kPresentCommands);
    g_currentPresentList = &g_presentList;
}

DxDrawList* ScreenPresent_List() { return g_currentPresentList; }

void ScreenPresent_Draw(const ScreenPresentParams& params) {
    if (!g_currentPresentList) ScreenPresent_SelectList();
    DxDevice_Set2DDepthStates();
    DxDevice_SetRenderTarget(0, nullptr);
    // Emptied before the early return below, so the flush that follows does not draw an earlier
    // frame's picture again.
    DrawList_Reset(g_currentPresentList);
    // Without a screen target the scenes drew straight into the back buffer,
    // which then already holds the frame.
    if (!ScreenTarget_Current()) return;
    Dx_SetCurrentBlendMode(kBlendOpaqueCopy);
    Dx_SetCurrentFilterMode(params.linearFilter ? kFilterLinear : kFilterPoint);
    if (params.clearFirst)
        DrawList_AddSolidRect(g_currentPresentList, 0, 0, DxDevice_GetBackBufferWidth(),
                              DxDevice_GetBackBufferHeight(), kTargetOpaqueBlack, 0, 0);
    const PresentColours colours = ScreenPresent_Colours(g_DisplaySettings.Brightness);
    DrawList_AddTexRect(g_currentPresentList, ScreenTarget_Current(), params.dstX, params.dstY, params.dstWidth,
                        params.dstHeight, params.srcX, params.srcY, params.srcWidth, params.srcHeight,
                        colours.diffuse, colours.specular, 1, 0);
    // The blend mode goes back here but the filter mode only in ScreenPresent_Flush, so each draw
    // needs its flush.
    Dx_SetCurrentBlendMode(kBlendNormal);
}

void ScreenPresent_Flush() {
    if (g_currentPresentList) DrawList_Flush(g_currentPresentList);
    Dx_SetCurrentFilterMode(kFilterPoint);
}

void Screen_DrawDefaultList() {
    DxDevice_Set2DDepthStates();
    CDxTargetArray saved;
    DxRenderTargets_Save(3, &saved, 0);
    ScreenTarget_Bind();
    DrawList_Flush(nullptr);
    DxRenderTargets_Restore(&saved, 0);
    // The array's destructor releases nothing, so the saved references are given back here, after
    // the restore has used them.
    saved.ReleaseAll();
}
