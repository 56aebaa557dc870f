/*
 * Holds one coverage mask per tone, all with the same size and origin, and merges them pixel by
 * pixel into palette indices. Painting goes through the layers' contexts, and ToPicture reads the
 * masks back.
 */
#include "effect_canvas.h"

EffectCanvas::EffectCanvas(int width, int height, int originX, int originY)
    : m_width(width), m_height(height), m_originX(originX), m_originY(originY) {
    for (Mask& layer : m_layers) {
        layer.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        layer.context = cairo_create(layer.surface);
        // Puts (0, 0) at the foot point: with origin (80, 80), the picture's top-left pixel is at
        // (-80, -80).
        cairo_translate(layer.context, originX, originY);
    }
}

EffectCanvas::~EffectCanvas() {
    for (Mask& layer : m_layers) {
        cairo_destroy(layer.context);
        cairo_surface_destroy(layer.surface);
    }
}

IndexPicture EffectCanvas::ToPicture(EffectRamp ramp) const {
    IndexPicture picture{m_width, m_height, m_originX, m_originY, std::vector<uint8_t>(size_t(m_width * m_height), 0)};
    const unsigned char* rows[kToneCount];
    int strides[kToneCount];
    for (int tone = 0; tone < kToneCount; ++tone) {
        cairo_surface_flush(m_layers[tone].surface);
        rows[tone] = cairo_image_surface_get_data(m_layers[tone].surface);
        strides[tone] = cairo_image_surface_get_stride(m_layers[tone].surface);
    }
    // Rows are stepped by stride, since Cairo may pad them beyond the width.
    auto at = [&](int tone, int x, int y) { return rows[tone][y * strides[tone] + x]; };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const float level = float(at(kToneMid, x, y)) / 255.0f;
            // Lit 130 with shade 255 gives lit; 127 in both gives mid. The level comes from the
            // mid layer whichever tone wins.
            const EffectTone tone = at(kToneLit, x, y) >= 128 ? kToneLit : at(kToneShade, x, y) >= 128 ? kToneShade : kToneMid;
            picture.indices[size_t(y * m_width + x)] = EffectRamp_Index(ramp, level, tone);
        }
    return picture;
}
