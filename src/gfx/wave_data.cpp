#include "gfx/wave_data.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/byte_order.h"
#include "files/disk_path.h"
#include "files/pack_index.h"
#include "platform/os/file_mapping.h"

namespace {
// Offset of the first occurrence of the four-byte tag at or after from whose
// bytes lie inside the block; bytes when there is none.
uint32_t FindTag(const uint8_t* block, uint32_t bytes, uint32_t from, const char* tag) {
    for (uint32_t at = from; bytes >= 4 && at <= bytes - 4; ++at)
        if (std::memcmp(block + at, tag, 4) == 0) return at;
    return bytes;
}

// Where a game path's bytes are on disk: the pack data file and the entry's
// place in it, or the loose file whole (length 0 = up to the file's end).
struct FileSpan {
    std::string diskPath;
    uint64_t offset = 0;
    uint64_t length = 0;
};

FileSpan LocateFile(const char* path) {
    PackFileLocation location;
    if (!PackIndex_LookupFile(path, &location)) return {DiskPath_Locate(path, DiskPathUse::Read), 0, 0};
    const std::string dataFile(location.dataFileName, strnlen(location.dataFileName, sizeof(location.dataFileName)));
    return {DiskPath_Locate("d/" + dataFile, DiskPathUse::Read), location.offset, location.size};
}
}  // namespace

DxWaveFormat DxWaveFormat_Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    DxWaveFormat format;
    format.formatTag = 1;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = uint16_t(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

DxWaveData::~DxWaveData() { DxWaveData_Close(this); }

int DxWaveData_Parse(DxWaveData* wave, const uint8_t* block, uint32_t bytes) {
    wave->base = block;
    wave->format = nullptr;
    wave->data = nullptr;
    wave->dataSize = 0;
    wave->position = 0;
    if (!block || bytes < 4 || std::memcmp(block, "RIFF", 4) != 0) return 0;
    const uint32_t waveTag = FindTag(block, bytes, 2, "WAVE");
    const uint32_t fmtTag = FindTag(block, bytes, waveTag, "fmt ");
    if (fmtTag >= bytes || bytes - fmtTag < 8 + kDxWaveFormatBytes) return 0;
    const uint32_t dataTag = FindTag(block, bytes, fmtTag, "data");
    if (dataTag >= bytes || bytes - dataTag < 8) return 0;
    wave->format = block + fmtTag + 8;
    wave->data = block + dataTag + 8;
    wave->dataSize = std::min(Le_ReadU32(block + dataTag + 4), bytes - dataTag - 8);
    return 1;
}

int DxWaveData_OpenMapped(DxWaveData* wave, const char* path) {
    DxWaveData_Close(wave);
    const FileSpan span = LocateFile(path);
    // The pack entry may claim more than its data file holds: the view holds
    // only what is there.
    OsFileView view;
    if (!Os_MapFile(span.diskPath, span.offset, span.length, &view)) return 0;
    if (view.size > 0xFFFFFFFFu) {
        Os_UnmapFile(&view);
        return 0;
    }
    wave->storage = DxWaveStorage_Mapped;
    wave->view = view;
    if (DxWaveData_Parse(wave, view.data, uint32_t(view.size))) return 1;
    DxWaveData_Close(wave);
    return 0;
}

int DxWaveData_GetFormat(const DxWaveData* wave, DxWaveFormat* out) {
    if (!wave->format) return 0;
    const uint8_t* p = wave->format;
    out->formatTag = Le_ReadU16(p);
    out->channels = Le_ReadU16(p + 2);
    out->samplesPerSec = Le_ReadU32(p + 4);
    out->avgBytesPerSec = Le_ReadU32(p + 8);
    out->blockAlign = Le_ReadU16(p + 12);
    out->bitsPerSample = Le_ReadU16(p + 14);
    return 1;
}

uint32_t DxWaveData_Read(DxWaveData* wave, void* target, uint32_t length, int loop) {
    if (!wave->data) return 0;
    uint8_t* out = static_cast<uint8_t*>(target);
    if (wave->position >= wave->dataSize) {
        if (!loop) {
            std::memset(out, 0, length);
            return 0;
        }
        wave->position = 0;
    }
    uint32_t done = 0;
    while (done < length) {
        const uint32_t n = std::min(length - done, wave->dataSize - wave->position);
        std::memcpy(out + done, wave->data + wave->position, n);
        wave->position += n;
        done += n;
        if (done == length) break;
        if (!loop || wave->dataSize == 0) {
            std::memset(out + done, 0, length - done);
            break;
        }
        wave->position = 0;
    }
    return length;
}

int DxWaveData_Close(DxWaveData* wave) {
    if (wave->storage == DxWaveStorage_Mapped) {
        Os_UnmapFile(&wave->view);
        wave->storage = DxWaveStorage_Borrowed;
    }
    wave->data = nullptr;
    wave->format = nullptr;
    wave->dataSize = 0;
    return 1;
}
