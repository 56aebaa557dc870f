// Mixing checked on pulled samples: gains, sample formats, resampling,
// cursors, looping, notifications and a stream refilled from its own thread.
#include <atomic>
#include <set>
#include <thread>

#include "platform/audio/audio_test_util.h"

namespace {

// The rate equals the default of OpenPullDevice, so at the original frequency one output frame
// reads one source frame without interpolation, and a sample n at full volume is pulled as n /
// 32768 in both channels.
const AudioWaveFormat kMono16 = AudioWaveFormat_Pcm(1, 48000, 16);

// The gain is 10^(hundredths / 2000), so -600 gives 10^-0.3 = 0.5011872. Pan turns down only the
// side it moves away from, and it multiplies with the volume: volume -2000 with pan -4000 leaves
// the left at 0.5 x 0.1 = 0.05 and the right at 0.5 x 0.1 x 0.01 = 0.0005.
TEST(AudioMix, VolumeAndPanFollowTheDecibelLaw) {
    struct Case {
        int32_t volume;
        int32_t pan;
        float left;
        float right;
    };
    // A source at half scale; 2000 hundredths of a decibel are a factor 10.
    const Case cases[] = {
        {0, 0, 0.5f, 0.5f},
        {-2000, 0, 0.05f, 0.05f},
        {-600, 0, 0.5f * 0.5011872f, 0.5f * 0.5011872f},
        {kAudioVolumeMin, 0, 0.0f, 0.0f},
        {0, kAudioPanLeft, 0.5f, 0.0f},
        {0, kAudioPanRight, 0.0f, 0.5f},
        {0, 2000, 0.05f, 0.5f},
        {-2000, -4000, 0.05f, 0.0005f},
    };
    auto device = OpenPullDevice();
    auto buffer = MakeBuffer(*device, kMono16, Pcm16(std::vector<int16_t>(16, 16384)));
    buffer->Play(kAudioPlayLooping);
    for (const Case& c : cases) {
        ASSERT_EQ(buffer->SetVolume(c.volume), AudioResult::Ok);
        ASSERT_EQ(buffer->SetPan(c.pan), AudioResult::Ok);
        // One frame per case is enough because new gains apply in full from the first frame of the
        // next mix. Every sample of the looping buffer is equal, so the moving cursor does not
        // matter.
        const std::vector<float> out = PullFloat(*device, 1);
        // The tolerance absorbs rounding in the gains yet stays far below 0.0005, the smallest
        // expected value that is not zero.
        EXPECT_NEAR(out[0], c.left, 1e-6) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1e-6) << c.volume << " " << c.pan;
    }
    // The power formula approaches 0 but never reaches it, so the minimum volume needs its own
    // case; an exact comparison checks that.
    EXPECT_EQ(Audio_VolumeToGain(kAudioVolumeMin), 0.0f) << "silence is exact";
}

TEST(AudioMix, EverySampleFormatMixesOnOneScale) {
    struct Case {
        const char* name;
        AudioWaveFormat format;
        std::vector<uint8_t> frame;
        float left;
        float right;
    };
    // 8-bit samples are unsigned around 0x80, so 0xC0 is (192 - 128) / 128 = 0.5. Wider ones are
    // signed with the low byte first: 00 40 is 0x4000, or 16384 / 32768 = 0.5, and 00 00 C0 is
    // -0.5 of the 24-bit range. The top byte 0xE0 of a 32-bit sample gives -0.25. Mono rows expect
    // the same value on both sides.
    const Case cases[] = {
        {"8-bit mono", AudioWaveFormat_Pcm(1, 48000, 8), {0xC0}, 0.5f, 0.5f},
        {"8-bit stereo", AudioWaveFormat_Pcm(2, 48000, 8), {0x40, 0x80}, -0.5f, 0.0f},
        {"16-bit stereo", AudioWaveFormat_Pcm(2, 48000, 16), {0x00, 0x40, 0x00, 0xC0}, 0.5f, -0.5f},
        {"24-bit mono", AudioWaveFormat_Pcm(1, 48000, 24), {0x00, 0x00, 0xC0}, -0.5f, -0.5f},
        {"32-bit stereo", AudioWaveFormat_Pcm(2, 48000, 32), {0, 0, 0, 0x40, 0, 0, 0, 0xE0}, 0.5f, -0.25f},
    };
    for (const Case& c : cases) {
        auto device = OpenPullDevice();
        std::vector<uint8_t> pcm;
        // Four copies bring the smallest frame, one byte of 8-bit mono, to the 4 bytes that
        // CreateBuffer requires at least.
        for (int i = 0; i < 4; ++i) pcm.insert(pcm.end(), c.frame.begin(), c.frame.end());
        auto buffer = MakeBuffer(*device, c.format, pcm);
        buffer->Play(kAudioPlayLooping);
        const std::vector<float> out = PullFloat(*device, 2);
        EXPECT_FLOAT_EQ(out[0], c.left) << c.name;
        EXPECT_FLOAT_EQ(out[1], c.right) << c.name;
    }
}

