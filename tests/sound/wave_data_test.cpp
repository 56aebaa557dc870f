// The WAVE reader and writer: round trips, the bounded parse of broken
// blocks, looping reads, and mapping files from packs and from disk.
#include <algorithm>
#include <cstring>

#include "files/byte_order.h"

#include "sound_test_support.h"

namespace {

// Encodes known samples as WAVE files, damages some of them, and checks what the parser, the
// reader and the file mapping make of them. The samples come from this helper: stepping by 7
// modulo 256 gives 256 different bytes before repeating, so data read from a wrong offset does not
// compare equal by chance. A parsed wave points into the block it was given, so that block has to
// outlive it.
std::vector<uint8_t> Counting(uint32_t bytes) {
    std::vector<uint8_t> pcm(bytes);
    for (uint32_t i = 0; i < bytes; ++i) pcm[i] = uint8_t(i * 7 + 1);
    return pcm;
}

TEST(WaveData, WriterOutputParsesBackToTheSameFormatAndSamples) {
    struct Case {
        AudioWaveFormat format;
        uint32_t bytes;
    };
    const Case cases[] = {
        {AudioWaveFormat_Pcm(1, 22050, 8), 101},  // odd-sized data chunk
        {AudioWaveFormat_Pcm(2, 22050, 8), 200},
        {AudioWaveFormat_Pcm(1, 44100, 16), 300},
        {AudioWaveFormat_Pcm(2, 48000, 16), 4000},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> pcm = Counting(c.bytes);
        const std::vector<uint8_t> file = WaveWriter_Encode(c.format, pcm.data(), c.bytes);
        // With 101 sample bytes the file is 44 + 101 = 145 bytes and gets one pad byte. The data
        // size checked below stays 101, because the pad is not counted.
        EXPECT_EQ(file.size() % 2, 0u) << "RIFF pads odd chunks";
        DxWaveData wave;
        ASSERT_EQ(DxWaveData_Parse(&wave, file.data(), uint32_t(file.size())), 1);
        AudioWaveFormat read;
        ASSERT_EQ(DxWaveData_GetFormat(&wave, &read), 1);
        EXPECT_EQ(read.channels, c.format.channels);
        EXPECT_EQ(read.samplesPerSec, c.format.samplesPerSec);
        EXPECT_EQ(read.avgBytesPerSec, c.format.avgBytesPerSec);
        EXPECT_EQ(read.blockAlign, c.format.blockAlign);
        EXPECT_EQ(read.bitsPerSample, c.format.bitsPerSample);
        ASSERT_EQ(wave.dataSize, c.bytes);
        EXPECT_EQ(std::memcmp(wave.data, pcm.data(), c.bytes), 0);
    }
}

TEST(WaveData, ParseStaysInsideTheBlockAndClampsTheDataSize) {
    const std::vector<uint8_t> pcm = Counting(64);
    const std::vector<uint8_t> good = WaveWriter_Encode(AudioWaveFormat_Pcm(1, 8000, 8), pcm.data(), 64);
    auto withDataSize = [&](uint32_t claimed) {
        std::vector<uint8_t> file = good;
        // The writer's header is 44 bytes long, and its last four, from offset 40, hold the size
        // of the data chunk.
        Le_WriteU32(file.data() + 40, claimed);
        return file;
    };
    // Cutting at 54 leaves the header and 10 samples, which still parses. Cutting at 40 loses the
    // data size field, and cutting at 28 leaves only 8 of the 16 format bytes, so both are
    // refused.
    auto cut = [&](size_t bytes) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(bytes)); };
    std::vector<uint8_t> notRiff = good;
    std::memcpy(notRiff.data(), "RIFX", 4);

    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        int parsed;
        uint32_t dataSize;
    };
    const Case cases[] = {
        {"a whole file", good, 1, 64},
        {"a data size past the block", withDataSize(0x7FFFFFFF), 1, 64},
        {"a file cut inside its samples", cut(44 + 10), 1, 10},
        {"a file that ends at the data size field", cut(40), 0, 0},
        {"a file cut inside the format", cut(28), 0, 0},
        {"only the RIFF header", cut(12), 0, 0},
        {"no RIFF", notRiff, 0, 0},
        {"four bytes", cut(4), 0, 0},
    };
    for (const Case& c : cases) {
        DxWaveData wave;
        EXPECT_EQ(DxWaveData_Parse(&wave, c.block.data(), uint32_t(c.block.size())), c.parsed) << c.name;
        // A refused block must also leave the size at 0 and the data pointer null, so a caller
        // cannot read through a half-filled wave.
        EXPECT_EQ(wave.dataSize, c.dataSize) << c.name;
        if (!c.parsed) {
            EXPECT_EQ(wave.data, nullptr) << c.name;
        }
    }
}

