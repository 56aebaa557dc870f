// The SDL output: the driver a headless run gets, and the disk driver
// recording what the mixer plays. No test waits on the clock: the disk test
// blocks on a notification the mixer fires once it has played enough.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_test_util.h"
#include "support/temp_folder.h"

namespace {

AudioDeviceConfig HeadlessConfig() {
    AudioDeviceConfig config;
    config.headless = true;
    return config;
}

TEST(AudioDevice, HeadlessRunUsesTheDummyDriver) {
    unsetenv("SDL_AUDIODRIVER");
    for (AudioSampleType type : {AudioSampleType::Int16, AudioSampleType::Float32}) {
        AudioDeviceConfig config = HeadlessConfig();
        config.sampleType = type;
        config.rate = 44100;
        std::unique_ptr<AudioDevice> device;
        std::string error;
        ASSERT_EQ(AudioDevice::Open(config, &device, &error), AudioResult::Ok) << error;
        EXPECT_EQ(device->DriverName(), "dummy");
        const AudioOutputFormat format = device->OutputFormat();
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.rate, 44100u);
        EXPECT_EQ(format.bits, type == AudioSampleType::Int16 ? 16 : 32);
    }
}

TEST(AudioDevice, RefusesAnOutputRateItCannotMix) {
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    config.rate = 0;
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(AudioDevice::Open(config, &device), AudioResult::InvalidParam);
    EXPECT_EQ(device, nullptr);
}

TEST(AudioDevice, DiskDriverRecordsTheMix) {
    const TempFolder temp("talvorin-audio");
    const std::string path = (temp / "audio_device_disk.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // faster than real time

    constexpr uint32_t kFrames = 4800;
    {
        std::unique_ptr<AudioDevice> device;
        std::string error;
        ASSERT_EQ(AudioDevice::Open(HeadlessConfig(), &device, &error), AudioResult::Ok) << error;
        EXPECT_EQ(device->DriverName(), "disk");
        auto tone = MakeBuffer(*device, AudioWaveFormat_Pcm(1, 48000, 16), Pcm16(std::vector<int16_t>(kFrames, 16384)));
        // Three quarters in: even if the period that reaches it were not
        // written, the periods before it hold more than half the tone.
        auto threeQuarters = std::make_shared<AudioEvent>();
        const AudioNotifyPosition positions[] = {{kFrames * 3 / 2, threeQuarters}};
        ASSERT_EQ(tone->SetNotificationPositions(positions), AudioResult::Ok);
        tone->Play(kAudioPlayLooping);
        AudioEvent* wait[] = {threeQuarters.get()};
        AudioEvent::WaitAny(wait);
    }
    unsetenv("SDL_AUDIODRIVER");

    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    size_t toneSamples = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)) == 16383) ++toneSamples;
    EXPECT_GE(toneSamples, kFrames) << "half the tone in both channels reached the file";
}

}  // namespace
