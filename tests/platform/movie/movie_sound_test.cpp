#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/movie/movie_clip_fixture.h"
#include "support/fake_clock.h"

namespace {

std::unique_ptr<AudioDevice> OpenPullDevice() {
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    config.rate = 48000;
    config.periodFrames = 256;
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(AudioDevice::Open(config, &device), AudioResult::Ok);
    return device;
}

class MovieSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = OpenPullDevice();
        ASSERT_TRUE(device);
    }
    std::unique_ptr<MovieStream> Open(const MovieWriteSpec& spec) {
        MovieStreamOptions options;
        options.audioOutput = device.get();
        return MovieStream::Open(std::make_unique<MemoryMovieSource>(MovieClip_Make(spec)), options);
    }
    // Plays steps of 10 ms (movie clock and mixer together, with real time
    // for the decoder thread to keep the ring filled) and answers the RMS
    // level of what the mixer gave.
    double Listen(int steps) {
        constexpr uint32_t kFrames = 480;
        std::vector<int16_t> out(kFrames * 2);
        double sum = 0.0;
        for (int i = 0; i < steps; ++i) {
            clock.AdvanceMs(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            device->Mix(out.data(), kFrames);
            for (int16_t s : out) sum += double(s) * double(s);
        }
        return std::sqrt(sum / double(steps * kFrames * 2));
    }

    FakeClock clock;
    std::unique_ptr<AudioDevice> device;
};

TEST_F(MovieSoundTest, TheToneIsHeardAtTheMoviesVolumeWhileItRuns) {
    std::unique_ptr<MovieStream> stream = Open(MovieClip_Spec());
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->HasSound());
    EXPECT_EQ(Listen(10), 0.0);  // not running yet
    stream->Run();
    // The tone's level is 0.3 of full scale: an RMS near 6950 when every
    // step is heard.
    EXPECT_GT(Listen(40), 3000.0);
    stream->SetVolume(-10000);
    EXPECT_EQ(Listen(5), 0.0);
    stream->SetVolume(0);
    EXPECT_GT(Listen(10), 3000.0);
    stream->Stop();
    EXPECT_EQ(Listen(5), 0.0);
}

TEST_F(MovieSoundTest, AMovieWithoutASoundTrackPlaysSilent) {
    std::unique_ptr<MovieStream> stream = Open(MovieClip_Spec(0));
    ASSERT_TRUE(stream);
    EXPECT_FALSE(stream->HasSound());
    stream->Run();
    EXPECT_EQ(Listen(10), 0.0);
}

}  // namespace
