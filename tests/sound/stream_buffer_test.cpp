// Stream buffers: ring sizes, refills at segment boundaries, loop points of
// real Ogg decoding, the end of sources that do not loop, and bad files.
#include "sound_test_support.h"

namespace {

// Opens streams from files written to the game folder and checks the three-segment ring that
// carries them. Some tests call RefillSegment and AdvanceSegmentTime by hand to inspect one chunk
// at a time. The others pull the mix and, after each period, wait for the stream thread to handle
// its notifications, because pulling on without waiting could overtake the refills.
class StreamBufferTest : public SoundTest {
protected:
    // A mono Ogg stream at the test rate, opened with the given segment length.
    std::unique_ptr<CDSoundStreamBuffer> OpenOgg(const std::vector<uint8_t>& image, float segmentSeconds) {
        WriteGameFile("Bgm/track.ogg", image);
        return device->OpenStream("Bgm/track.ogg", SoundKind_Ogg, segmentSeconds);
    }
};

TEST_F(StreamBufferTest, TwoSecondSegmentsOfCdAudioMakeASixSecondRing) {
    const std::vector<int16_t> silence(44100 * 2, 0);
    WriteGameFile("Bgm/stereo.ogg", OggEncoder_Encode(silence.data(), 44100, 2, 44100));
    // The kind -1 leaves it to the file's content to decide the decoder, and the path is given
    // with a backslash although the file was written with a slash.
    std::unique_ptr<CDSoundStreamBuffer> stream = device->OpenStream("Bgm\\stereo.ogg", -1, 2.0f);
    ASSERT_TRUE(stream);
    // One segment is 2 s of 44100 frames at 4 bytes, 352800 bytes, and the ring holds three. The
    // track lasts only one second, so an Ogg ring is not shortened to fit its source.
    EXPECT_EQ(stream->size, 1058400u);
    EXPECT_EQ(stream->segmentBytes, 352800u);
    EXPECT_EQ(stream->sourceKind, StreamSource_Ogg);
    EXPECT_FLOAT_EQ(stream->segmentSeconds, 2.0f);
    EXPECT_EQ(stream->loop, 1) << "the ring always plays looping";
    EXPECT_EQ(stream->volume, 0) << "silent until its owner sets a volume";
}

TEST_F(StreamBufferTest, AWaveShorterThanThreeSegmentsGetsABufferOfItsDataSize) {
    const std::vector<int16_t> samples(1001, 500);
    WriteGameFile("talk/short.wav", MonoWave16(samples));
    std::unique_ptr<CDSoundStreamBuffer> stream = device->OpenStream("talk/short.wav", -1, 2.0f);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->sourceKind, StreamSource_Wave);
    // Three 2 s segments would take 529200 bytes, but the data is 1001 samples of 2 bytes. The
    // buffer shrinks to 2002 bytes and a segment to a third of that, rounded down to 667.
    EXPECT_EQ(stream->size, 2002u);
    EXPECT_EQ(stream->segmentBytes, 667u);
}

TEST_F(StreamBufferTest, FilesOfOtherKindsOpenNoStream) {
    WriteGameFile("Bgm/text.ogg", std::vector<uint8_t>(200, 'x'));
    EXPECT_FALSE(device->OpenStream("Bgm/text.ogg", -1, 2.0f));
    EXPECT_FALSE(device->OpenStream("Bgm/text.ogg", SoundKind_Ogg, 2.0f));
    EXPECT_FALSE(device->OpenStream("Bgm/text.ogg", SoundKind_Wave, 2.0f));
    EXPECT_FALSE(device->OpenStream("Bgm/missing.ogg", -1, 2.0f));

    // Kinds without a decoder are refused before any file is opened.
    static int opens;
    // The counter is static because a lambda without captures can still reach it. It is zeroed
    // here since a static keeps its value if the test runs again in the same process.
    opens = 0;
    DxFile_SetLogHook([](const char*) { ++opens; }, 3);
    for (int kind : {SoundKind_Msf, SoundKind_At3, SoundKind_At9, SoundKind_Vag})
        EXPECT_FALSE(device->OpenStream("Bgm/none.at3", kind, 2.0f)) << kind;
    EXPECT_EQ(opens, 0);
}

