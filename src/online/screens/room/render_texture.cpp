#include "online/screens/room/render_texture.h"

#include "gfx/dx_device.h"
#include "gfx/texture_target.h"

NetRenderTexture::~NetRenderTexture() {
    if (painting_) EndDraw();
    DxTex_Release(texture_);
}

void NetRenderTexture::Create(int32_t width, int32_t height) {
    DxTex_Release(texture_);
    Clear();
    texture_ = DxTex_CreateRenderTarget(width, height, kDxFmtA8R8G8B8);
    width_ = width;
    height_ = height;
}

void NetRenderTexture::Clear() {
    texture_ = nullptr;
    width_ = 0;
    height_ = 0;
    list_.Release();
    copy_ = Copy{};
}

void NetRenderTexture::Release() {
    DxTex_Release(texture_);
    texture_ = nullptr;
}

void NetRenderTexture::ReleaseAndClear() {
    Release();
    Clear();
}

DxDrawList* NetRenderTexture::BeginDraw() {
    if (painting_) return nullptr;
    painting_ = true;
    // Without a level to bind (never made, or lost with the device) the
    // bind would leave the back buffer bound, and the clear and the painting
    // would land on the frame being drawn.
    bound_ = DxTex_GetSurface(texture_) != nullptr;
    if (bound_) {
        // Cleared while bound, through the kept target record: nothing is
        // allocated for it.
        TextureTarget_Bind(texture_, &saved_);
        DxDevice_Clear(kDxClearTarget, 0);
    }
    if (!list_.layers) DrawList_Init(&list_, kListLayers, keptCommands_ > 0 ? keptCommands_ : kListCommands);
    DrawList_Reset(&list_);
    return &list_;
}

void NetRenderTexture::EndDraw() {
    if (!painting_) return;
    if (bound_) DrawList_Flush(&list_);
    // Unless the holder keeps its list, no commands stay allocated between
    // paintings.
    if (keptCommands_ > 0) DrawList_Reset(&list_);
    else list_.Release();
    if (bound_) TextureTarget_Restore(&saved_);
    bound_ = false;
    painting_ = false;
}

void NetRenderTexture::SetCopy(int32_t x, int32_t y, int32_t height, int32_t sourceY, int32_t sourceHeight,
                               int32_t layer) {
    copy_ = Copy{nullptr, x, y, kCopyWidth, height, 0, sourceY, kCopyWidth, sourceHeight, layer};
}

void NetRenderTexture::QueueCopy() const {
    QueueCopyRect(copy_.list, copy_.x, copy_.y, copy_.w, copy_.h, copy_.sx, copy_.sy, copy_.sw, copy_.sh,
                  copy_.layer, 0xFF);
}

void NetRenderTexture::QueueCopyRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                                     int32_t sy, int32_t sw, int32_t sh, int32_t layer, uint32_t alpha) const {
    // Without a texture the rectangle would draw untextured, as a white box.
    if (!texture_) return;
    DrawList_AddTexRect(list, texture_, x, y, w, h, sx, sy, sw, sh, (alpha & 0xFFu) << 24 | 0xFFFFFFu, 0, layer, 1);
}
