/*
 * Counts frames since the restart and derives one opacity from them for both the black cover and
 * the animations. Without loaded animations the cover alone still fades in.
 */
#include "scene/now_loading.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "scene/sys_window.h"

void CNowLoading::Restart(float speed) {
    counter = 0;
    startFrame = 0;
    if (!loaded) return;
    animations.ResetAll();
    if (CPaniData_Anime* data = animations.GetAnime("data")) data->speed = speed;
}

void CNowLoading::Update() {
    ++counter;
    if (loaded) animations.Update();
}

int32_t CNowLoading::Alpha() const {
    const int32_t step = counter - kNowLoadingFadeStart;
    // At frame 28 this is 7 * 255 / 14 = 127; the clamp holds earlier and later frames at the
    // ends.
    return std::clamp(step * 255 / (kNowLoadingFadeEnd - kNowLoadingFadeStart), 0, 255);
}

void CNowLoading::Draw(int32_t, int32_t) {
    const int32_t alpha = Alpha();
    if (!shown || alpha == 0) return;
    if (loaded) {
        for (auto& anime : animations.animations) {
            anime->offsetX = kNowLoadingAnimeX;
            anime->offsetY = kNowLoadingAnimeY;
            // Replaces the alpha byte alone, keeping each animation's own colour.
            anime->colour = uint32_t(alpha) << 24 | (anime->colour & 0xFFFFFFu);
            anime->priority = layer;
        }
        animations.Draw();
    }
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, uint32_t(alpha) << 24, layer, 0);
}
