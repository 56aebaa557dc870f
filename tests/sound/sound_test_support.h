// Shared fixture of the sound tests: fresh game and user folders, the sound
// system started on a pull-mode output at 44100 Hz (so a source at that rate
// mixes frame for frame), and helpers that build WAVE and Ogg files and pull
// mixed samples.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "files/file_test_support.h"
#include "files/ogg_encoder.h"
#include "gfx/wave_writer.h"
#include "sound/bgm_player.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_fades.h"
#include "sound/sound_frame.h"
#include "sound/sound_history.h"
#include "sound/sound_settings.h"
#include "sound/sound_output.h"
#include "sound/stream_buffer.h"

constexpr uint32_t kTestRate = 44100;

// 16-bit samples as little-endian bytes.
inline std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back(uint8_t(s & 0xFF));
        bytes.push_back(uint8_t((s >> 8) & 0xFF));
    }
    return bytes;
}

inline std::vector<uint8_t> MonoWave16(const std::vector<int16_t>& samples, uint32_t rate = kTestRate) {
    const std::vector<uint8_t> bytes = Pcm16Bytes(samples);
    return WaveWriter_Encode(AudioWaveFormat_Pcm(1, rate, 16), bytes.data(), uint32_t(bytes.size()));
}

// A mono chirp: every frame differs from its neighbours, so a signal that is
// off by one frame shows.
inline std::vector<int16_t> Chirp(uint32_t frames, uint32_t rate = kTestRate) {
    std::vector<int16_t> samples(frames);
    double phase = 0.0;
    for (uint32_t i = 0; i < frames; ++i) {
        phase += 2.0 * 3.14159265358979 * (200.0 + 3000.0 * i / frames) / rate;
        samples[i] = int16_t(12000.0 * std::sin(phase));
    }
    return samples;
}

inline std::vector<uint8_t> MonoOgg(const std::vector<int16_t>& samples, uint32_t rate = kTestRate) {
    return OggEncoder_Encode(samples.data(), int32_t(samples.size()), 1, int32_t(rate));
}

// Every 16-bit frame the decoder gives for an Ogg image, without looping.
inline std::vector<int16_t> DecodeOgg(const std::vector<uint8_t>& image) {
    OggStream stream;
    EXPECT_TRUE(OggStream_OpenMemory(&stream, OggStreamSource{image.data(), uint32_t(image.size()), 0, nullptr}));
    std::vector<int16_t> samples(size_t(OggStream_TotalBytes(&stream)) / 2);
    OggStream_Read(&stream, samples.data(), int32_t(samples.size() * 2), 0);
    return samples;
}

class SoundTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        DemoSceneFlag = 0;
        DemoSound = 0;
        BgmFade_Get().Reset();
        SeFade_ResetAll();
        SoundSetting_Get() = SoundSettingRecord{};
        SoundHistory_Disable();
        SoundHistory_ResetRollbackCount();
        SoundBattle_Close();
        CSoundEffect_Manager& manager = SoundEffect_GetManager();
        manager.muted = 0;
        manager.historyMode = 0;
        for (int32_t& volume : manager.typeVolume) volume = 0;
        AudioDeviceConfig config;
        config.mode = AudioOutputMode::Pull;
        ASSERT_EQ(Sound_Init(config), 1);
        device = Sound_GetDevice();
        ASSERT_TRUE(device && device->output);
        ASSERT_EQ(device->rate, int(kTestRate));
    }

    void TearDown() override {
        Sound_Shutdown();
        FileLayerTest::TearDown();
    }

    void WriteGameFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        WriteDiskFile(gameFolder / path, std::string(bytes.begin(), bytes.end()));
    }

    // The next frames of the mix, left channel only (the tests' sources are
    // mono and unpanned, so both channels agree).
    std::vector<int16_t> PullLeft(uint32_t frames) {
        std::vector<int16_t> stereo(size_t(frames) * 2);
        device->output->Mix(stereo.data(), frames);
        std::vector<int16_t> left(frames);
        for (uint32_t i = 0; i < frames; ++i) left[i] = stereo[size_t(i) * 2];
        return left;
    }

    // Waits until the stream thread has acted on count notifications. The
    // wait has no bearing on the result; it only gives the thread its turn.
    static void WaitHandled(const CDSoundStreamBuffer& stream, uint32_t count) {
        for (int i = 0; i < 20000 && stream.handledNotifications < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(stream.handledNotifications.load(), count);
    }

    CDSoundDevice* device = nullptr;
};
