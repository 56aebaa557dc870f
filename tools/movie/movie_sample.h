// The picture and tone of the sample movie and the tests' clips. Each frame
// shows its own number as the colour of a band across its top quarter, so a
// test can tell which frame it is looking at even through a lossy codec;
// below it a white bar sweeps across a dark ground. The sound is a steady
// 440 Hz tone.
#pragma once
#include <cstdint>

#include "movie_writer.h"

// Frame numbers the band can carry.
constexpr int32_t kMovieSampleMaxFrames = 64;

MovieWriteContent MovieSample_Content(const MovieWriteSpec& spec);
// The band colour of frame n, 0xRRGGBB.
uint32_t MovieSample_BandColour(int32_t frame);
// The frame whose band colour is nearest, or -1 when the colour is no band
// colour (too far from every one).
int32_t MovieSample_FrameOfColour(uint8_t red, uint8_t green, uint8_t blue);
