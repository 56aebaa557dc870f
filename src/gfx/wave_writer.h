// Writes RIFF WAVE files: the writer next to DxWaveData's reader, used by
// the sample-data tools and the tests.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/wave_data.h"

// A complete file: "RIFF", "WAVE", a 16-byte "fmt " chunk and the "data"
// chunk with the PCM bytes as given (an odd-sized data chunk is followed by
// the pad byte RIFF asks for, which its size does not count).
std::vector<uint8_t> WaveWriter_Encode(const AudioWaveFormat& format, const uint8_t* pcm, uint32_t bytes);
