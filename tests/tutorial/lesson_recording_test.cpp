/*
 * Checks lesson recordings from the file's bytes up to playback. TutorialDummy_Write and
 * TutorialDummy_Parse are run against each other and against hand-made broken files, then
 * TutorialDummy_LoadFile reads through the file layer. The player tests build track data directly
 * and follow Restart, Step and CurrentWord. The random generator and TutorialDummy_Recording are
 * process-wide, so the tests that use them seed or clear them first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "files/byte_writer.h"
#include "files/file_test_support.h"
#include "sound/sync_rand.h"
#include "tutorial/lesson_recording.h"
#include "tutorial/lesson_recording_file.h"

namespace {

// Tracks 1 to 4 stay empty between the two filled ones, so a round trip also shows that a track
// keeps its number. count is set by hand and has to match the length of words.
TutorialDummyData TwoTrackRecording() {
    TutorialDummyData data;
    data.tracks[0].count = 3;
    data.tracks[0].words = {0x0600, 0x0601, 0x0210};
    data.tracks[5].count = 1;
    data.tracks[5].words = {0xFFFF};
    return data;
}

// A file made by hand: version, track count, then (count, words) per track.
std::vector<uint8_t> HandFile(int32_t version, int32_t trackCount, const std::vector<std::vector<int32_t>>& tracks) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.LeI32(version);
    writer.LeI32(trackCount);
    for (const std::vector<int32_t>& track : tracks) {
        // The count is written as given, not taken from the words that follow, so a case can lie:
        // {0x40000000, 1, 2} promises that many words and supplies two.
        writer.LeI32(track.empty() ? 0 : track[0]);
        for (size_t i = 1; i < track.size(); ++i) writer.LeU16(uint16_t(track[i]));
    }
    return bytes;
}

TEST(LessonRecordingFile, WriterOutputReadsBackTheSame) {
    const TutorialDummyData data = TwoTrackRecording();
    std::vector<uint8_t> bytes;
    TutorialDummy_Write(data, bytes);
    std::unique_ptr<TutorialDummyData> back(TutorialDummy_Parse(bytes.data(), bytes.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->current, 0);
    for (size_t i = 0; i < data.tracks.size(); ++i) {
        EXPECT_EQ(back->tracks[i].count, data.tracks[i].count) << i;
        EXPECT_EQ(back->tracks[i].words, data.tracks[i].words) << i;
    }
    std::vector<uint8_t> again;
    TutorialDummy_Write(*back, again);
    // Equal bytes from a second writing show that nothing the writer stores was lost or changed by
    // the parse.
    EXPECT_EQ(again, bytes);
}

TEST(LessonRecordingFile, RefusesBrokenFilesAndLeavesTheOutPointer) {
    std::vector<uint8_t> good;
    TutorialDummy_Write(TwoTrackRecording(), good);
    const std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // In the case with count 0x40000000, two bytes a word make 0x80000000 bytes, one more than an
    // int32_t can hold, so a size worked out in 32 bits would go wrong before any comparison with
    // the file's end.
    const Case cases[] = {
        {"version 2", HandFile(2, 1, {{1, 5}})},
        {"no header", {1, 0, 0}},
        {"last word cut off", truncated},
        {"negative track count", HandFile(1, -1, {})},
        {"negative word count", HandFile(1, 1, {{-1}})},
        {"count past the end", HandFile(1, 1, {{0x40000000, 1, 2}})},
        {"fewer tracks than counted", HandFile(1, 3, {{1, 7}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TutorialDummy_Parse(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
    }
}

TEST(LessonRecordingFile, NineTracksGiveEight) {
    std::vector<std::vector<int32_t>> tracks;
    // Track i holds the single word i, so the check below shows both that the ninth is dropped
    // without refusing the file and that the first eight keep their order.
    for (int32_t i = 0; i < 9; ++i) tracks.push_back({1, i});
    const std::vector<uint8_t> bytes = HandFile(1, 9, tracks);
    std::unique_ptr<TutorialDummyData> data(TutorialDummy_Parse(bytes.data(), bytes.size()));
    ASSERT_TRUE(data);
    for (int32_t i = 0; i < kTutorialDummyTracks; ++i) EXPECT_EQ(data->tracks[size_t(i)].words[0], i);
}

class LessonRecordingLoad : public FileLayerTest {};

TEST_F(LessonRecordingLoad, LoadsThroughTheFileLayerAndKeepsOutOnFailure) {
    std::vector<uint8_t> good;
    TutorialDummy_Write(TwoTrackRecording(), good);
    WriteDiskFile(gameFolder / "000mvp.dat", std::string(good.begin(), good.end()));
    WriteDiskFile(gameFolder / "000mvc.dat", std::string(good.begin(), good.end() - 3));
    TutorialDummyData sentinel;
    // out starts at a stack object, so it may go to a unique_ptr only after a load has replaced
    // it; the ASSERT on the good file leaves the test before that if the load fails.
    TutorialDummyData* out = &sentinel;
    EXPECT_EQ(TutorialDummy_LoadFile("000mvc.dat", &out), 0);
    EXPECT_EQ(TutorialDummy_LoadFile("missing.dat", &out), 0);
    EXPECT_EQ(out, &sentinel);
    ASSERT_EQ(TutorialDummy_LoadFile("000mvp.dat", &out), 1);
    std::unique_ptr<TutorialDummyData> loaded(out);
    EXPECT_EQ(loaded->tracks[0].words, TwoTrackRecording().tracks[0].words);
}

TEST(LessonRecordingPlayer, PickDrawsOnceAmongFilledTracks) {
    TutorialDummyData data;
    data.tracks[2] = {2, {1, 2}};
    data.tracks[5] = {1, {9}};
    SyncRand_SeedGlobal(1234);
    // A copy taken before Restart predicts the draw without advancing the global generator. The
    // draw is 0 or 1 and counts filled tracks, not track numbers: 0 means track 2 and 1 means
    // track 5.
    SyncRand expected = SyncRand_Global();
    const int32_t draw = RandGen_Next(expected, 2);
    TutorialDummyPlayer player;
    player.data = &data;
    player.Restart(true);
    EXPECT_EQ(data.current, draw == 0 ? 2 : 5);
    // Both generators give the same next value if Restart advanced the global one as far as the
    // single prediction advanced the copy.
    EXPECT_EQ(RandGen_Raw(SyncRand_Global()), RandGen_Raw(expected)) << "exactly one draw";
    EXPECT_EQ(player.length, data.tracks[size_t(data.current)].count);
}

TEST(LessonRecordingPlayer, EmptyRecordingFinishesOnTheNextStep) {
    TutorialDummyData data;
    data.current = 3;
    TutorialDummyPlayer player;
    player.data = &data;
    player.Restart(true);
    // With no filled track to pick, current keeps its old value and the word reads as 0 instead of
    // indexing an empty list.
    EXPECT_EQ(data.current, 3);
    EXPECT_EQ(player.length, 0);
    EXPECT_EQ(player.CurrentWord(), 0);
    player.Step();
    EXPECT_EQ(player.finished, 1);
    EXPECT_EQ(player.position, 0);
}

TEST(LessonRecordingPlayer, StaysOnTheLastWord) {
    TutorialDummyData data;
    data.tracks[0] = {3, {7, 8, 9}};
    TutorialDummyPlayer player;
    player.data = &data;
    player.Restart(false);
    player.Step();
    player.Step();
    EXPECT_EQ(player.finished, 0);
    // Two steps went from position 0 to 2, the last word. The third has nowhere to go, so it sets
    // finished and leaves the position, and the word stays 9.
    player.Step();
    EXPECT_EQ(player.position, 2);
    EXPECT_EQ(player.finished, 1);
    EXPECT_EQ(player.CurrentWord(), 9);
}

TEST(LessonRecordingGlobal, AppendStopsAt1800AndRestoreCopies) {
    TutorialDummy_ClearAll();
    // current chooses the track that AppendWord writes to.
    TutorialDummy_Recording.current = 0;
    for (int32_t i = 0; i < kTutorialDummyTrackMax; ++i) TutorialDummy_AppendWord(i, uint16_t(i));
    // One word past the limit is ignored: neither count nor words grows.
    TutorialDummy_AppendWord(kTutorialDummyTrackMax, 1);
    EXPECT_EQ(TutorialDummy_Recording.tracks[0].count, kTutorialDummyTrackMax);
    EXPECT_EQ(TutorialDummy_Recording.tracks[0].words.size(), size_t(kTutorialDummyTrackMax));

    TutorialDummyData source = TwoTrackRecording();
    source.current = 5;
    TutorialDummy_Restore(source);
    EXPECT_EQ(TutorialDummy_Recording.current, 5);
    EXPECT_EQ(TutorialDummy_Recording.tracks[0].words, source.tracks[0].words);
    EXPECT_EQ(TutorialDummy_Recording.tracks[5].count, 1);
    // The recording outlives the test, so it is emptied for whatever runs next.
    TutorialDummy_ClearAll();
}

}  // namespace
