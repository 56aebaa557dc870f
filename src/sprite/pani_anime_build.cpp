/*
 * Creates an animation through its manager and appends runs of numbered frames to it, turning
 * durations counted in sixtieths of a second into seconds.
 */
#include "sprite/pani_anime_build.h"

#include <cstdio>

#include "sprite/pani_anime.h"

namespace {
constexpr float kFrameSeconds = 0.016666668f;
}

CPaniData_Anime* PaniAnime_CreateNamed(CPaniData_AnimeManager* manager, CPaniData* data, const char* name,
                                       int32_t reserveCount) {
    if (!manager) return nullptr;
    CPaniData_Anime* animation = manager->AddAnime(data, name);
    // Zero or a negative count reserves nothing, and neither does a count the capacity already
    // covers.
    if (animation && reserveCount > 0 && size_t(reserveCount) > animation->tags.capacity())
        animation->Reserve(size_t(reserveCount));
    return animation;
}

CPaniData_AniFrameTag* PaniAnime_AddNumberedFrames(const char* format, CPaniData_Anime* animation, int32_t first,
                                                   int32_t count, int32_t duration) {
    if (!format || !animation || count <= 0) return nullptr;
    char name[256];
    for (int32_t i = 0; i < count; ++i) {
        // With first 3, "bg_%03d" gives "bg_003", then "bg_004"; names are cut at 255 characters.
        std::snprintf(name, sizeof name, format, first + i);
        animation->AddFrame(name, float(duration) * kFrameSeconds);
    }
    return animation->tags.back().get();
}
