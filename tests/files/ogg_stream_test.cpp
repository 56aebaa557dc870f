/*
 * Checks OggStream, which decodes Ogg data from a memory block or a game file into 16-bit samples;
 * the test data is encoded on the spot with OggEncoder_Encode. A stream is opened, asked for its
 * format and total size, and read in pieces that continue where the last one ended. When the data
 * runs out, a read fills the rest with silence or, if looping, goes on from loopStart. Reads and
 * totals count bytes, but loopStart is in seconds, so the tests convert between them.
 */
#include "files/ogg_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "files/file_test_support.h"
#include "files/ogg_encoder.h"

namespace {
constexpr int32_t kRate = 22050;

// A tone of frames samples per channel; the second channel an octave up.
std::vector<uint8_t> EncodeTone(int32_t frames, int32_t channels) {
    // The samples of a frame lie side by side, channel c of frame i at i * channels + c; in
    // stereo, frame 3 starts at index 6.
    std::vector<int16_t> pcm(size_t(frames) * channels);
    for (int32_t i = 0; i < frames; ++i)
        for (int32_t c = 0; c < channels; ++c)
            pcm[size_t(i) * channels + c] = int16_t(8000 * std::sin(6.2831853 * 440.0 * (c + 1) * i / kRate));
    return OggEncoder_Encode(pcm.data(), frames, channels, kRate);
}

// The source holds only a pointer into data, so the vector must stay alive and unchanged while the
// source is in use.
OggStreamSource Source(const std::vector<uint8_t>& data) {
    OggStreamSource source;
    source.data = data.data();
    source.size = uint32_t(data.size());
    return source;
}

// Decodes everything, without looping.
std::vector<uint8_t> DecodeAll(const std::vector<uint8_t>& data) {
    OggStream stream;
    EXPECT_EQ(OggStream_OpenMemory(&stream, Source(data)), 1);
    std::vector<uint8_t> pcm(size_t(OggStream_TotalBytes(&stream)));
    // The buffer has exactly the total size, so one read must deliver everything.
    EXPECT_EQ(OggStream_Read(&stream, pcm.data(), int32_t(pcm.size()), 0), int32_t(pcm.size()));
    return pcm;
}
}  // namespace

TEST(OggStream, RefusesBlocksThatAreNotOggAndClosedStreamsReadNothing) {
    std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    OggStream stream;
    EXPECT_EQ(OggStream_OpenMemory(&stream, Source(junk)), 0);
    // "OggS" followed by garbage is handed to the decoder, which refuses it.
    std::vector<uint8_t> fake = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(OggStream_OpenMemory(&stream, Source(fake)), 0);
    EXPECT_EQ(stream.mode, kOggClosed);
    uint8_t out[16];
    // The failed opens left the stream closed, so even a looping read returns 0 bytes at once.
    EXPECT_EQ(OggStream_Read(&stream, out, sizeof out, 1), 0);
    EXPECT_EQ(OggStream_OpenFile(&stream, "no/such/file.ogg"), 0);
}

TEST(OggStream, StereoFormatAndTotalSize) {
    const std::vector<uint8_t> data = EncodeTone(kRate / 2, 2);
    OggStream stream;
    ASSERT_EQ(OggStream_OpenMemory(&stream, Source(data)), 1);
    OggWaveFormat format;
    OggStream_GetFormat(&stream, &format);
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, uint32_t(kRate));
    // Two channels of two bytes make a frame of 4 bytes, and 22050 frames a second make 88200
    // bytes a second.
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.avgBytesPerSec, uint32_t(4 * kRate));
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.extraSize, 18);
    // Half a second is 11025 frames, or 44100 bytes.
    EXPECT_EQ(OggStream_TotalBytes(&stream), (kRate / 2) * 4);
    OggStream_Close(&stream);
    OggStream_GetFormat(&stream, &format);
    // The struct still held the stereo format, so a closed stream has to overwrite it.
    EXPECT_EQ(format.channels, 0);
    EXPECT_EQ(OggStream_TotalBytes(&stream), 0);
}

