// Sample formats of sound buffers and of the output device, and the result
// codes every call of the audio layer answers with.
#pragma once
#include <cstdint>

// Results in the manner of the Windows sound interfaces: 0 is success,
// negative values are failures (test them with Audio_Failed).
enum class AudioResult : int32_t {
    Ok = 0,
    InvalidParam = -1,        // a value out of range (volume below -10000, pan, offset, size)
    InvalidCall = -2,         // not allowed now (locked twice, notifications while playing)
    ControlUnavailable = -3,  // the buffer was created without the control flag asked for
    BadFormat = -4,           // a wave format the mixer cannot play
    NoDevice = -5,            // the output device could not be opened
    OutOfMemory = -6,         // no memory for the buffer's PCM
};
constexpr bool Audio_Failed(AudioResult result) { return int32_t(result) < 0; }

// Playback rates a buffer may have (its own rate or one set later).
constexpr uint32_t kAudioFrequencyMin = 100;
constexpr uint32_t kAudioFrequencyMax = 200000;

// Format tags of a wave format record.
constexpr uint16_t kAudioFormatPcm = 1;
constexpr uint16_t kAudioFormatExtensible = 0xFFFE;

// A wave format as the game describes a buffer's PCM (the layout of a RIFF
// "fmt " chunk, already decoded into fields). The extensible form carries the
// real sample width in validBits and its kind in subFormatPcm.
struct AudioWaveFormat {
    uint16_t formatTag = kAudioFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t validBits = 0;         // extensible only
    bool subFormatPcm = false;      // extensible only: the sub-format is integer PCM
};

// PCM with the given layout, block align and byte rate filled in.
AudioWaveFormat AudioWaveFormat_Pcm(uint16_t channels, uint32_t rate, uint16_t bits);

// Whether the mixer can play the format: integer PCM (plain, or extensible
// with the PCM sub-format) of 8, 16, 24 or 32 bits, one or two channels, a rate
// of 100 to 200000 Hz, a block align of channels x bytes per sample.
bool AudioWaveFormat_IsPlayable(const AudioWaveFormat& format);