TEST(AudioMix, SixteenBitOutputScalesAndClips) {
    auto device = OpenPullDevice();
    auto half = MakeBuffer(*device, kMono16, Pcm16(std::vector<int16_t>(8, 16384)));
    auto loud = MakeBuffer(*device, kMono16, Pcm16(std::vector<int16_t>(8, 24576)));
    half->Play(kAudioPlayLooping);
    // Room for two stereo frames: the count given to Mix is in frames, not samples.
    std::vector<int16_t> out(4);
    device->Mix(out.data(), 2);
    // Half scale is 0.5 x 32767 = 16383.5, and the fraction is dropped.
    EXPECT_EQ(out[0], 16383);
    loud->Play(kAudioPlayLooping);
    device->Mix(out.data(), 2);
    // 0.5 + 0.75 is 1.25 of full scale; the sum must stop at 32767 and not wrap to a negative
    // sample.
    EXPECT_EQ(out[0], 32767) << "a sum past full scale clips";
    half->SetVolume(kAudioVolumeMin);
    loud->SetPan(kAudioPanRight);
    device->Mix(out.data(), 2);
    EXPECT_EQ(out[0], 0);
    // With the other buffer silent, 0.75 x 32767 = 24575.25 is left on the right, cut to 24575.
    EXPECT_EQ(out[1], 24575);
}

TEST(AudioMix, ResamplingInterpolatesAndFrequencyChangesTheSpeed) {
    auto device = OpenPullDevice(48000);
    const std::vector<int16_t> ramp = Ramp(8);
    auto buffer = MakeBuffer(*device, AudioWaveFormat_Pcm(1, 24000, 16), Pcm16(ramp));
    buffer->Play(0);
    // Half the output rate: every source frame, then the midpoint to the next.
    const std::vector<float> out = PullFloat(*device, 10);
    // Each output frame advances half a source frame and the output is interleaved stereo, so
    // source frame k is at index 4k and the midpoint after it at 4k + 2. For k = 1 these are 200
    // and (200 + 300) / 2 = 250, over 32768.
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(out[4 * k], ramp[k] / 32768.0f) << k;
        EXPECT_FLOAT_EQ(out[4 * k + 2], (ramp[k] + ramp[k + 1]) / 2 / 32768.0f) << k;
    }
    // Cursors count bytes: ten output frames consumed five source frames of 2 bytes.
    EXPECT_EQ(PlayCursor(*buffer), 5u * 2);

    // The change takes effect from the current cursor without a restart. The step is now one whole
    // frame, so frames 5 and 6 follow and the cursor ends at 7.
    ASSERT_EQ(buffer->SetFrequency(48000), AudioResult::Ok);
    const std::vector<float> faster = PullFloat(*device, 2);
    EXPECT_FLOAT_EQ(faster[0], ramp[5] / 32768.0f);
    EXPECT_FLOAT_EQ(faster[2], ramp[6] / 32768.0f);
    EXPECT_EQ(PlayCursor(*buffer), 7u * 2);

    // A one-shot's last frame is held, not blended with its first.
    buffer->SetFrequency(kAudioFrequencyOriginal);
    // The position is given in bytes, and the buffer keeps playing from it without another Play.
    buffer->SetCurrentPosition(6 * 2);
    // The five frames read source positions 6, 6.5, 7, 7.5 and 8, giving 700, 750, 800, 800 and
    // silence. Blending frame 7 with the first frame would give (800 + 100) / 2 = 450 at 7.5.
    const std::vector<float> end = PullFloat(*device, 5);
    EXPECT_FLOAT_EQ(end[2], (ramp[6] + ramp[7]) / 2 / 32768.0f);
    EXPECT_FLOAT_EQ(end[4], ramp[7] / 32768.0f);
    EXPECT_FLOAT_EQ(end[6], ramp[7] / 32768.0f);
    EXPECT_EQ(end[8], 0.0f);
}

