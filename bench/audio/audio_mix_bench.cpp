// The cost of one audio period: 32 sound-effect voices of mixed formats and
// rates, plus a music stream whose ring is refilled as its cursor moves on.
// The "realtime" counter says how many seconds of sound one second of CPU
// mixes; the game needs it well above 1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"

namespace {

constexpr uint32_t kOutputRate = 48000;
constexpr uint32_t kControls =
    kAudioBufferCtrlFrequency | kAudioBufferCtrlPan | kAudioBufferCtrlVolume | kAudioBufferCtrlPositionNotify;

void FillTone(AudioBuffer& buffer, uint32_t offset, uint32_t bytes, double phase) {
    AudioLockRegions regions;
    if (Audio_Failed(buffer.Lock(offset, bytes, &regions))) return;
    for (uint32_t i = 0; i < regions.bytes1; ++i) regions.data1[i] = uint8_t(128 + 100 * std::sin(phase + i * 0.01));
    buffer.Unlock(regions);
}

std::unique_ptr<AudioBuffer> NewBuffer(AudioDevice& device, const AudioWaveFormat& format, uint32_t bytes) {
    std::unique_ptr<AudioBuffer> buffer;
    device.CreateBuffer({kControls, bytes, format}, &buffer);
    FillTone(*buffer, 0, bytes, 0.0);
    return buffer;
}

void BM_MixPeriod(benchmark::State& state) {
    const uint32_t period = uint32_t(state.range(0));
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    config.rate = kOutputRate;
    config.periodFrames = period;
    std::unique_ptr<AudioDevice> device;
    AudioDevice::Open(config, &device);

    // Effects as the game has them: short one-shots replayed, some looping,
    // at 22050, 44100 and 48000 Hz, mono and stereo, panned and attenuated.
    const AudioWaveFormat formats[] = {
        AudioWaveFormat_Pcm(1, 22050, 16), AudioWaveFormat_Pcm(2, 44100, 16),
        AudioWaveFormat_Pcm(1, 44100, 8), AudioWaveFormat_Pcm(2, 48000, 16)};
    std::vector<std::unique_ptr<AudioBuffer>> voices;
    for (int i = 0; i < 32; ++i) {
        const AudioWaveFormat& format = formats[i % 4];
        voices.push_back(NewBuffer(*device, format, format.avgBytesPerSec / 2));
        voices.back()->SetVolume(-100 * i);
        voices.back()->SetPan(600 * (i % 7) - 1800);
        voices.back()->Play(i % 3 == 0 ? 0 : kAudioPlayLooping);
    }

    // The stream: a ring of three one-second segments of 44100 Hz stereo.
    const AudioWaveFormat music = AudioWaveFormat_Pcm(2, 44100, 16);
    const uint32_t segment = music.avgBytesPerSec;
    auto stream = NewBuffer(*device, music, segment * 3);
    std::shared_ptr<AudioEvent> events[3];
    std::vector<AudioNotifyPosition> positions;
    for (uint32_t i = 0; i < 3; ++i) {
        events[i] = std::make_shared<AudioEvent>();
        positions.push_back({i * segment, events[i]});
    }
    stream->SetNotificationPositions(positions);
    stream->Play(kAudioPlayLooping);

    std::vector<int16_t> out(size_t(period) * 2);
    int periods = 0;
    for (auto _ : state) {
        device->Mix(out.data(), period);
        for (uint32_t i = 0; i < 3; ++i)
            if (events[i]->TryWait()) FillTone(*stream, ((i + 1) % 3) * segment, segment, i);
        // Replay the one-shots now and then, as effects are.
        if (++periods % 16 == 0)
            for (size_t v = 0; v < voices.size(); v += 3) voices[v]->Play(0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] =
        benchmark::Counter(double(period) / kOutputRate * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixPeriod)->Arg(256)->Arg(1024);

}  // namespace
