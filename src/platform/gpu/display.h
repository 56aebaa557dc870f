// The desktop and its display modes, as the window code asks for them.
#pragma once
#include <cstdint>
#include <vector>

struct GpuDisplayMode {
    int32_t width;
    int32_t height;
    int32_t refreshRate = 0;
};

// The desktop's current mode; 1280 x 720 when no video system is up.
GpuDisplayMode Gpu_DesktopMode();
// The display mode nearest in size to width x height (the desktop mode when
// the display lists none).
GpuDisplayMode Gpu_FindNearestMode(int32_t width, int32_t height);
// The display's modes in the order the system lists them (empty without video).
std::vector<GpuDisplayMode> Gpu_DisplayModes();
