/*
 * Moves the practice dummy's input words between the pads and the recording buffer, four bytes a
 * frame. While recording, BtlInput_Record must fill sideWords before BtlInput_RecordStep stores
 * them; while playing, the step runs first and BtlInput_PlayedWord then hands the words out. A
 * side not refreshed before a step is stored with its previous word.
 */
#include "battle/dummy_recording.h"

#include "battle/battle_input_history.h"
#include "chara/battle_flow_state.h"
#include "chara/key_state.h"
#include "chara/online_input_state.h"
#include "chara/replay_state.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

BtlDummyRecording* g_BtlDummyRecording = nullptr;

namespace {

constexpr int32_t kButtonPairs = 5;

bool RecordingInputsFromOutside() { return g_BtlOnlineInputState.active || g_BtlReplayState.playback; }

}  // namespace

uint16_t BtlInput_FoldWord(uint8_t direction, uint32_t buttons) {
    uint32_t folded = 0;
    // Either button of a pair sets its one bit: buttons 0x24 has bits 2 and 5, so pairs 1 and 2
    // give 6, and direction 4 makes the word 0x0406.
    for (int32_t pair = 0; pair < kButtonPairs; ++pair)
        if (buttons >> (2 * pair) & 3) folded |= 1u << pair;
    return uint16_t(direction << 8 | folded);
}

void BtlInput_Record(int32_t side, bool mirror) {
    BtlDummyRecording* recording = g_BtlDummyRecording;
    if (!recording || RecordingInputsFromOutside() || side < 0 || side > 1) return;
    if (recording->recordState != kDummyRecording) return;
    const BtlPadInput input = BtlInput_ReadPad(side);
    const uint8_t direction = mirror ? Direction_Mirror(input.direction) : input.direction;
    recording->sideWords[side] = BtlInput_FoldWord(direction, input.buttons);
}

int32_t BtlInput_RecordStep() {
    BtlDummyRecording* recording = g_BtlDummyRecording;
    if (RecordingInputsFromOutside()) return 0;
    if (!recording) return 0;
    BtlDummyRecording& r = *recording;
    if (r.recordState == kDummyOff) return 0;
    if (r.full || (r.lengthLimit > 0 && r.frame >= r.lengthLimit)) return 0;
    // With playbackLength 40, frames 0 to 9 are read and frame 10 wraps to 0. The limit test above
    // comes first, so a lengthLimit of 10 ends playback instead of looping.
    if (r.recordState == kDummyPlaying && r.loop && r.playbackLength > 0 && 4 * r.frame >= r.playbackLength) r.frame = 0;
    // Frame 16383 (byte 65532) is the last to pass; 16384 sets full, which refuses every later
    // step while it stays set.
    if (4 * r.frame >= kDummyRecordLimit) {
        r.full = 1;
        return 0;
    }
    const size_t at = size_t(kDummyRecordBase + 4 * r.frame);
    if (r.recordState == kDummyRecording) {
        ByteWriter w(r.buffer.data() + at, 4);
        w.LeU16(r.sideWords[0]);
        w.LeU16(r.sideWords[1]);
        r.recordedLength = 4 * r.frame + 4;
    } else {
        ByteReader reader(r.buffer.data() + at, 4);
        r.sideWords[0] = reader.LeU16();
        r.sideWords[1] = reader.LeU16();
    }
    if (r.counting) ++r.frame;
    return 1;
}

bool BtlInput_IsRecordState(int32_t which) {
    if (!g_BtlDummyRecording || RecordingInputsFromOutside()) return false;
    return g_BtlDummyRecording->recordState == (which == 0 ? kDummyPlaying : kDummyRecording);
}

bool BtlInput_PlayedWord(int32_t side, uint16_t& word) {
    const BtlDummyRecording* recording = g_BtlDummyRecording;
    if (!recording || RecordingInputsFromOutside() || side < 0 || side > 1) return false;
    if (recording->recordState != kDummyPlaying || side == g_BtlModeInfo.humanSide) return false;
    word = recording->sideWords[side];
    return true;
}
