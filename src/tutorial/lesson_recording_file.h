// The lesson recording file ("NNNmvp.dat", "NNNmvc.dat"), little-endian:
//
//   offset 0  int32  version, 1
//   offset 4  int32  track count N
//   offset 8  N tracks, each an int32 word count n and n uint16 words
//
// Only the first eight tracks are read; the recording's current track is 0.
// Every count is checked against the bytes left, so a short file, a
// negative count or a count past the end refuses the whole file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tutorial/lesson_recording.h"

constexpr int32_t kTutorialDummyFileVersion = 1;

// A new recording from the file's bytes, or null for a file that is not a
// version-1 recording or that ends before its counts say.
TutorialDummyData* TutorialDummy_Parse(const uint8_t* data, size_t size);
// Reads the file through the file layer. 1 with a new recording in out; 0
// when the file cannot be read or is refused, and out is left unchanged.
int32_t TutorialDummy_LoadFile(const char* path, TutorialDummyData** out);
// The file of a recording: all eight tracks, each with its count words.
void TutorialDummy_Write(const TutorialDummyData& data, std::vector<uint8_t>& out);
