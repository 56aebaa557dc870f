/*
 * Holds the training settings, the recorder and the replay pick, and advances the recorder by one
 * frame per call. In playback each track walks its own run-length entries, so tracks of different
 * length end at different times.
 */
#include "chara/state/training_state.h"

BtlTrainingSettings g_BtlTrainingSettings;
// A practice tool outside the battle-state snapshot (training_state.h).
BtlTrainingRecorder g_BtlTrainingRecorder;
BtlReplayPick g_BtlReplayPick;

namespace {

void PlayTrackFrame(BtlTrainingTrack& track) {
    if (track.cursor >= int32_t(track.entries.size())) return;
    // The counter rises before the test: an entry with run 3 is left on the third call, and one
    // with run 0 still takes one call.
    if (++track.runCounter >= track.entries[track.cursor].run) {
        ++track.cursor;
        track.runCounter = 0;
    }
    ++track.frameCount;
}

}  // namespace

void BtlTrainingRecorder_CountFrame(BtlTrainingRecorder& recorder) {
    BtlTrainingRecording* recording = recorder.Current();
    if (recorder.state == kRecorderRecording && recorder.recordingTime > 0 && recording) {
        for (const BtlTrainingTrack& track : recording->tracks)
            if (track.frameCount > kTrainingRecordMaxFrames) recorder.recordingTime = 0;
    } else if (recorder.state == kRecorderPlaying && !recorder.paused && recording) {
        for (BtlTrainingTrack& track : recording->tracks) PlayTrackFrame(track);
        // Counts on after the tracks have run out, unlike their own frame counts.
        ++recording->frameCount;
    }
}

void BtlTrainingState_Reset() {
    g_BtlTrainingSettings = BtlTrainingSettings{};
    g_BtlTrainingRecorder = BtlTrainingRecorder{};
    g_BtlReplayPick = BtlReplayPick{};
}
