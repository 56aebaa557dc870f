/*
 * Builds the whole file in memory in one forward pass, so both size fields are worked out before
 * the samples are appended.
 */
#include "gfx/wave_writer.h"

#include "files/byte_writer.h"

std::vector<uint8_t> WaveWriter_Encode(const AudioWaveFormat& format, const uint8_t* pcm, uint32_t bytes) {
    constexpr uint32_t kHeaderBytes = 44;
    const uint32_t pad = bytes & 1;
    std::vector<uint8_t> file;
    ByteWriter out(file);
    out.Bytes("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 5 sample bytes give 36 + 5 + 1 = 42 in
    // a file of 50 bytes.
    out.LeU32(kHeaderBytes - 8 + bytes + pad);
    out.Bytes("WAVE", 4);
    out.Bytes("fmt ", 4);
    out.LeU32(kDxWaveFormatBytes);
    out.LeU16(format.formatTag);
    out.LeU16(format.channels);
    out.LeU32(format.samplesPerSec);
    out.LeU32(format.avgBytesPerSec);
    out.LeU16(format.blockAlign);
    out.LeU16(format.bitsPerSample);
    out.Bytes("data", 4);
    out.LeU32(bytes);
    out.Bytes(pcm, bytes);
    out.Zeros(pad);
    return file;
}
