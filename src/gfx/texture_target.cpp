#include "gfx/texture_target.h"

#include "gfx/dx_device.h"
#include "gfx/dx_types.h"

void TextureTarget_Bind(DxTexHandle texture, CDxTargetArray* saved) {
    DxRenderTargets_Save(3, saved, 1);
    DxDevice_SetRenderTargetTexture(texture);
    DxDevice_SetRenderTarget(1, nullptr);
    DxDevice_SetRenderTarget(2, nullptr);
    DxDevice_SetDepthStencil(nullptr);
}

void TextureTarget_Restore(CDxTargetArray* saved) {
    DxRenderTargets_Restore(saved, 1);
    saved->ReleaseAll();
}

void ClearTextureTarget(DxTexHandle texture) {
    // A texture lost with the device has no level to bind: clearing then
    // would hit whatever target is bound now.
    if (texture && !DxTex_GetSurface(texture)) return;
    CDxTargetArray saved;
    TextureTarget_Bind(texture, &saved);
    DxDevice_Clear(kDxClearTarget, 0);
    TextureTarget_Restore(&saved);
}

void TextureTarget_Fill0(DxTexHandle texture) {
    if (!texture) return;
    if (!DxTex_FillTransparent(DxTex_GetTexture(texture))) ClearTextureTarget(texture);
}
