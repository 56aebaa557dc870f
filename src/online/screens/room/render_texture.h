// An off-screen texture of the online menus that a screen part is painted
// into once, with the ordinary draw list machinery, and then copied to the
// screen every frame. Painting happens between BeginDraw and EndDraw inside
// one frame's update: the bound render targets are saved, the texture
// becomes the only target, cleared to transparent black, and afterwards the
// saved targets come back.
//
// A texture that could not be made (or is lost with the device and not yet
// made again) never touches the screen: BeginDraw still hands out the list
// so the caller's drawing goes on, EndDraw throws its commands away without
// binding anything, and copies of it draw nothing. After a device reset the
// lost-resource registry makes the texture again, empty; owners paint it
// again when they are set up again.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "gfx/draw_list.h"
#include "gfx/dx_texture.h"
#include "gfx/render_target.h"

class NetRenderTexture {
public:
    // The private list: two layers, this many commands made for a painting.
    static constexpr int32_t kListLayers = 2;
    static constexpr int32_t kListCommands = 8192;
    // The copy width SetCopy stores, and the screen line ToLocalY measures from.
    static constexpr int32_t kCopyWidth = 740;
    static constexpr int32_t kLocalYBase = 430;

    NetRenderTexture() = default;
    ~NetRenderTexture();
    NetRenderTexture(const NetRenderTexture&) = delete;
    NetRenderTexture& operator=(const NetRenderTexture&) = delete;

    // A holder painted every frame keeps a list of that many commands between
    // paintings, so that a frame allocates nothing; by default the list is
    // made for each painting and let go of after it.
    void KeepList(int32_t commands) { keptCommands_ = commands; }
    // Releases a previous texture and makes a width x height render target
    // (A8R8G8B8, registered for the device reset). The size is kept even
    // when the texture could not be made.
    void Create(int32_t width, int32_t height);
    // Size, copy parameters and the list back to nothing (KeepList stays);
    // the texture reference is dropped without releasing it (callers release
    // first).
    void Clear();
    void Release();
    void ReleaseAndClear();

    // The list to paint into, or null while a painting is under way.
    DxDrawList* BeginDraw();
    // Draws what was queued into the texture and binds the saved targets
    // again; nothing when not painting.
    void EndDraw();

    // The copy QueueCopy queues: the default list, 740 pixels wide from
    // source x 0.
    void SetCopy(int32_t x, int32_t y, int32_t height, int32_t sourceY, int32_t sourceHeight, int32_t layer);
    void QueueCopy() const;
    // A copy on the list (null: the default list) in white with the alpha.
    void QueueCopyRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh, int32_t layer, uint32_t alpha) const;

    // A screen position as a position inside the texture.
    int32_t ToLocalY() const { return kLocalYBase - copy_.y; }
    int32_t ToLocalX(int32_t x) const { return x - copy_.x; }

    DxTexHandle Texture() const { return texture_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Painting() const { return painting_; }

private:
    struct Copy {
        DxDrawList* list = nullptr;
        int32_t x = 0, y = 0, w = 0, h = 0;
        int32_t sx = 0, sy = 0, sw = 0, sh = 0;
        int32_t layer = 0;
    };

    DxTexHandle texture_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool painting_ = false;
    // Whether this painting has the texture bound (false: its commands are dropped).
    bool bound_ = false;
    int32_t keptCommands_ = 0;
    DxDrawList list_;
    CDxTargetArray saved_;
    Copy copy_;
};
