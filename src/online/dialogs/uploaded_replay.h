// A replay as the online boards and the cloud slots carry it: a 622-byte
// big-endian header, then the replay file itself (replay/replay_file.h). The
// reader turns the header into the 632-byte header of a replay save slot
// (replay/replay_slots.h, little-endian, player blocks of 160 bytes) and
// points at the body; the writer does the reverse for an upload. Both walk
// the same field table, so the two forms cannot drift apart.
//
// Uploaded layout (offsets, sizes; slot offsets after the arrow):
//   0    4    version word (5)                          -> 0
//   4    256  text                                      -> 4
//   260  4    four bytes: kind, spare, two side flags   -> 260
//   264  8    uploader account id                       -> 264
//   272  2    uploader flag                             -> 272
//   274  16   recording time: 8 x u16                   -> 274
//   290  4    body length in bytes                      -> 292
//   294  4    lock flag (any non-zero byte counts)      -> 296 (one byte, 0/1)
//   298  4    word                                      -> 300
//   302  4    winner index (0, 1; other values none)    -> 304
//   306  4    word                                      -> 308
//   310  156  player 0 block                            -> 312 (160 bytes)
//   466  156  player 1 block                            -> 472
// A player block keeps its offsets in both forms: 0 u64 account id, 8 u32,
// 12 and 14 u16 icon values, 16 five u32 (the first the character), 36 four
// bytes, 40 nine u32, 76 32-byte name, 108 ten u32 (the colour setting at
// 116), 148 and 152 u32.
//
// The data comes from another machine, so the reader refuses what no game
// uploads: a size below the header, a body longer than the data or than a
// slot holds (30,720 bytes), a character or colour the pictures have no
// place for. It terminates the text and the names, which are shown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/replay_slots.h"

constexpr size_t kUploadedReplayHeaderBytes = 622;
constexpr uint32_t kUploadedReplayVersion = 5;
// The longest body: what a slot holds after its header and save time.
constexpr size_t kUploadedReplayBodyMax = kReplaySlotDataBytes;
static_assert(kUploadedReplayBodyMax == kReplaySlotBytes - kReplaySlotHeaderBytes - 16);
// The largest upload: the small cloud data slot.
constexpr size_t kUploadedReplayMaxBytes = 31744;
// A side's character number and colour (the low half of its colour setting)
// stay below these: the character pictures have 64 columns of 64 colours.
constexpr uint32_t kUploadedReplayCharas = 64;
constexpr uint32_t kUploadedReplayColours = 64;

enum class UploadedReplayError : int32_t {
    kNone = 0,
    kShort,        // fewer bytes than the header
    kBodyPastEnd,  // the body length runs past the data
    kBodyTooLong,  // more body than a slot holds
    kBadPlayer,    // a character or colour setting outside the pictures
};

struct UploadedReplay {
    uint8_t header[kReplaySlotHeaderBytes] = {};
    const uint8_t* body = nullptr;  // inside the data given to the reader
    uint32_t bodyLength = 0;
    uint32_t Version() const { return ReplaySlot_Version(header); }
};

// Decodes size bytes; on any error out is left zeroed.
UploadedReplayError UploadedReplay_Read(const uint8_t* data, size_t size, UploadedReplay& out);
// The upload of a slot header and a body: the header's fields in the
// uploaded order, its body length replaced by length, then the body.
std::vector<uint8_t> UploadedReplay_Write(const uint8_t* slotHeader, const uint8_t* body, size_t length);