TEST_F(StreamBufferTest, TheMixPlaysTheTrackThenLoopsToTheLoopStartExactly) {
    // 0.3 s of chirp looping back to 0.1 s, in segments of 0.05 s (2205
    // frames) mixed in periods of 441 frames.
    const std::vector<uint8_t> image = MonoOgg(Chirp(13230));
    const std::vector<int16_t> decoded = DecodeOgg(image);
    ASSERT_EQ(decoded.size(), 13230u);
    std::unique_ptr<CDSoundStreamBuffer> stream = OpenOgg(image, 0.05f);
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->segmentBytes, 4410u);
    stream->SetLoopStart(0.1);
    // A stream opens silent, so without this the mix would be all zeros.
    stream->SetVolume(10000);
    stream->Replay();

    constexpr uint32_t kSegmentFrames = 2205, kPeriod = 441, kLoopFrame = 4410;
    std::vector<int16_t> mixed;
    for (uint32_t done = 0; done < 35280; done += kPeriod) {
        const std::vector<int16_t> period = PullLeft(kPeriod);
        mixed.insert(mixed.end(), period.begin(), period.end());
        // Rounds up to the number of segments the pulled frames have entered: 441 and 2205 frames
        // give 1, 2646 give 2. Waiting for that many keeps the refills ahead of the next pull.
        WaitHandled(*stream, (done + kPeriod + kSegmentFrames - 1) / kSegmentFrames);
    }
    size_t mismatches = 0;
    for (size_t t = 0; t < mixed.size(); ++t) {
        // Past the end, the expected frame runs round the 8820 frames between loop start and end:
        // t = 13230 maps to 4410, and so does t = 22050. The 35280 frames cover two and a half
        // loops.
        const size_t source = t < decoded.size() ? t : kLoopFrame + (t - decoded.size()) % (decoded.size() - kLoopFrame);
        if (std::abs(mixed[t] - decoded[source]) > 2) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(StreamBufferTest, AWrapFortyPercentIntoAChunkStartsTheNextChunkSixtyPercentPastTheLoopStart) {
    // 1.1 s of sound in 0.25 s chunks: the fifth chunk (1.0 s to 1.25 s)
    // reaches the end 0.1 s in, that is 40 % of the chunk.
    std::unique_ptr<CDSoundStreamBuffer> stream = OpenOgg(MonoOgg(Chirp(48510)), 0.25f);
    ASSERT_TRUE(stream);
    stream->SetLoopStart(0.5);
    EXPECT_FLOAT_EQ(stream->segmentTime[0], 0.0f);
    // Chunk 0 is in place once the stream is open, so filling starts at 1. Chunks go round the
    // three segments, which puts chunk 4 in segment 1 and chunk 5 in segment 2. Each refill comes
    // before the time step that dates it.
    for (int chunk = 1; chunk <= 4; ++chunk) {
        stream->RefillSegment(chunk % 3);
        stream->AdvanceSegmentTime();
        EXPECT_FLOAT_EQ(stream->segmentTime[chunk % 3], 0.25f * float(chunk)) << chunk;
    }
    // A segment is 22050 bytes, so the wrap lies at byte 8820, which is 4410 frames or 0.1 s.
    EXPECT_EQ(stream->wrapOffset[1], int32_t(stream->segmentBytes * 2 / 5));
    stream->RefillSegment(5 % 3);
    stream->AdvanceSegmentTime();
    // The wrapped chunk already played 0.15 s from the loop start, so the next one begins at 0.65
    // s.
    EXPECT_FLOAT_EQ(stream->segmentTime[2], 0.5f + 0.25f - 0.4f * 0.25f);
}

TEST_F(StreamBufferTest, ASourceThatDoesNotLoopEndsWithSilenceThenStops) {
    // 0.6 s in 0.25 s chunks: the third chunk holds the last 0.1 s.
    std::unique_ptr<CDSoundStreamBuffer> stream = OpenOgg(MonoOgg(Chirp(26460)), 0.25f);
    ASSERT_TRUE(stream);
    // This concerns the source only; the ring buffer itself goes on looping until the stream is
    // stopped.
    stream->sourceLoop = 0;
    stream->Replay();
    stream->RefillSegment(1);
    stream->RefillSegment(2);
    // The source ran out inside this chunk, yet no end is noted, because its last 0.1 s has still
    // to be heard.
    EXPECT_EQ(stream->endPosition, -1);
    std::vector<int16_t> tail(stream->segmentBytes / 2);
    AudioLockRegions regions;
    ASSERT_EQ(stream->buffer->Lock(2 * stream->segmentBytes, stream->segmentBytes, &regions), AudioResult::Ok);
    std::memcpy(tail.data(), regions.data1, regions.bytes1);
    stream->buffer->Unlock({regions.data1, 0, nullptr, 0});
    EXPECT_NE(tail[100], 0);
    // The chunk has 11025 samples, of which the first 4410 are sound. The check starts at index
    // 4411 and expects the remaining 6614 to be zero.
    EXPECT_EQ(std::count(tail.begin() + 4410 + 1, tail.end(), 0), std::ptrdiff_t(tail.size() - 4411));

    // The first chunk with no sound at all marks the end at its own start, offset 0. Only the
    // refill after it stops the stream.
    stream->RefillSegment(0);
    EXPECT_EQ(stream->endPosition, 0);
    EXPECT_TRUE(stream->IsPlaying());
    stream->RefillSegment(1);
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_F(StreamBufferTest, AWaveStreamLoopsBackToItsFirstSample) {
    std::vector<int16_t> samples(9000);
    // The ramp peaks at 26997, within 16 bits. Its 9000 samples are no multiple of the 2205 in a
    // segment, so the loop falls inside a segment.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i * 3);
    WriteGameFile("talk/line.wav", MonoWave16(samples));
    std::unique_ptr<CDSoundStreamBuffer> stream = device->OpenStream("talk/line.wav", SoundKind_Wave, 0.05f);
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->segmentBytes, 4410u);
    stream->SetVolume(10000);
    stream->Replay();
    std::vector<int16_t> mixed;
    for (uint32_t done = 0; done < 22050; done += 441) {
        const std::vector<int16_t> period = PullLeft(441);
        mixed.insert(mixed.end(), period.begin(), period.end());
        WaitHandled(*stream, (done + 441 + 2204) / 2205);
    }
    for (size_t t = 0; t < mixed.size(); t += 37) EXPECT_NEAR(mixed[t], samples[t % samples.size()], 2) << t;
}

}  // namespace
