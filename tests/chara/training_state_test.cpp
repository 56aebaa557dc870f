/*
 * Drives the training recorder's frame counting, first through the whole character loop and then
 * by direct calls. In playback each track walks its own run-length entries, while the recording
 * counts frames on its own; in recording, a track that grows too long ends the recording time. The
 * recorder and the round flow are globals, so each test sets the state, the current index and the
 * tracks before it counts.
 */
#include "chara/state/training_state.h"

#include <gtest/gtest.h>

#include "character_loop_fixture.h"

namespace {

using TrainingRecorderTest = CharacterLoopTest;

BtlTrainingTrack Track(std::vector<BtlRunEntry> entries) {
    BtlTrainingTrack track;
    track.entries = std::move(entries);
    return track;
}

TEST_F(TrainingRecorderTest, PlaybackWalksEachTrackByItsRunLengthsWhileARoundRuns) {
    BtlTrainingRecorder& recorder = g_BtlTrainingRecorder;
    recorder.state = kRecorderPlaying;
    recorder.recordings.resize(1);
    // The second number is the run's length: the first entry lasts two frames, the next one. The
    // empty track must neither move nor count.
    recorder.recordings[0].tracks = {Track({{6, 2}, {0, 1}}), Track({})};
    recorder.current = 0;
    BtlTrainingRecording& recording = recorder.recordings[0];

    BtlCharaUpdate_Loop();  // no round runs
    EXPECT_EQ(recording.frameCount, 0);

    g_BtlRoundFlow.phase = 2;
    // Frame 0 is the first of two in entry 0; frame 1 completes that run, so the cursor steps on
    // and the counter returns to 0. Frame 2 uses up entry 1, and from then on the cursor rests at
    // 2, past the end.
    const int32_t cursors[] = {0, 1, 2, 2};
    const int32_t runs[] = {1, 0, 0, 0};
    for (int32_t frame = 0; frame < 4; ++frame) {
        BtlCharaUpdate_Loop();
        EXPECT_EQ(recording.tracks[0].cursor, cursors[frame]) << frame;
        EXPECT_EQ(recording.tracks[0].runCounter, runs[frame]) << frame;
    }
    // The track stops at its 2 + 1 = 3 frames, but the recording goes on counting to 4.
    EXPECT_EQ(recording.tracks[0].frameCount, 3);
    EXPECT_EQ(recording.tracks[1].frameCount, 0);
    EXPECT_EQ(recording.frameCount, 4);

    recorder.paused = 1;
    BtlCharaUpdate_Loop();
    EXPECT_EQ(recording.frameCount, 4);
}

TEST_F(TrainingRecorderTest, ARecordingEndsItsTimeOnceATrackHoldsMoreThanThirtyMinutes) {
    BtlTrainingRecorder& recorder = g_BtlTrainingRecorder;
    recorder.state = kRecorderRecording;
    recorder.recordingTime = 50;
    recorder.recordings.resize(1);
    recorder.recordings[0].tracks = {Track({}), Track({})};
    recorder.current = 0;
    // One long track is enough, here the second. Exactly the maximum is still allowed; only one
    // frame more sets the time to 0.
    recorder.recordings[0].tracks[1].frameCount = kTrainingRecordMaxFrames;
    BtlTrainingRecorder_CountFrame(recorder);
    EXPECT_EQ(recorder.recordingTime, 50);
    recorder.recordings[0].tracks[1].frameCount = kTrainingRecordMaxFrames + 1;
    BtlTrainingRecorder_CountFrame(recorder);
    EXPECT_EQ(recorder.recordingTime, 0);

    // Index 3 lies outside the single recording, so the count must return before it touches one.
    recorder.current = 3;  // no such recording
    recorder.state = kRecorderPlaying;
    BtlTrainingRecorder_CountFrame(recorder);
    EXPECT_EQ(recorder.recordings[0].frameCount, 0);
}

}  // namespace
