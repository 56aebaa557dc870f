// A fighter's after-images: copies of where it stood and what it showed,
// taken every `interval` frames while its record is set up and kept for
// `life` frames each, at most 60 at a time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/objects/player_records.h"

struct AfterImageSettings {
    int32_t mode = -1;
    int32_t life = 60;
    int32_t interval = 1;
    int32_t blend = 0;
    uint32_t colour = 0xFFFFFFFFu;
};

// Unless both the running and the new mode are 1, the counter and the images
// are cleared first (a mode-1 trail started again keeps its images); then
// the settings are stored and the counter starts at 0.
void Afterimage_Setup(AfterImageState& record, const AfterImageSettings& settings);
// Once a frame from the fighter's update: ages the images and, when the
// interval allows, takes a new one of the owner (the oldest make room while
// 60 are stored).
void Afterimage_Capture(AfterImageState& record);
// Counter 0, mode -1, no interval, images cleared, colour -1.
void Afterimage_Reset(AfterImageState& record);

// The alpha (0-255) an image is drawn with, or -1 when it is not drawn: with
// the record's blend byte it fades by its life left, otherwise it steps down
// once an interval and disappears when its steps have run.
int32_t Afterimage_ImageAlpha(const AfterImageState& record, const AfterImageImage& image);

// The snapshot form, big-endian: counter, mode, blend byte, colour, life,
// interval, a spare word, the image count, then 29 bytes an image (the draw
// state byte is not kept). Both answer the bytes used, 0 when the buffer is
// too short or a stored count is more than the record holds; a failed read
// changes nothing.
size_t Afterimage_SnapshotWrite(const AfterImageState& record, uint8_t* out, size_t room);
size_t Afterimage_SnapshotRead(AfterImageState& record, const uint8_t* in, size_t size);
constexpr size_t kAfterImageSnapshotHead = 23;
constexpr size_t kAfterImageSnapshotImage = 29;