TEST(AudioMix, LoopingWrapsAndOneShotStopsRewound) {
    auto device = OpenPullDevice();
    const std::vector<int16_t> ramp = Ramp(100);
    auto buffer = MakeBuffer(*device, kMono16, Pcm16(ramp));

    buffer->Play(kAudioPlayLooping);
    // 250 frames are two and a half laps of the ring, which leaves the cursor at frame 50.
    std::vector<float> out = PullFloat(*device, 250);
    for (int i = 0; i < 250; ++i) ASSERT_FLOAT_EQ(out[2 * i], ramp[i % 100] / 32768.0f) << i;
    EXPECT_EQ(PlayCursor(*buffer), 50u * 2);

    buffer->Stop();
    // Setting the position here keeps the checks from ramp[0] on independent of where Stop leaves
    // the cursor.
    buffer->SetCurrentPosition(0);
    buffer->Play(0);
    out = PullFloat(*device, 150);
    for (int i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(out[2 * i], ramp[i] / 32768.0f) << i;
    // The rest of the pull after the one-shot's last frame must be exactly zero, not a held sample
    // or a second lap.
    for (int i = 100; i < 150; ++i) ASSERT_EQ(out[2 * i], 0.0f) << i;
    EXPECT_EQ(buffer->Status(), 0u);
    EXPECT_EQ(PlayCursor(*buffer), 0u);

    // Played again, a finished one-shot starts over.
    buffer->Play(0);
    out = PullFloat(*device, 1);
    EXPECT_FLOAT_EQ(out[0], ramp[0] / 32768.0f);
}

TEST(AudioMix, NotificationsFireInThePeriodTheCursorReachesThem) {
    auto device = OpenPullDevice();
    auto buffer = MakeBuffer(*device, kMono16, Pcm16(Ramp(100)));
    std::vector<std::shared_ptr<AudioEvent>> events;
    std::vector<AudioNotifyPosition> positions;
    // Offsets are in bytes, two per frame. events[i] belongs to positions[i], and the stop entry
    // is added last, so the lookup in fired can use one index for both.
    for (uint32_t frame : {0u, 40u, 80u}) {
        events.push_back(std::make_shared<AudioEvent>());
        positions.push_back({frame * 2, events.back()});
    }
    auto stopped = std::make_shared<AudioEvent>();
    positions.push_back({kAudioNotifyOnStop, stopped});
    ASSERT_EQ(buffer->SetNotificationPositions(positions), AudioResult::Ok);

    // TryWait takes the signal, so each call reports only what fired since the previous one.
    auto fired = [&] {
        std::set<uint32_t> frames;
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i]->TryWait()) frames.insert(positions[i].offset / 2);
        return frames;
    };
    // Periods of 30 frames over a ring of 100: a position fires in the period
    // that reads its frame, so frame 80 is missed by [50, 80) and caught by
    // [80, 110), which also wraps past 0.
    const std::set<uint32_t> expected[] = {{0}, {40}, {80}, {0}, {40}, {}, {80, 0}};
    buffer->Play(kAudioPlayLooping);
    // The seven periods start at frames 0, 30, 60, 90, 20, 50 and 80. The fourth covers 90 to 99
    // and then 0 to 19, so it fires 0 again.
    for (const std::set<uint32_t>& want : expected) {
        PullFloat(*device, 30);
        EXPECT_EQ(fired(), want);
    }
    // Wrapping in a loop does not count as a stop, even after two laps.
    EXPECT_FALSE(stopped->TryWait());

    buffer->Stop();
    EXPECT_TRUE(stopped->TryWait());
    buffer->Stop();
    EXPECT_FALSE(stopped->TryWait()) << "stopping a stopped buffer is no stop";
    // Byte 160 is frame 80, which has a notification; moving the cursor onto it must not fire it,
    // only mixing may.
    buffer->SetCurrentPosition(160);
    EXPECT_EQ(fired(), std::set<uint32_t>{});

    // A one-shot reaching its end fires what it passes, then stops.
    buffer->Play(0);
    // Twenty frames remain from frame 80, so the one-shot ends inside this period. Position 0
    // stays silent because the cursor does not wrap through it.
    PullFloat(*device, 30);
    EXPECT_EQ(fired(), std::set<uint32_t>{80});
    EXPECT_TRUE(stopped->TryWait());
    EXPECT_EQ(buffer->Status(), 0u);
}

