/*
 * Steps a fade record one frame at a time and queues its present value as one flat rectangle.
 */
#include "gfx/screen_fade.h"

#include "gfx/draw_list.h"

namespace {
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;

uint32_t Byte(int32_t value) { return uint32_t(value) & 0xFFu; }
}  // namespace

void CDrawScreenFade::Init(int32_t drawLayer) {
    if (drawLayer != -1) layer = drawLayer;
    autoClear = 0;
    FrameFade_Clear(&fade);
}

void CDrawScreenFade::Draw() const {
    if (!FrameFade_IsActive(&fade)) return;
    // Packed as alpha, red, green, blue: value 128 with words 255, 0, 0 gives 0x80FF0000.
    const uint32_t colour = Byte(FrameFade_Value(&fade)) << 24 | Byte(fade.words[0]) << 16 |
                            Byte(fade.words[1]) << 8 | Byte(fade.words[2]);
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, colour, colour, colour, colour, layer, 1);
}

int CDrawScreenFade::Step() {
    if (!FrameFade_IsActive(&fade) || FrameFade_IsDone(&fade)) return 0;
    FrameFade_Step(&fade);
    // The finishing step still returns 1. autoClear is used up with it, so the next fade must set
    // it again.
    if (FrameFade_IsDone(&fade) && autoClear == 1) {
        autoClear = 0;
        FrameFade_Clear(&fade);
    }
    return 1;
}