TEST(OggStream, ReadPastTheEndFillsSilenceWithoutLoop) {
    const std::vector<uint8_t> data = EncodeTone(4000, 1);
    OggStream stream;
    ASSERT_EQ(OggStream_OpenMemory(&stream, Source(data)), 1);
    const int32_t total = OggStream_TotalBytes(&stream);
    // The tone has 4000 frames of 2 bytes; skipping 7000 of the 8000 bytes leaves 1000 for the
    // next read.
    std::vector<uint8_t> skip(size_t(total - 1000));
    ASSERT_EQ(OggStream_Read(&stream, skip.data(), int32_t(skip.size()), 0), int32_t(skip.size()));
    // The buffer starts out filled with 0xAB, so zeros after byte 1000 must have been written by
    // the read.
    std::vector<uint8_t> out(4096, 0xAB);
    EXPECT_EQ(OggStream_Read(&stream, out.data(), 4096, 0), 1000);
    for (size_t i = 1000; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    // The count covers decoded bytes only, 7000 + 1000, and not the silence added after them.
    EXPECT_EQ(stream.produced, total);
}

TEST(OggStream, LoopingReadContinuesFromTheLoopStartSampleExactly) {
    const std::vector<uint8_t> data = EncodeTone(8000, 1);
    const std::vector<uint8_t> whole = DecodeAll(data);
    OggStream stream;
    ASSERT_EQ(OggStream_OpenMemory(&stream, Source(data)), 1);
    const int32_t loopFrame = 2205;  // 0.1 s
    stream.loopStart = double(loopFrame) / kRate;
    const int32_t total = OggStream_TotalBytes(&stream);
    // Of the 16000 bytes this takes 15400, so the next read meets the end after 600.
    std::vector<uint8_t> head(size_t(total - 600));
    OggStream_Read(&stream, head.data(), int32_t(head.size()), 1);
    std::vector<uint8_t> out(2000);
    EXPECT_EQ(OggStream_Read(&stream, out.data(), 2000, 1), 2000);
    // The mark is the place in the output of this read where the jump happened: 600 bytes of the
    // ending, then 1400 from the loop start.
    EXPECT_EQ(stream.loopMark, 600);
    EXPECT_EQ(std::memcmp(out.data(), whole.data() + whole.size() - 600, 600), 0);
    // After the jump the samples are those at the loop start, within one frame.
    const uint8_t* expected = whole.data() + size_t(loopFrame) * 2;
    // The loop start is given in seconds, and turning it back into a frame number may round to a
    // neighbour. One mono frame is 2 bytes, hence the two further comparisons.
    int sameAt0 = std::memcmp(out.data() + 600, expected, 1400) == 0;
    int sameAtPrev = std::memcmp(out.data() + 600, expected - 2, 1400) == 0;
    int sameAtNext = std::memcmp(out.data() + 600, expected + 2, 1400) == 0;
    EXPECT_TRUE(sameAt0 || sameAtPrev || sameAtNext);
}

TEST(OggStream, UnreachableLoopStartEndsTheReadInsteadOfSpinning) {
    const std::vector<uint8_t> data = EncodeTone(2000, 1);
    OggStream stream;
    ASSERT_EQ(OggStream_OpenMemory(&stream, Source(data)), 1);
    stream.loopStart = 1000.0;  // far past the end
    // The buffer is 512 bytes longer than the 4000 of the tone, so the read has to reach the end
    // and try the jump.
    std::vector<uint8_t> out(size_t(OggStream_TotalBytes(&stream)) + 512, 0xCD);
    const int32_t got = OggStream_Read(&stream, out.data(), int32_t(out.size()), 1);
    // The failed jump ends the read with the bytes decoded so far, and the rest is silenced as
    // without a loop.
    EXPECT_EQ(got, OggStream_TotalBytes(&stream));
    EXPECT_EQ(out.back(), 0);
}

// Opening by name goes through the game folder, so this test needs the file-layer fixture, unlike
// the memory tests above.
class OggStreamFileTest : public FileLayerTest {};

TEST_F(OggStreamFileTest, StreamsFromAGameFileFoundWithoutRegardToCase) {
    const std::vector<uint8_t> data = EncodeTone(3000, 1);
    WriteDiskFile(gameFolder / "bgm" / "Track01.ogg", std::string(data.begin(), data.end()));
    OggStream stream;
    ASSERT_EQ(OggStream_OpenFile(&stream, "BGM\\track01.OGG"), 1);
    EXPECT_EQ(stream.mode, kOggFileSource);
    const std::vector<uint8_t> whole = DecodeAll(data);
    std::vector<uint8_t> pcm(whole.size());
    EXPECT_EQ(OggStream_Read(&stream, pcm.data(), int32_t(pcm.size()), 0), int32_t(pcm.size()));
    // A file source must decode to the same bytes as the same data in memory.
    EXPECT_EQ(pcm, whole);
}
