/*
 * Stores the two sides' input words frame by frame into a track, or reads them back to stand in
 * for a side's pad. A track's sideWords are the meeting point: BtlInput_Record fills them for a
 * recording track and StepTrack writes them to the frames, while for a playing track StepTrack
 * fills them and BtlInput_DummyWord hands them out. Every access goes through Recordings(), so
 * during replays and online battles the steps return 0 and no pad is replaced.
 */
#include "battle/input/dummy_recording.h"

#include "battle/input/battle_input_history.h"
#include "chara/objects/key_state.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

BtlDummyRecording* g_BtlDummyRecording = nullptr;

namespace {

constexpr int32_t kButtonPairs = 5;
constexpr int32_t kRecordedSide = 1;

bool RecordingInputsFromOutside() { return g_BtlOnlineInputState.active || g_BtlReplayState.playback; }

// The recordings as the battle may use them now: none during replays and
// online battles.
BtlDummyRecording* Recordings() { return RecordingInputsFromOutside() ? nullptr : g_BtlDummyRecording; }

// A word without buttons whose direction is neutral (5) or none.
bool NoInput(uint16_t word) {
    const int32_t direction = word >> 8;
    return (word & 0xFF) == 0 && (direction == 0 || direction == kBtlInputNeutral);
}

int32_t StepTrack(BtlDummyTrack* track) {
    if (!track) return 0;
    BtlDummyTrack& t = *track;
    if (t.state == kDummyOff) return 0;
    // Reaching the length limit stops the track without marking it full, so raising the limit lets
    // it go on. Once set, `full` stops every later step, and nothing here clears it.
    if (t.full || (t.lengthLimit > 0 && t.frame >= t.lengthLimit)) return 0;
    // The rewind comes before the offset is computed. A playback length of 40 bytes holds frames
    // 0-9, so at frame 10 the track reads frame 0 again.
    if (t.state == kDummyPlaying && t.loop && t.playbackLength > 0 && kDummyFrameBytes * t.frame >= t.playbackLength)
        t.frame = 0;
    // While both sides are idle the step reports 1 but neither stores nor moves on. After the
    // first input, idle frames are recorded like any other.
    if (t.state == kDummyRecording && t.waitForInput && !t.inputStarted) {
        if (NoInput(t.sideWords[0]) && NoInput(t.sideWords[1])) return 1;
        t.inputStarted = 1;
    }
    const size_t at = size_t(kDummyFrameBytes) * size_t(t.frame);
    // The whole four bytes must fit: with 40 bytes of room frame 9 at byte 36 is the last, and
    // frame 10 marks the track full. A track without frames is marked full at its first step.
    if (!t.frames || at + kDummyFrameBytes > t.frameBytes) {
        t.full = 1;
        return 0;
    }
    if (t.state == kDummyRecording) {
        ByteWriter w(t.frames + at, kDummyFrameBytes);
        w.LeU16(t.sideWords[0]);
        w.LeU16(t.sideWords[1]);
        t.recordedLength = kDummyFrameBytes * t.frame + kDummyFrameBytes;
    } else if (int32_t(at) < t.playbackLength) {
        ByteReader reader(t.frames + at, kDummyFrameBytes);
        t.sideWords[0] = reader.LeU16();
        t.sideWords[1] = reader.LeU16();
    } else {
        // Past the recording's end the dummy gets no input.
        t.sideWords[0] = t.sideWords[1] = 0;
    }
    // With counting off, the same frame is stored or read again at each step.
    if (t.counting) ++t.frame;
    return 1;
}

bool StateIs(const BtlDummyTrack& track, int32_t which) {
    return track.state == (which == 0 ? kDummyPlaying : kDummyRecording);
}

}  // namespace

uint16_t BtlInput_FoldWord(uint8_t direction, uint32_t buttons) {
    uint32_t folded = 0;
    // Either button of a pair sets its bit. Direction 6 with buttons 0 and 3 held (0x9) touches
    // pairs 0 and 1 and gives 0x0603. Buttons 10 and 11 leave no trace in the word.
    for (int32_t pair = 0; pair < kButtonPairs; ++pair)
        if (buttons >> (2 * pair) & 3) folded |= 1u << pair;
    return uint16_t(direction << 8 | folded);
}

void BtlInput_Record(int32_t side, bool mirror) {
    BtlDummyRecording* recordings = Recordings();
    if (!recordings || side < 0 || side > 1) return;
    if (recordings->record.state != kDummyRecording && recordings->playback.state != kDummyRecording) return;
    // Reads the live pad and not BtlInput_ReadPad, which could return a word the dummy is playing.
    // The input delay has no part in what is recorded.
    const BtlPadInput input = BtlInput_ReadSidePad(side);
    const uint8_t direction = mirror ? Direction_Mirror(input.direction) : input.direction;
    const uint16_t word = BtlInput_FoldWord(direction, input.buttons);
    // While the pads are swapped (the player drives the dummy to record it)
    // pad `side` drives the other side's fighter, whose word it is.
    const BtlModeInfo& mode = g_BtlModeInfo;
    const int32_t fighterSide = mode.IsTrainingBattle() && mode.sideSwap == 1 ? 1 - side : side;
    for (BtlDummyTrack* track : {&recordings->record, &recordings->playback})
        if (track->state == kDummyRecording) track->sideWords[fighterSide] = word;
}

int32_t BtlInput_RecordStep() {
    BtlDummyRecording* recordings = Recordings();
    return StepTrack(recordings ? &recordings->record : nullptr);
}

int32_t BtlInput_PlaybackStep() {
    BtlDummyRecording* recordings = Recordings();
    return StepTrack(recordings ? &recordings->playback : nullptr);
}

bool BtlInput_IsRecordState(int32_t which) {
    const BtlDummyRecording* recordings = Recordings();
    return recordings && StateIs(recordings->record, which);
}

bool BtlInput_IsPlaybackState(int32_t which) {
    const BtlDummyRecording* recordings = Recordings();
    return recordings && StateIs(recordings->playback, which);
}

bool BtlInput_DummyWord(int32_t side, uint16_t& word) {
    const BtlDummyRecording* recordings = Recordings();
    if (!recordings || side < 0 || side > 1) return false;
    const int32_t recordState = recordings->record.state;
    const int32_t playbackState = recordings->playback.state;
    // When both tracks play, neither branch applies and the side keeps its pad. `word` is written
    // only when the result is true.
    if (side != g_BtlModeInfo.humanSide && playbackState == kDummyPlaying && recordState != playbackState) {
        word = recordings->playback.sideWords[side];
        return true;
    }
    if (side == kRecordedSide && g_BtlModeInfo.IsTrainingBattle() && recordState == kDummyPlaying &&
        playbackState != recordState) {
        word = recordings->record.sideWords[side];
        return true;
    }
    return false;
}
