// Clips for the movie tests, made with the game's own movie writer: the
// sample picture and tone (each frame's number in its band colour), whole,
// cut short or damaged.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "movie_sample.h"
#include "platform/movie/memory_movie_source.h"
#include "platform/movie/movie_stream.h"
#include "support/temp_folder.h"

// The sample clip: 2 s of 30 frames a second with sound.
inline MovieWriteSpec MovieClip_Spec(int32_t soundRate = 48000) {
    MovieWriteSpec spec;
    spec.soundRate = soundRate;
    return spec;
}

// The bytes of a clip, written through a file of this process's own.
inline std::vector<uint8_t> MovieClip_Make(const MovieWriteSpec& spec = MovieClip_Spec()) {
    const TempFolder folder("talvorin-clip");
    const std::filesystem::path path = folder / "clip.mkv";
    std::string error;
    EXPECT_TRUE(MovieWriter_Write(path.string(), spec, MovieSample_Content(spec), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

// Ways to spoil a clip.
inline std::vector<uint8_t> MovieClip_Cut(std::vector<uint8_t> bytes, double fraction) {
    bytes.resize(size_t(double(bytes.size()) * fraction));
    return bytes;
}

inline std::vector<uint8_t> MovieClip_Scribble(std::vector<uint8_t> bytes, double from, double to) {
    uint32_t noise = 12345;
    for (size_t i = size_t(double(bytes.size()) * from); i < size_t(double(bytes.size()) * to); ++i) {
        noise = noise * 1103515245u + 12345u;
        bytes[i] = uint8_t(noise >> 16);
    }
    return bytes;
}

// The frame number the picture's band shows (-1 for none), read from the
// middle of its top row.
inline int32_t MovieClip_FrameShown(const std::vector<uint8_t>& pixels, int32_t width) {
    const uint8_t* p = pixels.data() + size_t(width / 2) * 3;
    return MovieSample_FrameOfColour(p[2], p[1], p[0]);
}

inline constexpr int64_t kClipFrameTime = kMovieUnitsPerSecond / 30;
inline constexpr int64_t kClipDuration = kMovieUnitsPerSecond * 2;
