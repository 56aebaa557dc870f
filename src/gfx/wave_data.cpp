/*
 * Serves sample bytes out of a RIFF WAVE block without copying the block: the record keeps
 * pointers into it, so the block must outlive the reads. Opening a game path locates and maps the
 * bytes, then parses them in place; a caller with its own block starts at the parse. Format
 * queries and reads need a successful parse, and reads advance one position kept in the record.
 * Closing, which the destructor also does, drops the pointers and an owned mapping.
 */
#include "gfx/wave_data.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "files/byte_reader.h"
#include "files/disk_path.h"
#include "files/pack_index.h"
#include "platform/os/file_mapping.h"

namespace {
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
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // not read past its end.
    const std::string dataFile(location.dataFileName, strnlen(location.dataFileName, sizeof(location.dataFileName)));
    return {DiskPath_Locate("d/" + dataFile, DiskPathUse::Read), location.offset, location.size};
}
}  // namespace

DxWaveData::~DxWaveData() { DxWaveData_Close(this); }

int DxWaveData_Parse(DxWaveData* wave, const uint8_t* block, uint32_t bytes) {
    wave->base = block;
    wave->format = nullptr;
    wave->data = nullptr;
    wave->dataSize = 0;
    wave->position = 0;
    ByteReader in(block, bytes);
    const uint8_t* riff = in.Bytes(4);
    if (!riff || std::memcmp(riff, "RIFF", 4) != 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(block), bytes);
    // A failed search gives npos, and a search starting at npos fails too, so testing the last
    // result covers all three tags.
    const size_t waveTag = text.find("WAVE", 2);
    const size_t fmtTag = text.find("fmt ", waveTag);
    const size_t dataTag = text.find("data", fmtTag);
    if (dataTag == std::string_view::npos) return 0;
    // Eight bytes skip the tag and the chunk's size field; after the data tag only four are
    // skipped, as its size is read next.
    in.Seek(fmtTag + 8);
    const uint8_t* format = in.Bytes(kDxWaveFormatBytes);
    in.Seek(dataTag + 4);
    const uint32_t dataSize = in.LeU32();
    // The record takes its pointers only after both reads succeeded, so a failed parse leaves them
    // null.
    if (in.Failed()) return 0;
    wave->format = format;
    wave->data = block + in.Position();
    wave->dataSize = uint32_t(std::min<size_t>(dataSize, in.Remaining()));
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
    // Ownership is recorded before parsing, so the close after a failed parse unmaps the view.
    wave->storage = DxWaveStorage_Mapped;
    wave->view = view;
    if (DxWaveData_Parse(wave, view.data, uint32_t(view.size))) return 1;
    DxWaveData_Close(wave);
    return 0;
}

int DxWaveData_GetFormat(const DxWaveData* wave, AudioWaveFormat* out) {
    if (!wave->format) return 0;
    ByteReader in(wave->format, kDxWaveFormatBytes);
    *out = AudioWaveFormat{};
    out->formatTag = in.LeU16();
    out->channels = in.LeU16();
    out->samplesPerSec = in.LeU32();
    out->avgBytesPerSec = in.LeU32();
    out->blockAlign = in.LeU16();
    out->bitsPerSample = in.LeU16();
    return 1;
}

// With 10 data bytes, position 8 and a looping read of 5, two bytes are copied, the position wraps
// and three follow, leaving it at 3. Without loop the last three are zeros and the answer is still
// 5.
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
        // Empty data must stop here even when looping, as further passes would copy nothing and
        // never finish.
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
