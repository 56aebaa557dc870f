// Drawing into a texture: the bound render targets are saved, the texture's
// top level becomes target 0 without a depth surface, and afterwards the
// saved targets come back. Text textures, message sheets and their wipe
// pictures are drawn this way between frames of the default list.
#pragma once
#include "gfx/dx_texture.h"
#include "gfx/render_target.h"

// Saves targets 0-2 and the depth surface into saved (expected empty), then
// binds the texture (the back buffer for null) as the only target, without
// depth.
void TextureTarget_Bind(DxTexHandle texture, CDxTargetArray* saved);
// Binds the saved targets and depth surface again and gives them back.
void TextureTarget_Restore(CDxTargetArray* saved);
// Clears a render-target texture (the back buffer for null) to transparent
// black, leaving the bound targets as they were.
void ClearTextureTarget(DxTexHandle texture);
// Transparent black in any texture: a memory copy is zeroed, a render target
// cleared on the device.
void TextureTarget_Fill0(DxTexHandle texture);
