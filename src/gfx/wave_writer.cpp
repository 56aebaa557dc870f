#include "gfx/wave_writer.h"

#include <cstring>

#include "files/byte_order.h"

namespace {
constexpr uint32_t kHeaderBytes = 44;

void PutTag(uint8_t* p, const char* tag) { std::memcpy(p, tag, 4); }
}  // namespace

std::vector<uint8_t> WaveWriter_Encode(const DxWaveFormat& format, const uint8_t* pcm, uint32_t bytes) {
    const uint32_t pad = bytes & 1;
    std::vector<uint8_t> file(kHeaderBytes + bytes + pad, 0);
    uint8_t* p = file.data();
    PutTag(p, "RIFF");
    Le_WriteU32(p + 4, uint32_t(file.size() - 8));
    PutTag(p + 8, "WAVE");
    PutTag(p + 12, "fmt ");
    Le_WriteU32(p + 16, kDxWaveFormatBytes);
    Le_WriteU16(p + 20, format.formatTag);
    Le_WriteU16(p + 22, format.channels);
    Le_WriteU32(p + 24, format.samplesPerSec);
    Le_WriteU32(p + 28, format.avgBytesPerSec);
    Le_WriteU16(p + 32, format.blockAlign);
    Le_WriteU16(p + 34, format.bitsPerSample);
    PutTag(p + 36, "data");
    Le_WriteU32(p + 40, bytes);
    if (bytes) std::memcpy(p + kHeaderBytes, pcm, bytes);
    return file;
}
