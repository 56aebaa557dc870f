// A full-screen colour fade drawn through the default draw list: the fade
// record's value is the alpha and its three words the red, green and blue.
// Callers start it by filling the record and the colour words.
#pragma once
#include <cstdint>

#include "gfx/frame_fade.h"

class CDrawScreenFade {
public:
    CDrawScreenFade() { Init(0); }
    virtual ~CDrawScreenFade() = default;

    // Inactive and not clearing itself; layer -1 keeps the layer.
    void Init(int32_t drawLayer);
    // Queues the 1280 x 720 rectangle while the fade is active.
    void Draw() const;
    // Advances one frame; 1 while it was running, 0 when inactive or
    // already finished. With autoClear the record is cleared once it ends.
    int Step();

    int32_t layer = 0;
    int32_t autoClear = 0;
    FrameFade fade;
};
