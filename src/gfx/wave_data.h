// RIFF WAVE blocks for the sound streams: finds the format and the samples
// inside a block and reads the samples, looping back to the first sample or
// padding with silence at the end.
//
// A block is either the caller's (it stays the caller's) or a read-only
// mapping of a wave file, which may lie inside a pack data file; the record
// owns that mapping and releases it at close.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/audio/audio_format.h"
#include "platform/os/file_mapping.h"

enum DxWaveStorage : int32_t {
    DxWaveStorage_Borrowed = 0,  // the caller's block, nothing to free
    DxWaveStorage_Mapped = 1,    // a mapped view of a file the record owns
};

struct DxWaveData {
    const uint8_t* base = nullptr;
    const uint8_t* format = nullptr;  // the "fmt " chunk's body inside the block
    const uint8_t* data = nullptr;    // the first sample byte inside the block
    uint32_t dataSize = 0;
    uint32_t position = 0;
    int32_t storage = DxWaveStorage_Borrowed;
    OsFileView view;            // kind 1: the mapped part of the file

    DxWaveData() = default;
    ~DxWaveData();
    DxWaveData(const DxWaveData&) = delete;
    DxWaveData& operator=(const DxWaveData&) = delete;
};

// The smallest "fmt " body the reader accepts: tag, channels, rate, byte
// rate, block align and sample width.
constexpr uint32_t kDxWaveFormatBytes = 16;

// Finds "WAVE", then "fmt ", then "data" by scanning forward byte by byte, as
// the game's writers never relied on chunk order beyond that. Every search
// stays inside the block's bytes, the format must fit in the block, and the
// data size is cut to the bytes the block holds after "data". 1 when all
// three were found, else 0 (and the record holds no data).
int DxWaveData_Parse(DxWaveData* wave, const uint8_t* block, uint32_t bytes);
// Maps the game file read-only (from its pack data file when the pack index
// lists it, else from disk) and parses it; the record owns the mapping. 0
// when the file cannot be opened or mapped or is no RIFF WAVE.
int DxWaveData_OpenMapped(DxWaveData* wave, const char* path);
// The "fmt " chunk's first six fields (tag, channels, rate, byte rate, block
// align, sample width); 0 without a parsed format.
int DxWaveData_GetFormat(const DxWaveData* wave, AudioWaveFormat* out);
// Copies length bytes from the read position. At the end of the data it
// restarts at the first data byte when loop is set, else fills the rest with
// zeros. Answers length, or 0 when the position was already at the end and
// loop is not set (the target is then all zeros), or 0 without data.
uint32_t DxWaveData_Read(DxWaveData* wave, void* target, uint32_t length, int loop);
// Releases the mapping of a kind-1 record and clears data, format and size. 1.
int DxWaveData_Close(DxWaveData* wave);
