/*
 * Keeps a single movie at a time in one global record: the player's current picture is copied into
 * a texture, which the draw list stretches over the screen. Open comes first, then Play, then
 * Update and Draw once a frame. On a closed screen Play and Draw do nothing and Update reports
 * finished, so a scene waiting for the end moves on.
 */
#include "scene/movie_screen.h"

#include <cstdio>
#include <utility>

#include "gfx/draw_list.h"
#include "gfx/dx_movie.h"
#include "platform/os/log.h"
#include "scene/sys_window.h"

MovieScreenState g_MovieScreen;

int32_t MovieScreen_Open(int32_t n) {
    MovieScreen_Close();
    char path[64];
    std::snprintf(path, sizeof path, kMovieScreenPath, n);
    DxMovie_Create();
    const CDxDShowMovie* movie = DxMovie_Get();
    if (!DxMovie_Open(path) || !movie || movie->frameWidth <= 0 || movie->frameHeight <= 0) {
        Log_Line("movie screen: %s does not open; the movie counts as finished", path);
        MovieScreen_Close();
        return 0;
    }
    g_MovieScreen.texture = DxTex_CreateManaged(movie->frameWidth, movie->frameHeight, kDxFmtX8R8G8B8);
    g_MovieScreen.opened = 1;
    g_MovieScreen.finished = 0;
    return 1;
}

void MovieScreen_Play() {
    if (g_MovieScreen.opened) DxMovie_Play();
}

void MovieScreen_Update() {
    if (!g_MovieScreen.opened) {
        g_MovieScreen.finished = 1;
        return;
    }
    DxMovie_CopyFrame(g_MovieScreen.texture);
    if (!DxMovie_IsPlaying()) g_MovieScreen.finished = 1;
}

void MovieScreen_Draw() {
    const CDxDShowMovie* movie = DxMovie_Get();
    if (!g_MovieScreen.opened || !g_MovieScreen.texture || !movie) return;
    DrawList_AddTexRect(nullptr, g_MovieScreen.texture, 0, 0, kScreenWidth, kScreenHeight, 0, 0, movie->frameWidth,
                        movie->frameHeight, 0xFFFFFFFFu, 0, g_MovieScreen.layer, 0);
}

void MovieScreen_Close() {
    // After a failed open the flag is still 0 although the player was created, hence the second
    // test.
    if (g_MovieScreen.opened || DxMovie_Get()) DxMovie_Destroy();
    // The handle is cleared as it is released, so a repeated Close passes null.
    DxTex_Release(std::exchange(g_MovieScreen.texture, nullptr));
    g_MovieScreen.opened = 0;
    g_MovieScreen.finished = 1;
}
