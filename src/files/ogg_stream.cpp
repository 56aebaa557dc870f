/*
 * Feeds Ogg Vorbis data to the vorbisfile library and hands back 16-bit PCM. An open first closes
 * whatever the stream held, then records the source and its mode and starts the decoder over one
 * of two callback tables, one for a CDxFile and one for a memory block. Reads and seeks work on
 * that decoder until OggStream_Close takes down the decoder, the source and the file, in that
 * order. Opening resets loopStart to 0, so a caller sets it after the open. The shared lock is not
 * recursive, so no function here may call another locking one while holding it.
 */
#include "files/ogg_stream.h"

#include "files/dx_file.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
// Every decoder call of every stream runs under this one lock: streams are
// opened on one thread and read on the sound code's stream threads.
std::mutex g_streamLock;

// A loop start the decoder cannot reach would loop forever without producing
// anything; after this many empty jumps in one read the rest stays silent.
constexpr int kMaxEmptyLoops = 2;

size_t FileRead(void* destination, size_t itemSize, size_t count, void* data) {
    CDxFile* file = static_cast<CDxFile*>(data);
    // The product is formed in 64 bits, so a request beyond 32 bits is refused instead of being
    // cut to a smaller one.
    const uint64_t bytes = uint64_t(itemSize) * count;
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return 0;
    if (!file->Read(destination, uint32_t(bytes), uint32_t(bytes))) return 0;
    return file->GetTransferred();
}

int FileSeek(void* data, ogg_int64_t offset, int whence) {
    CDxFile* file = static_cast<CDxFile*>(data);
    const int32_t origin = whence == SEEK_SET ? DxFileSeek_Begin : whence == SEEK_END ? DxFileSeek_End
                                                                                     : DxFileSeek_Current;
    return int(file->Seek(offset, origin));
}

int FileClose(void* data) {
    static_cast<CDxFile*>(data)->Close();
    return 0;
}

long FileTell(void* data) { return long(static_cast<CDxFile*>(data)->GetPosition()); }

size_t MemoryRead(void* destination, size_t itemSize, size_t count, void* data) {
    OggStreamSource* source = static_cast<OggStreamSource*>(data);
    if (itemSize == 0) return 0;
    // Only whole items are copied, and fewer than asked near the end: with size 100, position 90
    // and items of one byte, a request for 64 gives 10. The subtraction cannot wrap because
    // MemorySeek and this function keep position at or below size.
    const size_t items = std::min<size_t>(count, (source->size - source->position) / itemSize);
    std::memcpy(destination, static_cast<const uint8_t*>(source->data) + source->position, items * itemSize);
    source->position += uint32_t(items * itemSize);
    return items;
}

int MemorySeek(void* data, ogg_int64_t offset, int whence) {
    OggStreamSource* source = static_cast<OggStreamSource*>(data);
    int64_t target;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = int64_t(source->position) + offset; break;
    case SEEK_END: target = int64_t(source->size) + offset; break;
    default: return -1;
    }
    // A target outside the block lands on its nearest end and still counts as success; a read from
    // the far end then gives 0 items, which the decoder takes as end of data.
    source->position = uint32_t(std::clamp<int64_t>(target, 0, source->size));
    return 0;
}

// The block is released by OggStream_Close through source.close, once the decoder is done with it.
int MemoryClose(void*) { return 0; }

long MemoryTell(void* data) { return long(static_cast<OggStreamSource*>(data)->position); }

const ov_callbacks kFileCallbacks = {FileRead, FileSeek, FileClose, FileTell};
const ov_callbacks kMemoryCallbacks = {MemoryRead, MemorySeek, MemoryClose, MemoryTell};

bool OpenDecoder(OggStream* stream, const ov_callbacks& callbacks) {
    // In memory mode the decoder keeps a pointer to the stream's own source record, so the stream
    // must stay at its address while it is open.
    void* data = stream->mode == kOggFileSource ? static_cast<void*>(stream->file) : &stream->source;
    {
        std::lock_guard<std::mutex> lock(g_streamLock);
        if (ov_open_callbacks(data, &stream->decoder, nullptr, 0, callbacks) != 0) return false;
        stream->info = ov_info(&stream->decoder, -1);
    }
    if (!stream->info) return true;
    const int channels = stream->info->channels;
    const long rate = stream->info->rate;
    const double seconds = ov_time_total(&stream->decoder, -1);
    // Two bytes per sample and channel: 2.5 seconds of stereo at 44100 Hz give 2.5 * 2 * 44100 * 2
    // = 441000 bytes. An error from ov_time_total is negative and leaves 0.
    stream->totalBytes = seconds > 0 ? int32_t(seconds * channels * rate * 2) : 0;
    stream->format.channels = uint16_t(channels);
    stream->format.samplesPerSec = uint32_t(rate);
    stream->format.avgBytesPerSec = uint32_t(rate * channels * 2);
    stream->format.blockAlign = uint16_t(channels * 2);
    stream->format.bitsPerSample = 16;
    return true;
}

