// Ogg Vorbis streams for music and voices: decodes from a game file (streamed
// music) or from a block in memory (sounds decoded whole) into 16-bit PCM,
// with an optional loop back to a loop start.
#pragma once
#include <cstdint>

#include <vorbis/vorbisfile.h>

class CDxFile;

// Where the decoder reads from. In memory mode the caller fills it; in file
// mode data is the CDxFile and size is 0.
struct OggStreamSource {
    const void* data = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
    void (*close)(const void* data) = nullptr;
};

// The wave-format record the sound code creates its buffers from.
struct OggWaveFormat {
    uint16_t formatTag = 1;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 18;
};

enum OggStreamMode : int32_t { kOggClosed = -1, kOggFileSource = 0, kOggMemorySource = 1 };

struct OggStream {
    int32_t mode = kOggClosed;
    CDxFile* file = nullptr;
    vorbis_info* info = nullptr;
    OggVorbis_File decoder{};
    OggWaveFormat format;
    double loopStart = 0.0;
    OggStreamSource source;
    int32_t totalBytes = 0;
    int32_t loopMark = 0;
    int32_t produced = 0;

    OggStream() = default;
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;
};

int OggStream_OpenFile(OggStream* stream, const char* path);
// The block must start with "OggS"; the source record is copied.
int OggStream_OpenMemory(OggStream* stream, const OggStreamSource& source);
// Fills length bytes of PCM; past the end it loops (when loop is set) or
// fills with silence. Answers the PCM bytes produced.
int OggStream_Read(OggStream* stream, void* out, int32_t length, int32_t loop);
// Moves the decoder to a time in seconds; 0 on success.
int OggStream_TimeSeek(OggStream* stream, double seconds);
void OggStream_GetFormat(const OggStream* stream, OggWaveFormat* out);
int32_t OggStream_TotalBytes(const OggStream* stream);
void OggStream_Close(OggStream* stream);
