// The battle's side of the practice dummy's recordings: each frame a side's
// input word (direction in the high byte, buttons in the low byte) is stored
// into a recording or read back from it. There are two tracks: the
// recording record, run by the record state, and a second track, run by
// the playback state. The practice tools own them and point each at the
// frames of a slot in their recorder's storage; without that nothing is
// stored. Replays and online battles never touch them. They stay outside
// the battle-state snapshot: a training position reload keeps what was
// recorded.
#pragma once
#include <cstddef>
#include <cstdint>

enum BtlDummyState : int32_t {
    kDummyOff = 0,
    kDummyRecording = 1,
    kDummyPlaying = 2,
};

// Two input words per frame (sides 0 and 1), four bytes, frame f at byte
// 4 x f of the track's frames.
constexpr int32_t kDummyFrameBytes = 4;

// One track and the state that runs it.
struct BtlDummyTrack {
    int32_t state = kDummyOff;
    int32_t frame = 0;
    int32_t counting = 1;
    int32_t lengthLimit = 0;  // frames, 0 for none
    int32_t loop = 0;
    int32_t playbackLength = 0;  // bytes, as the recorded length
    int32_t full = 0;
    int32_t recordedLength = 0;  // bytes: 4 x frame + 4 after the last stored frame
    // Recording with waitForInput set stores nothing until a side's word is
    // non-zero; inputStarted tells that one was.
    int32_t waitForInput = 0;
    int32_t inputStarted = 0;
    // The frames, owned by the practice tools' storage (none: nothing is
    // stored or read).
    uint8_t* frames = nullptr;
    size_t frameBytes = 0;
    uint16_t sideWords[2] = {};  // the words of this frame, sides 0 and 1
};

struct BtlDummyRecording {
    BtlDummyTrack record;    // its state is the record state
    BtlDummyTrack playback;  // its state is the playback state
};

// The recordings the practice tools set up (null: none).
extern BtlDummyRecording* g_BtlDummyRecording;

// The input word of a direction and button bits: the five button pairs
// (bits 0/1, 2/3, 4/5, 6/7, 8/9) fold into bits 0-4.
uint16_t BtlInput_FoldWord(uint8_t direction, uint32_t buttons);
// Takes the side's pad word of this frame (its direction mirrored when
// asked, so that a recording made facing left plays facing right) for each
// buffer that records: the recording record in record state 1, the second
// buffer in playback state 1.
void BtlInput_Record(int32_t side, bool mirror);
// One frame of the recording record / the second buffer: stores the side
// words (state 1) or reads them back (state 2). 1 when a frame was stored
// or read.
int32_t BtlInput_RecordStep();
int32_t BtlInput_PlaybackStep();
// The word that replaces a side's pad this frame, when one does: the dummy's
// side (the side the player does not play) takes the second buffer's played
// word while it plays and the recording record does not; side 1 in the
// training modes takes the recording record's played word while it plays
// and the second buffer does not.
bool BtlInput_DummyWord(int32_t side, uint16_t& word);
// The record / playback state is 2 (argument 0) or 1 (argument 1); false
// during replays and online battles.
bool BtlInput_IsRecordState(int32_t which);
bool BtlInput_IsPlaybackState(int32_t which);