// A failed open: the decoder never opened, and the caller keeps its block.
void AbandonOpen(OggStream* stream) {
    // With the mode closed, OggStream_Close skips ov_clear, and without a close callback it leaves
    // the memory block alone. A CDxFile belongs to the stream, so it is still deleted there.
    stream->mode = kOggClosed;
    stream->source.close = nullptr;
    OggStream_Close(stream);
}
}  // namespace

OggStream::~OggStream() { OggStream_Close(this); }

int OggStream_OpenFile(OggStream* stream, const char* path) {
    OggStream_Close(stream);
    CDxFile* file = new CDxFile;
    if (!file->Open(path)) {
        delete file;
        return 0;
    }
    stream->file = file;
    stream->mode = kOggFileSource;
    stream->source = OggStreamSource{file, 0, 0, nullptr};
    if (OpenDecoder(stream, kFileCallbacks)) return 1;
    AbandonOpen(stream);
    return 0;
}

int OggStream_OpenMemory(OggStream* stream, const OggStreamSource& source) {
    OggStream_Close(stream);
    if (!source.data || source.size < 4 || std::memcmp(source.data, "OggS", 4) != 0) return 0;
    stream->mode = kOggMemorySource;
    stream->source = source;
    stream->source.position = 0;
    if (OpenDecoder(stream, kMemoryCallbacks)) return 1;
    AbandonOpen(stream);
    return 0;
}

int OggStream_Read(OggStream* stream, void* out, int32_t length, int32_t loop) {
    if (stream->mode == kOggClosed || length <= 0) return 0;
    char* bytes = static_cast<char*>(out);
    int32_t sum = 0;
    {
        std::lock_guard<std::mutex> lock(g_streamLock);
        int emptyLoops = 0;
        // ov_read may give less than asked, so it is called until the buffer is full. With 1000
        // bytes left and 4096 wanted, the first calls bring 1000, the next gives 0, and the
        // decoder jumps to loopStart and fills the rest. A decoder error, a failed jump or the
        // third end in a row without data stops the loop.
        while (sum < length) {
            int section = 0;
            const long got = ov_read(&stream->decoder, bytes + sum, length - sum, 0, 2, 1, &section);
            if (got > 0) {
                sum += int32_t(got);
                emptyLoops = 0;
            } else if (got < 0 || loop == 0 || ++emptyLoops > kMaxEmptyLoops ||
                       ov_time_seek(&stream->decoder, stream->loopStart) != 0) {
                break;
            } else {
                // The byte offset in this buffer where the latest repeat begins.
                stream->loopMark = sum;
            }
        }
    }
    if (sum < length) std::memset(bytes + sum, 0, size_t(length - sum));
    stream->produced += sum;
    return sum;
}

int OggStream_TimeSeek(OggStream* stream, double seconds) {
    if (stream->mode == kOggClosed) return -1;
    std::lock_guard<std::mutex> lock(g_streamLock);
    return ov_time_seek(&stream->decoder, seconds);
}

void OggStream_GetFormat(const OggStream* stream, OggWaveFormat* out) { *out = stream->format; }

int32_t OggStream_TotalBytes(const OggStream* stream) { return stream->info ? stream->totalBytes : 0; }

void OggStream_Close(OggStream* stream) {
    std::lock_guard<std::mutex> lock(g_streamLock);
    // ov_clear runs the close callback on its data source, so the CDxFile must still exist here
    // and is deleted only further down.
    if (stream->mode != kOggClosed) ov_clear(&stream->decoder);
    if (stream->source.close) stream->source.close(stream->source.data);
    stream->source.close = nullptr;
    if (stream->file) {
        stream->file->Close();
        delete stream->file;
        stream->file = nullptr;
    }
    stream->mode = kOggClosed;
    stream->info = nullptr;
    stream->produced = 0;
    stream->totalBytes = 0;
    stream->loopStart = 0.0;
    stream->format = OggWaveFormat{};
}
