/*
 * Answers questions about the first display's desktop and modes straight from SDL, keeping no
 * state between calls. Without SDL video up, each function falls back to a fixed size or an empty
 * list.
 */
#include "platform/gpu/display.h"

#include <SDL.h>

#include <cstdlib>

GpuDisplayMode Gpu_DesktopMode() {
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0)
        return {1280, 720};
    return {mode.w, mode.h, mode.refresh_rate};
}

GpuDisplayMode Gpu_FindNearestMode(int32_t width, int32_t height) {
    GpuDisplayMode best = Gpu_DesktopMode();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return best;
    int64_t bestDistance = -1;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        // Distance is the width and height differences added up: for 800 x 600, a 1024 x 768 mode
        // scores 224 + 168 = 392. Ties keep the earlier mode.
        const int64_t distance = std::llabs(int64_t(mode.w) - width) + std::llabs(int64_t(mode.h) - height);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = {mode.w, mode.h};
        }
    }
    return best;
}

std::vector<GpuDisplayMode> Gpu_DisplayModes() {
    std::vector<GpuDisplayMode> modes;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    return modes;
}