TEST(AudioMix, WriteCursorLeadsThePlayCursorByOnePeriod) {
    auto device = OpenPullDevice(48000, 256);
    std::unique_ptr<AudioBuffer> buffer;
    ASSERT_EQ(device->CreateBuffer({kAllControls, 4000, AudioWaveFormat_Pcm(2, 48000, 16)}, &buffer), AudioResult::Ok);
    // Both start at 1 so that the zeros below prove the call wrote them.
    uint32_t play = 1;
    uint32_t write = 1;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u) << "stopped: nothing is ahead of the play cursor";

    buffer->Play(kAudioPlayLooping);
    PullFloat(*device, 100);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 400u);
    // The 100 frames played plus the 256-frame period make 356 frames, or byte 1424.
    EXPECT_EQ(write, (100u + 256u) * 4);
    buffer->SetFrequency(24000);
    // Byte 3800 is frame 950. At half the device rate one period consumes 128 source frames, so
    // the write cursor is 1078 - 1000 = frame 78, byte 312.
    buffer->SetCurrentPosition(3800);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(write, (950u + 128u - 1000u) * 4) << "half the rate, half the lead, wrapped";

    AudioLockRegions regions;
    // With this flag the region starts at the write cursor and not at the offset of 0. Nothing is
    // mixed in between, so that is still byte 312.
    ASSERT_EQ(buffer->Lock(0, 4, &regions, kAudioLockFromWriteCursor), AudioResult::Ok);
    std::fill(regions.data1, regions.data1 + 4, uint8_t(0x7F));
    buffer->Unlock(regions);
    ASSERT_EQ(buffer->Lock(0, 0, &regions, kAudioLockEntireBuffer), AudioResult::Ok);
    EXPECT_EQ(regions.data1[write], 0x7F);
    EXPECT_EQ(regions.data1[write - 1], 0);
    // Reporting zero bytes ends the lock without committing anything.
    buffer->Unlock({regions.data1, 0, nullptr, 0});
}

TEST(AudioMix, LockedBytesAreHeardOnlyAfterUnlock) {
    auto device = OpenPullDevice();
    auto buffer = MakeBuffer(*device, kMono16, Pcm16(std::vector<int16_t>(64, 0)));
    buffer->Play(kAudioPlayLooping);
    AudioLockRegions regions;
    ASSERT_EQ(buffer->Lock(0, 0, &regions, kAudioLockEntireBuffer), AudioResult::Ok);
    const std::vector<uint8_t> half = Pcm16(std::vector<int16_t>(64, 16384));
    std::copy(half.begin(), half.end(), regions.data1);
    // The pull runs while the lock is held, on the same thread: Mix must neither wait for Unlock
    // nor see the bytes already copied.
    EXPECT_EQ(PullFloat(*device, 1)[0], 0.0f);
    buffer->Unlock(regions);
    EXPECT_FLOAT_EQ(PullFloat(*device, 1)[0], 0.5f);
}

// A writer that keeps relocking the whole buffer while the mixer plays it:
// each Unlock lands between two mixes, never inside one, so a mix that reads
// the buffer exactly once sees one fill throughout.
TEST(AudioMix, UnlockNeverTearsAMixInProgress) {
    // Both the buffer and each pull are this long, so a mix reads every frame once, from wherever
    // the cursor is.
    constexpr uint32_t kFrames = 64;
    auto device = OpenPullDevice();
    auto buffer = MakeBuffer(*device, kMono16, Pcm16(std::vector<int16_t>(kFrames, 1000)));
    buffer->Play(kAudioPlayLooping);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        // The fill runs from 1 to 30000 and starts again, so it stays a positive 16-bit value and
        // neighbouring fills differ.
        for (int16_t fill = 1; !done; fill = int16_t(fill % 30000 + 1)) {
            AudioLockRegions regions;
            // A refused Lock gives no regions to write, so the writer tries again until done is
            // set.
            if (Audio_Failed(buffer->Lock(0, 0, &regions, kAudioLockEntireBuffer))) continue;
            for (uint32_t i = 0; i < kFrames; ++i) {
                regions.data1[2 * i] = uint8_t(fill & 0xFF);
                regions.data1[2 * i + 1] = uint8_t(fill >> 8);
            }
            buffer->Unlock(regions);
        }
    });
    for (int mix = 0; mix < 2000; ++mix) {
        const std::vector<float> out = PullFloat(*device, kFrames);
        for (uint32_t i = 1; i < kFrames; ++i) ASSERT_EQ(out[2 * i], out[0]) << "mix " << mix << " frame " << i;
    }
    // The flag must be set before the join, as it is the only thing that ends the writer's loop.
    done = true;
    writer.join();
}

