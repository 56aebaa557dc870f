/*
 * Finds where the 16:9 screen image goes in the back buffer so that it looks undistorted once the
 * monitor stretches that buffer to its own shape. AspectFit shrinks one side by the ratio of the
 * two shapes and centres the result. ScreenPresent_BuildParams maps the setting to a kind, runs
 * the fit and derives filtering and clearing from it.
 */
#include "shell/aspect_fit.h"

namespace {
struct Ratio {
    float d;
    float c;
};

Ratio RatioOf(const AspectFitRecord& fit) {
    switch (fit.kind) {
    case kAspectCustom:
    case kAspectCustom2:
        return {float(fit.customWidth), float(fit.customHeight)};
    case kAspect4x3: return {4, 3};
    case kAspect16x10: return {16, 10};
    case kAspect5x4: return {5, 4};
    case kAspect15x9: return {15, 9};
    case kAspect21x9: return {21, 9};
    default: return {16, 9};
    }
}
}  // namespace

bool AspectFit(AspectFitRecord* fit) {
    fit->x = 0;
    fit->y = 0;
    fit->width = fit->backWidth;
    fit->height = fit->backHeight;
    if (fit->kind == kAspectNone) return false;
    const Ratio r = RatioOf(*fit);
    int32_t offset;
    if (r.d / r.c > 1.7777778f) {
        fit->width = int32_t((r.c * 16.0f) / (r.d * 9.0f) * float(fit->backWidth));
        fit->x = int32_t(float(fit->backWidth - fit->width) / 2.0f);
        offset = fit->x;
    } else {
        // A 4:3 monitor gives 36/48 = 0.75: a 768-line buffer gets a 576-line picture with y at
        // 96.
        fit->height = int32_t((r.d * 9.0f) / (r.c * 16.0f) * float(fit->backHeight));
        fit->y = int32_t(float(fit->backHeight - fit->height) / 2.0f);
        offset = fit->y;
    }
    if (offset != 0) return true;
    // A one-pixel bar halves to offset 0, so the size is compared too.
    return fit->width != fit->backWidth || fit->height != fit->backHeight;
}

int32_t AspectKindFromSetting(int32_t aspectRatio) {
    switch (aspectRatio) {
    case 1: return kAspect4x3;
    case 2: return kAspect16x10;
    case 3: return kAspect21x9;
    default: return kAspect16x9;
    }
}

ScreenPresentParams ScreenPresent_BuildParams(int32_t backWidth, int32_t backHeight, int32_t aspectRatio,
                                              bool arcade, bool alwaysFilter) {
    ScreenPresentParams p{};
    if (arcade) {
        p.srcWidth = p.dstWidth = backWidth;
        p.srcHeight = p.dstHeight = backHeight;
        return p;
    }
    AspectFitRecord fit{backWidth, backHeight, 0, 0, AspectKindFromSetting(aspectRatio), 0, 0, 0, 0};
    const bool bars = AspectFit(&fit);
    p.dstX = fit.x;
    p.dstY = fit.y;
    p.dstWidth = fit.width;
    p.dstHeight = fit.height;
    // An exact 1280 x 720 copy needs no smoothing unless the caller asks for it.
    p.linearFilter = (fit.width != 1280 || fit.height != 720 || alwaysFilter) ? 1 : 0;
    p.clearFirst = (bars || fit.width < 1280 || fit.height < 720) ? 1 : 0;
    p.srcWidth = 1280;
    p.srcHeight = 720;
    return p;
}
