/*
 * Loads one picture at most once between releases and queues it, scaled from its own size to the
 * whole screen target, when the default draw list is empty.
 */
#include "demo/demo_picture.h"

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/screen_target.h"

namespace {
DxTexHandle g_picture = nullptr;
// A picture that failed to load is not looked for again every frame.
bool g_pictureLoadTried = false;
}  // namespace

bool Demo_QueuePictureIfIdle() {
    // A list that already holds entries ends the call before any load, so the file is not read
    // until the picture is needed.
    if (DrawList_Default()->nextFree != 0) return false;
    if (!g_pictureLoadTried) {
        g_pictureLoadTried = true;
        g_picture = DxTex_LoadFromFile(kDemoPictureName);
    }
    if (!g_picture) return false;
    return DrawList_AddTexRect(nullptr, g_picture, 0, 0, kScreenTargetWidth, kScreenTargetHeight, 0, 0,
                               DxTex_GetWidth(g_picture), DxTex_GetHeight(g_picture), 0xFFFFFFFFu, 0, 0, 0) == 1;
}

void Demo_ReleasePicture() {
    DxTex_Release(g_picture);
    g_picture = nullptr;
    g_pictureLoadTried = false;
}
