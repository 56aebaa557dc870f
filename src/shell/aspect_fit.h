// Fitting the 1280 x 720 screen into the back buffer for the monitor's aspect.
#pragma once
#include <cstdint>

struct AspectFitRecord {
    int32_t backWidth;
    int32_t backHeight;
    int32_t customWidth;
    int32_t customHeight;
    int32_t kind;
    // Output rectangle.
    int32_t x, y, width, height;
};

// Monitor aspect kinds of the fit (not the settings' AspectRatio numbering).
enum AspectKind : int32_t {
    kAspectCustom = 0,
    kAspectNone = 1,
    kAspect4x3 = 2,
    kAspect16x9 = 3,
    kAspect16x10 = 4,
    kAspect5x4 = 5,
    kAspect15x9 = 6,
    kAspect21x9 = 7,
    kAspectCustom2 = 8,
};

// Computes the output rectangle; true when it leaves bars or changes the size.
bool AspectFit(AspectFitRecord* fit);
// The fit kind for the settings' AspectRatio (0 16:9, 1 4:3, 2 16:10, 3 21:9;
// anything else is taken as 16:9).
int32_t AspectKindFromSetting(int32_t aspectRatio);

struct ScreenPresentParams {
    uint8_t linearFilter;
    uint8_t clearFirst;
    int32_t srcX, srcY, srcWidth, srcHeight;
    int32_t dstX, dstY, dstWidth, dstHeight;
};

// The present parameters for a back buffer of width x height.
ScreenPresentParams ScreenPresent_BuildParams(int32_t backWidth, int32_t backHeight, int32_t aspectRatio,
                                              bool arcade, bool alwaysFilter);
