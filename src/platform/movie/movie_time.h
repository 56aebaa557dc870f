// Movie time: positions, durations and frame times in units of 100 ns.
#pragma once
#include <cstdint>

constexpr int64_t kMovieUnitsPerSecond = 10000000;
// The frame time of a video that does not report its frame rate.
constexpr int64_t kMovieDefaultFrameTime = kMovieUnitsPerSecond / 60;
