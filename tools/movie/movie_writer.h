// Writes short movies: MPEG-4 pictures and MPEG audio layer II sound in a
// Matroska file, both made by the caller's callbacks. The sample game's
// movie and the tests' clips are made with it, so the game plays nothing it
// did not make itself.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct MovieWriteSpec {
    int32_t width = 320;
    int32_t height = 180;
    int32_t framesPerSecond = 30;
    int32_t frameCount = 60;
    // Sound samples a second (stereo, 16 bits); 0 for a silent movie.
    int32_t soundRate = 48000;
    int32_t keyFrameInterval = 15;
};

struct MovieWriteContent {
    // Paints picture n: height rows of rowBytes, bytes blue, green, red,
    // top row first.
    std::function<void(int32_t frame, uint8_t* pixels, int32_t rowBytes)> paint;
    // Fills count stereo sample frames (interleaved left, right) that start
    // at sample frame start.
    std::function<void(int64_t start, int16_t* samples, int32_t count)> sound;
};

// True when the whole file was written; otherwise the reason is in error
// and the file may be left half written.
bool MovieWriter_Write(const std::string& path, const MovieWriteSpec& spec, const MovieWriteContent& content,
                       std::string* error = nullptr);