TEST(WaveData, ReadsLoopBackOrPadWithSilence) {
    const std::vector<uint8_t> pcm = Counting(130);
    const std::vector<uint8_t> file = WaveWriter_Encode(AudioWaveFormat_Pcm(1, 8000, 8), pcm.data(), 130);
    DxWaveData wave;
    ASSERT_EQ(DxWaveData_Parse(&wave, file.data(), uint32_t(file.size())), 1);
    std::vector<uint8_t> out(100);

    // Only 30 of the 130 bytes are left from here. A looping read of 100 takes those, then 70 from
    // the start, and ends at position 70.
    wave.position = 100;
    EXPECT_EQ(DxWaveData_Read(&wave, out.data(), 100, 1), 100u);
    EXPECT_EQ(std::memcmp(out.data(), pcm.data() + 100, 30), 0);
    EXPECT_EQ(std::memcmp(out.data() + 30, pcm.data(), 70), 0);
    EXPECT_EQ(wave.position, 70u);

    wave.position = 100;
    // Without looping the call still reports 100, although only 30 bytes are samples and the other
    // 70 are zeros.
    EXPECT_EQ(DxWaveData_Read(&wave, out.data(), 100, 0), 100u);
    EXPECT_EQ(std::memcmp(out.data(), pcm.data() + 100, 30), 0);
    EXPECT_EQ(std::count(out.begin() + 30, out.end(), 0), 70);

    // The read before this one used up the data. The filler shows that a read at the end returns 0
    // and yet overwrites the whole output with zeros.
    std::fill(out.begin(), out.end(), 0xAA);
    EXPECT_EQ(DxWaveData_Read(&wave, out.data(), 100, 0), 0u);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 100);

    DxWaveData_Close(&wave);
    // Even a looping read gives nothing once the wave is closed.
    EXPECT_EQ(DxWaveData_Read(&wave, out.data(), 100, 1), 0u);
}

class WaveMappingTest : public FileLayerTest {};

TEST_F(WaveMappingTest, MapsFilesFromPacksAndFromDisk) {
    const std::vector<uint8_t> pcm = Counting(5001);
    const std::vector<uint8_t> file = WaveWriter_Encode(AudioWaveFormat_Pcm(1, 8000, 8), pcm.data(), 5001);
    const std::string text(file.begin(), file.end());
    // A first entry of odd length puts the wave off any page boundary.
    BuildAndRegisterPack({{"se/pad.txt", std::string(4099, 'x')}, {"se/packed.wav", text}});
    WriteDiskFile(gameFolder / "Loose/Voice.wav", text);

    // The first two names reach the packed file and the third the loose one. They differ from the
    // stored names in slashes or letter case, which the lookup has to ignore.
    for (const char* path : {"se\\packed.wav", "se/PACKED.WAV", "loose/voice.wav"}) {
        DxWaveData wave;
        ASSERT_EQ(DxWaveData_OpenMapped(&wave, path), 1) << path;
        EXPECT_EQ(wave.storage, DxWaveStorage_Mapped) << path;
        ASSERT_EQ(wave.dataSize, 5001u) << path;
        EXPECT_EQ(std::memcmp(wave.data, pcm.data(), 5001), 0) << path;
        DxWaveData_Close(&wave);
        // Closing also clears the mapped view, so no pointer to unmapped pages stays behind.
        EXPECT_EQ(wave.view.pages, nullptr);
    }
    DxWaveData wave;
    EXPECT_EQ(DxWaveData_OpenMapped(&wave, "se/missing.wav"), 0);
    // This entry exists but holds no WAVE data. The mapping made to look at it must be released
    // again, which the null view below confirms.
    EXPECT_EQ(DxWaveData_OpenMapped(&wave, "se/pad.txt"), 0);
    EXPECT_EQ(wave.view.pages, nullptr);
}

TEST_F(WaveMappingTest, APackEntryLongerThanItsDataFileIsCutToTheBytesThere) {
    const std::vector<uint8_t> pcm = Counting(3000);
    const std::vector<uint8_t> file = WaveWriter_Encode(AudioWaveFormat_Pcm(1, 8000, 8), pcm.data(), 3000);
    BuildAndRegisterPack({{"se/short.wav", std::string(file.begin(), file.end())}});
    // The pack index and the WAVE header still claim all 3000 samples, but the data file now ends
    // after the 44-byte header and 1000 of them. The size must come from the bytes really there,
    // or reads would run past the end of the file.
    std::filesystem::resize_file(DataFileOf("se/short.wav"), 44 + 1000);

    DxWaveData wave;
    ASSERT_EQ(DxWaveData_OpenMapped(&wave, "se/short.wav"), 1);
    ASSERT_EQ(wave.dataSize, 1000u);
    EXPECT_EQ(std::memcmp(wave.data, pcm.data(), 1000), 0);
}

}  // namespace
