/*
 * Fills in PCM format records and decides which records the mixer accepts.
 */
#include "platform/audio/audio_format.h"

AudioWaveFormat AudioWaveFormat_Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    AudioWaveFormat format;
    format.formatTag = kAudioFormatPcm;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, so 44100 Hz makes 176400 bytes a second.
    format.blockAlign = uint16_t(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

bool AudioWaveFormat_IsPlayable(const AudioWaveFormat& format) {
    if (format.formatTag == kAudioFormatExtensible) {
        if (!format.subFormatPcm) return false;
        // A validBits of 0 passes, whatever the sample width.
        if (format.validBits != 0 && format.validBits > format.bitsPerSample) return false;
    } else if (format.formatTag != kAudioFormatPcm) {
        return false;
    }
    const uint16_t bits = format.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.samplesPerSec < kAudioFrequencyMin || format.samplesPerSec > kAudioFrequencyMax) return false;
    // Padded samples fail here: 24-bit stereo must take 6 bytes a frame, not 8.
    return format.blockAlign == format.channels * bits / 8;
}
