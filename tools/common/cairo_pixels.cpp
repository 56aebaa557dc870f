/*
 * Copies a Cairo image surface into straight-alpha pixels and empties the font caches at the end
 * of a run.
 */
#include "cairo_pixels.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

ImagePixels CairoPixels_Straight(cairo_surface_t* surface) {
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    ImagePixels image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.argb.assign(size_t(image.width) * size_t(image.height), 0);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t word;
            std::memcpy(&word, rows + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
            const uint32_t alpha = word >> 24;
            // Skipping clear pixels also avoids dividing by zero below.
            if (alpha == 0) continue;
            uint32_t straight = alpha << 24;
            // Adding alpha / 2 rounds to nearest: 64 stored at alpha 128 becomes 128.
            for (int shift = 0; shift < 24; shift += 8)
                straight |= std::min(255u, ((word >> shift & 0xFF) * 255 + alpha / 2) / alpha) << shift;
            image.argb[size_t(y) * size_t(image.width) + size_t(x)] = straight;
        }
    return image;
}

void CairoText_ReleaseFontCaches() {
    // Cairo goes first, as its font caches hold fontconfig objects.
    cairo_debug_reset_static_data();
    FcFini();
}
