// Pattern animations built in code: a named animation over a loaded pattern
// data set, filled with frames whose pattern names are numbered
// ("network_bg_%03d" for 0, 1, 2, ...).
#pragma once
#include <cstdint>

class CPaniData;
class CPaniData_Anime;
class CPaniData_AniFrameTag;
class CPaniData_AnimeManager;

// Adds an animation under name to the manager and reserves room for
// reserveCount frames; null without a manager.
CPaniData_Anime* PaniAnime_CreateNamed(CPaniData_AnimeManager* manager, CPaniData* data, const char* name,
                                       int32_t reserveCount);

// Appends count frames named by format (one integer conversion) applied to
// first, first + 1, ..., each shown for duration frames of 1/60 s. The last
// frame appended; null when count <= 0 or without an animation or format.
CPaniData_AniFrameTag* PaniAnime_AddNumberedFrames(const char* format, CPaniData_Anime* animation, int32_t first,
                                                   int32_t count, int32_t duration);