// The pattern of the game's streams: a ring of three segments, a thread that
// sleeps until the play cursor enters a segment and then refills the next.
// The test mixes in small periods and, after each period that entered a
// segment, waits for that refill, so the output is exact: the source's
// samples in order, without a gap or a repeat.
TEST(AudioMix, StreamThreadRefillsTheRingWhileItPlays) {
    constexpr uint32_t kSegmentFrames = 64;
    // Four periods make a segment exactly, so a segment start always falls on the first frame of a
    // period.
    constexpr uint32_t kPeriod = 16;
    constexpr uint32_t kTotalFrames = kSegmentFrames * 12;
    auto device = OpenPullDevice();
    std::unique_ptr<AudioBuffer> ring;
    ASSERT_EQ(device->CreateBuffer({kAllControls, kSegmentFrames * 3 * 2, kMono16}, &ring), AudioResult::Ok);

    // The test thread uses this once, in the refill before the stream thread starts; after that
    // only the stream thread does, so it needs no lock.
    int16_t nextSample = 0;
    auto refill = [&](uint32_t segment) {
        AudioLockRegions regions;
        // Segments start at multiples of a third of the ring and never cross its end, so the whole
        // request lies in the first region.
        ASSERT_EQ(ring->Lock(segment * kSegmentFrames * 2, kSegmentFrames * 2, &regions), AudioResult::Ok);
        std::vector<int16_t> samples(kSegmentFrames);
        // Counting before use makes the first sample 8, matching 8 x (i + 1) in the final check.
        // Thirteen refills reach 832 x 8 = 6656, well inside 16 bits.
        for (int16_t& s : samples) s = int16_t(8 * ++nextSample);
        const std::vector<uint8_t> bytes = Pcm16(samples);
        std::copy(bytes.begin(), bytes.end(), regions.data1);
        ASSERT_EQ(ring->Unlock(regions), AudioResult::Ok);
    };

    std::shared_ptr<AudioEvent> events[3];
    AudioEvent* waitList[3];
    std::vector<AudioNotifyPosition> positions;
    for (uint32_t i = 0; i < 3; ++i) {
        events[i] = std::make_shared<AudioEvent>();
        waitList[i] = events[i].get();
        positions.push_back({i * kSegmentFrames * 2, events[i]});
    }
    ASSERT_EQ(ring->SetNotificationPositions(positions), AudioResult::Ok);
    // Entering segment 0 triggers the refill of segment 1, so segment 0 itself must be filled
    // before Play.
    refill(0);

    std::atomic<bool> quit = false;
    AudioEvent refilled;
    std::thread streamThread([&] {
        for (;;) {
            const size_t segment = AudioEvent::WaitAny(waitList);
            if (quit) break;
            // The next segment wraps: entering segment 2 refills segment 0.
            refill(uint32_t((segment + 1) % 3));
            // Signalled only after Unlock, so the test mixes on with the new samples committed.
            refilled.Set();
        }
    });

    ring->Play(kAudioPlayLooping);
    std::vector<float> out;
    for (uint32_t start = 0; start < kTotalFrames; start += kPeriod) {
        const std::vector<float> period = PullFloat(*device, kPeriod);
        out.insert(out.end(), period.begin(), period.end());
        // Only a period that enters a segment fires an event. Waiting after any other would block
        // for good, as no refill would follow.
        if (start % kSegmentFrames == 0) {
            AudioEvent* ack[] = {&refilled};
            AudioEvent::WaitAny(ack);
        }
    }
    // quit must be set before the event. The other way round the thread could wake, see false,
    // refill once more and wait again with nobody to signal it.
    quit = true;
    events[0]->Set();
    streamThread.join();

    for (uint32_t i = 0; i < kTotalFrames; ++i) ASSERT_FLOAT_EQ(out[2 * i], 8.0f * (i + 1) / 32768.0f) << i;
}

}  // namespace
