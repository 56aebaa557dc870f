// The battle's side of the practice dummy's recording: each frame a side's
// input word (direction in the high byte, buttons in the low byte) is stored
// into the recording or read back from it. The practice tools own the
// recording record; without one nothing is stored. Replays and online
// battles never touch it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum BtlDummyState : int32_t {
    kDummyOff = 0,
    kDummyRecording = 1,
    kDummyPlaying = 2,
};

// Two input words per frame at byte 1000 + 4 x frame; the buffer ends at
// 64 KiB, so at most 16384 frames fit.
constexpr int32_t kDummyRecordBase = 1000;
constexpr int32_t kDummyRecordLimit = 0xFFFD;

struct BtlDummyRecording {
    int32_t recordState = kDummyOff;
    int32_t playbackState = kDummyOff;
    int32_t frame = 0;
    int32_t counting = 1;
    int32_t lengthLimit = 0;  // frames, 0 for none
    int32_t loop = 0;
    int32_t playbackLength = 0;  // bytes, as the recorded length
    int32_t full = 0;
    int32_t recordedLength = 0;  // bytes: 4 x frame + 4 after the last stored frame
    std::vector<uint8_t> buffer = std::vector<uint8_t>(size_t(kDummyRecordBase + 4 * 16384));
    uint16_t sideWords[2] = {};  // the words of this frame, sides 0 and 1
};

// The recording the practice tools set up (null: none).
extern BtlDummyRecording* g_BtlDummyRecording;

// The input word of a direction and button bits: the five button pairs
// (bits 0/1, 2/3, 4/5, 6/7, 8/9) fold into bits 0-4.
uint16_t BtlInput_FoldWord(uint8_t direction, uint32_t buttons);
// Stores the side's pad word of this frame for the next record step (while
// recording).
void BtlInput_Record(int32_t side, bool mirror);
// One frame of the recording: stores the side words (recording) or reads
// them back (playing). 1 when a frame was stored or read.
int32_t BtlInput_RecordStep();
// While the recording plays, the dummy's side (the side the player does not
// play) takes its input from the played word: true with it in `word`.
bool BtlInput_PlayedWord(int32_t side, uint16_t& word);
// The record state is 2 (argument 0) or 1 (argument 1); false during
// replays and online battles.
bool BtlInput_IsRecordState(int32_t which);
