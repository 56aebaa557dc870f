// Encodes 16-bit PCM into an Ogg Vorbis block: the writer next to the stream
// reader, used by the sample-data tools and the tests.
#pragma once
#include <cstdint>
#include <vector>

// Interleaved 16-bit samples, channels 1 or 2. Quality -0.1 to 1.0.
// Answers an empty block when the encoder refuses the format.
std::vector<uint8_t> OggEncoder_Encode(const int16_t* samples, int32_t frames, int32_t channels,
                                       int32_t rate, float quality = 0.4f);
