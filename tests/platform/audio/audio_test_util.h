// Helpers the audio tests share: a device without output that the test pulls
// mixed samples from, and buffers filled through Lock and Unlock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/audio_device.h"

// The default of MakeBuffer, so tests can set volume, pan, frequency and notifications without
// asking for each.
constexpr uint32_t kAllControls =
    kAudioBufferCtrlFrequency | kAudioBufferCtrlPan | kAudioBufferCtrlVolume | kAudioBufferCtrlPositionNotify;

inline std::unique_ptr<AudioDevice> OpenPullDevice(uint32_t rate = 48000, uint32_t periodFrames = 256) {
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    config.rate = rate;
    config.periodFrames = periodFrames;
    std::unique_ptr<AudioDevice> device;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(AudioDevice::Open(config, &device), AudioResult::Ok);
    return device;
}

inline void WriteWhole(AudioBuffer& buffer, std::span<const uint8_t> pcm) {
    AudioLockRegions regions;
    ASSERT_EQ(buffer.Lock(0, 0, &regions, kAudioLockEntireBuffer), AudioResult::Ok);
    // The sizes must match before the copy, which would otherwise run past the locked region or
    // leave part of the buffer old.
    ASSERT_EQ(regions.bytes1, pcm.size());
    std::copy(pcm.begin(), pcm.end(), regions.data1);
    ASSERT_EQ(buffer.Unlock(regions), AudioResult::Ok);
}

inline std::unique_ptr<AudioBuffer> MakeBuffer(AudioDevice& device, const AudioWaveFormat& format,
                                               std::span<const uint8_t> pcm, uint32_t flags = kAllControls) {
    std::unique_ptr<AudioBuffer> buffer;
    EXPECT_EQ(device.CreateBuffer({flags, uint32_t(pcm.size()), format}, &buffer), AudioResult::Ok);
    // The buffer was created with the size of pcm, as WriteWhole requires. If creation failed, the
    // caller gets null.
    if (buffer) WriteWhole(*buffer, pcm);
    return buffer;
}

// Little-endian bytes of 16-bit samples.
inline std::vector<uint8_t> Pcm16(std::span<const int16_t> samples) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        // The cast to unsigned keeps the shift plain for negative samples: -16384 is 0xC000 and
        // becomes 00 C0.
        bytes.push_back(uint8_t(uint16_t(s) & 0xFF));
        bytes.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return bytes;
}

// A 16-bit mono ramp: sample i is (i + 1) x step, so every frame is told apart.
inline std::vector<int16_t> Ramp(size_t frames, int16_t step = 100) {
    std::vector<int16_t> samples(frames);
    // Starting at one step, not 0, tells the first frame from silence. With the default step up to
    // 327 frames fit in 16 bits.
    for (size_t i = 0; i < frames; ++i) samples[i] = int16_t((i + 1) * step);
    return samples;
}

inline std::vector<float> PullFloat(AudioDevice& device, uint32_t frames) {
    // Two floats per frame: frame i has its left sample at 2i and its right at 2i + 1.
    std::vector<float> out(size_t(frames) * 2);
    device.Mix(out.data(), frames);
    return out;
}

inline uint32_t PlayCursor(const AudioBuffer& buffer) {
    uint32_t play = 0;
    EXPECT_EQ(buffer.GetCurrentPosition(&play, nullptr), AudioResult::Ok);
    return play;
}
