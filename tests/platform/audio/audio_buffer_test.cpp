// Buffer creation, locking, controls and duplicates.
#include <numeric>

#include "platform/audio/audio_test_util.h"

namespace {

// Everything but the tag, valid bits and subformat flag comes from AudioWaveFormat_Pcm, so block
// align agrees with channels and bits. A case built with pcm false can therefore only be refused
// for its subformat.
AudioWaveFormat Extensible(uint16_t channels, uint32_t rate, uint16_t bits, bool pcm) {
    AudioWaveFormat format = AudioWaveFormat_Pcm(channels, rate, bits);
    format.formatTag = kAudioFormatExtensible;
    format.validBits = bits;
    format.subFormatPcm = pcm;
    return format;
}

TEST(AudioBuffer, CreationAcceptsPlayableFormatsAndSizesOnly) {
    // Two channels of 16 bits make a 4-byte frame, so a block align of 2 contradicts the other
    // fields.
    AudioWaveFormat wrongAlign = AudioWaveFormat_Pcm(2, 44100, 16);
    wrongAlign.blockAlign = 2;
    // Only the tag is changed. The 32-bit stereo layout itself is playable, so the refusal must
    // come from the tag.
    AudioWaveFormat floatTag = AudioWaveFormat_Pcm(2, 44100, 32);
    floatTag.formatTag = 3;
    struct Case {
        const char* name;
        AudioWaveFormat format;
        uint32_t bytes;
        AudioResult expected;
    };
    // Bad sizes give InvalidParam and bad formats BadFormat. Rows with a bad format use a size
    // that would pass, so the expected code has one cause. The lower limit is pinned from both
    // sides: 4 bytes pass and 3 fail. A 32-bit stereo frame takes 8 bytes, so there 4 bytes meet
    // the minimum but hold no whole frame.
    const Case cases[] = {
        {"8-bit mono, smallest size", AudioWaveFormat_Pcm(1, 22050, 8), 4, AudioResult::Ok},
        {"16-bit stereo, odd size", AudioWaveFormat_Pcm(2, 44100, 16), 1001, AudioResult::Ok},
        {"24-bit extensible", Extensible(2, 48000, 24, true), 600, AudioResult::Ok},
        {"no bytes", AudioWaveFormat_Pcm(2, 44100, 16), 0, AudioResult::InvalidParam},
        {"below the minimum", AudioWaveFormat_Pcm(1, 44100, 8), 3, AudioResult::InvalidParam},
        {"below one frame", AudioWaveFormat_Pcm(2, 44100, 32), 4, AudioResult::InvalidParam},
        {"above the maximum", AudioWaveFormat_Pcm(1, 44100, 8), kAudioBufferBytesMax + 1, AudioResult::InvalidParam},
        {"12-bit samples", AudioWaveFormat_Pcm(1, 44100, 12), 100, AudioResult::BadFormat},
        {"three channels", AudioWaveFormat_Pcm(3, 44100, 16), 600, AudioResult::BadFormat},
        {"float samples", floatTag, 800, AudioResult::BadFormat},
        {"extensible, not PCM", Extensible(2, 48000, 16, false), 400, AudioResult::BadFormat},
        {"block align disagrees", wrongAlign, 400, AudioResult::BadFormat},
        {"rate too low", AudioWaveFormat_Pcm(1, 99, 16), 400, AudioResult::BadFormat},
    };
    auto device = OpenPullDevice();
    for (const Case& c : cases) {
        // Declared inside the loop so each case starts from null; a buffer left from an earlier
        // case would hide a refusal that sets nothing.
        std::unique_ptr<AudioBuffer> buffer;
        EXPECT_EQ(device->CreateBuffer({kAllControls, c.bytes, c.format}, &buffer), c.expected) << c.name;
        EXPECT_EQ(buffer != nullptr, c.expected == AudioResult::Ok) << c.name;
        if (buffer) {
            // The size is kept as asked, not rounded to whole frames: 1001 bytes of 4-byte frames
            // still report 1001.
            EXPECT_EQ(buffer->Size(), c.bytes) << c.name;
        }
    }
}

TEST(AudioBuffer, LockHandsOutTwoRegionsWhereTheRingWraps) {
    auto device = OpenPullDevice();
    std::unique_ptr<AudioBuffer> buffer;
    // With 8-bit mono a byte is a frame, so lock offsets read directly as frames. Flags of 0 show
    // that locking needs no control flag.
    ASSERT_EQ(device->CreateBuffer({0, 100, AudioWaveFormat_Pcm(1, 8000, 8)}, &buffer), AudioResult::Ok);

    AudioLockRegions regions;
    // From byte 80 of 100 only 20 bytes remain before the end, so the other 20 come from the start
    // of the ring as the second region.
    ASSERT_EQ(buffer->Lock(80, 40, &regions), AudioResult::Ok);
    ASSERT_EQ(regions.bytes1, 20u);
    ASSERT_EQ(regions.bytes2, 20u);
    ASSERT_NE(regions.data2, nullptr);
    // The refused call gets the same regions object, and the writes below go through it, so a
    // failed Lock must leave the earlier regions intact.
    EXPECT_EQ(buffer->Lock(0, 10, &regions), AudioResult::InvalidCall) << "one lock at a time";
    // Values 1 to 20 go to bytes 80 to 99 and 21 to 40 to bytes 0 to 19, so the numbers run on
    // across the wrap.
    std::iota(regions.data1, regions.data1 + 20, uint8_t(1));
    std::iota(regions.data2, regions.data2 + 20, uint8_t(21));
    ASSERT_EQ(buffer->Unlock(regions), AudioResult::Ok);

    // The flag makes the zero byte count acceptable; without it a Lock of 0 bytes is refused.
    ASSERT_EQ(buffer->Lock(0, 0, &regions, kAudioLockEntireBuffer), AudioResult::Ok);
    EXPECT_EQ(regions.bytes1, 100u);
    EXPECT_EQ(regions.data2, nullptr);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(regions.data1[80 + i], 1 + i);
        EXPECT_EQ(regions.data1[i], 21 + i);
    }
    EXPECT_EQ(regions.data1[50], 0x80) << "a new 8-bit buffer holds silence";
    ASSERT_EQ(buffer->Unlock(regions), AudioResult::Ok);
}

TEST(AudioBuffer, LockAndUnlockRefuseBadRequests) {
    auto device = OpenPullDevice();
    std::unique_ptr<AudioBuffer> buffer;
    ASSERT_EQ(device->CreateBuffer({0, 100, AudioWaveFormat_Pcm(1, 8000, 8)}, &buffer), AudioResult::Ok);
    AudioLockRegions regions;
    // Valid offsets are 0 to 99, so an offset equal to the size is already outside. The next two
    // calls start at a valid offset and fail on length alone: one byte more than the ring, then
    // none.
    EXPECT_EQ(buffer->Lock(100, 1, &regions), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Lock(0, 101, &regions), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Lock(0, 0, &regions), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Unlock(regions), AudioResult::InvalidCall) << "nothing locked";

    // Ten bytes lie before the end and ten after the wrap, so the 11 set below claims one more
    // than was handed out.
    ASSERT_EQ(buffer->Lock(90, 20, &regions), AudioResult::Ok);
    AudioLockRegions tooMuch = regions;
    tooMuch.bytes2 = 11;
    EXPECT_EQ(buffer->Unlock(tooMuch), AudioResult::InvalidParam);
    // The sizes stay right and only the first pointer changes, so Unlock has to check that the
    // memory is what Lock returned. Neither refusal ends the lock, as the partial Unlock further
    // down still succeeds.
    AudioLockRegions foreign = regions;
    uint8_t elsewhere[10] = {};
    foreign.data1 = elsewhere;
    EXPECT_EQ(buffer->Unlock(foreign), AudioResult::InvalidParam);

    // Only the bytes reported as written are committed.
    regions.data1[0] = 7;
    regions.data1[1] = 8;
    regions.data2[0] = 9;
    // One byte of the first region and none of the second. The 7 reaches byte 90, while the 8
    // meant for byte 91 and the 9 meant for byte 0 are dropped and the silence there stays.
    AudioLockRegions partial = {regions.data1, 1, nullptr, 0};
    ASSERT_EQ(buffer->Unlock(partial), AudioResult::Ok);
    ASSERT_EQ(buffer->Lock(0, 0, &regions, kAudioLockEntireBuffer), AudioResult::Ok);
    EXPECT_EQ(regions.data1[90], 7);
    EXPECT_EQ(regions.data1[91], 0x80);
    EXPECT_EQ(regions.data1[0], 0x80);
}

TEST(AudioBuffer, ControlsNeedTheirFlagsAndRefuseValuesOutOfRange) {
    auto device = OpenPullDevice();
    const AudioWaveFormat format = AudioWaveFormat_Pcm(2, 44100, 16);
    auto event = std::make_shared<AudioEvent>();
    // kAudioNotifyOnStop stands in the offset field but marks the stop itself, not a byte of the
    // buffer.
    const AudioNotifyPosition stop[] = {{kAudioNotifyOnStop, event}};

    std::unique_ptr<AudioBuffer> bare;
    ASSERT_EQ(device->CreateBuffer({0, 400, format}, &bare), AudioResult::Ok);
    // The values used on the bare buffer are within range, so only the missing flags can explain
    // the refusals.
    EXPECT_EQ(bare->SetVolume(-100), AudioResult::ControlUnavailable);
    EXPECT_EQ(bare->SetPan(100), AudioResult::ControlUnavailable);
    EXPECT_EQ(bare->SetFrequency(22050), AudioResult::ControlUnavailable);
    EXPECT_EQ(bare->SetNotificationPositions(stop), AudioResult::ControlUnavailable);

    std::unique_ptr<AudioBuffer> buffer;
    ASSERT_EQ(device->CreateBuffer({kAllControls, 400, format}, &buffer), AudioResult::Ok);
    EXPECT_EQ(buffer->Volume(), 0);
    ASSERT_EQ(buffer->SetVolume(-2500), AudioResult::Ok);
    // The game's volume law gives values below -10000 for the quietest
    // settings; they are refused and the volume before them stays.
    EXPECT_EQ(buffer->SetVolume(-13280), AudioResult::InvalidParam);
    // Zero is full volume and the top of the range: the control can attenuate but not amplify.
    EXPECT_EQ(buffer->SetVolume(1), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Volume(), -2500);
    EXPECT_EQ(buffer->SetPan(kAudioPanRight + 1), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->SetPan(kAudioPanLeft), AudioResult::Ok);
    EXPECT_EQ(buffer->Pan(), kAudioPanLeft);
    EXPECT_EQ(buffer->Frequency(), 44100u);
    EXPECT_EQ(buffer->SetFrequency(kAudioFrequencyMin - 1), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->SetFrequency(kAudioFrequencyMax + 1), AudioResult::InvalidParam);
    // The rate is moved away from 44100 first, so the return to the format's own rate is visible
    // after kAudioFrequencyOriginal.
    ASSERT_EQ(buffer->SetFrequency(11025), AudioResult::Ok);
    ASSERT_EQ(buffer->SetFrequency(kAudioFrequencyOriginal), AudioResult::Ok);
    EXPECT_EQ(buffer->Frequency(), 44100u);

    // The last byte of a 400-byte buffer is 399, so offset 400 is the first one refused.
    const AudioNotifyPosition outside[] = {{400, event}};
    const AudioNotifyPosition noEvent[] = {{0, nullptr}};
    EXPECT_EQ(buffer->SetNotificationPositions(outside), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->SetNotificationPositions(noEvent), AudioResult::InvalidParam);
    // Nothing pulls from the device in this test, so the buffer stays playing until Stop and the
    // refusal cannot depend on timing.
    ASSERT_EQ(buffer->Play(kAudioPlayLooping), AudioResult::Ok);
    EXPECT_EQ(buffer->SetNotificationPositions(stop), AudioResult::InvalidCall) << "not while playing";
    ASSERT_EQ(buffer->Stop(), AudioResult::Ok);
    EXPECT_EQ(buffer->SetNotificationPositions(stop), AudioResult::Ok);
}

TEST(AudioBuffer, StatusShowsPlayingAndLoopingAndNeverLost) {
    auto device = OpenPullDevice();
    std::unique_ptr<AudioBuffer> buffer;
    ASSERT_EQ(device->CreateBuffer({0, 400, AudioWaveFormat_Pcm(2, 44100, 16)}, &buffer), AudioResult::Ok);
    EXPECT_EQ(buffer->Status(), 0u);
    buffer->Play(0);
    EXPECT_EQ(buffer->Status(), kAudioStatusPlaying);
    // Play on a buffer that already plays switches it to looping without a Stop between.
    buffer->Play(kAudioPlayLooping);
    EXPECT_EQ(buffer->Status(), kAudioStatusPlaying | kAudioStatusLooping);
    // Restore succeeds even in the middle of playback, since there is no lost state to recover
    // from.
    EXPECT_EQ(buffer->Restore(), AudioResult::Ok);
    buffer->Stop();
    EXPECT_EQ(buffer->Status(), 0u);
}

TEST(AudioBuffer, DuplicateSharesPcmButNotPlayState) {
    auto device = OpenPullDevice();
    // 8192 is a quarter of full scale; the later write uses 16384, a half, so the pulled value
    // tells old PCM from new.
    const std::vector<int16_t> samples(64, 8192);
    auto source = MakeBuffer(*device, AudioWaveFormat_Pcm(1, 48000, 16), Pcm16(samples));
    source->SetVolume(-600);
    source->SetPan(300);
    source->SetFrequency(24000);
    auto event = std::make_shared<AudioEvent>();
    const AudioNotifyPosition stop[] = {{kAudioNotifyOnStop, event}};
    source->SetNotificationPositions(stop);
    source->Play(kAudioPlayLooping);
    // At 24000 Hz on a 48000 Hz device ten output frames move the source five frames on. Its
    // cursor is then not 0, which gives the duplicate's zero cursor below a meaning.
    PullFloat(*device, 10);

    std::unique_ptr<AudioBuffer> duplicate;
    ASSERT_EQ(device->DuplicateBuffer(*source, &duplicate), AudioResult::Ok);
    EXPECT_EQ(duplicate->Status(), 0u);
    EXPECT_EQ(PlayCursor(*duplicate), 0u);
    EXPECT_EQ(duplicate->Volume(), -600);
    EXPECT_EQ(duplicate->Pan(), 300);
    EXPECT_EQ(duplicate->Frequency(), 24000u);
    EXPECT_EQ(duplicate->Size(), source->Size());

    // Its own controls: the source is silenced, the duplicate plays.
    source->SetVolume(kAudioVolumeMin);
    duplicate->SetVolume(0);
    duplicate->SetPan(0);
    duplicate->Play(kAudioPlayLooping);
    // A write through the source is heard through the duplicate.
    WriteWhole(*source, Pcm16(std::vector<int16_t>(64, 16384)));
    // 16384 / 32768 is 0.5. A private copy in the duplicate would still give 0.25, and the
    // silenced source adds nothing.
    std::vector<float> out = PullFloat(*device, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);

    // Stopping the duplicate fires nothing: notifications stay the source's.
    duplicate->Stop();
    EXPECT_FALSE(event->TryWait());
    // Releasing the source leaves the duplicate its PCM.
    source.reset();
    // All samples are equal, so the check holds wherever the earlier Stop left the cursor.
    duplicate->Play(0);
    out = PullFloat(*device, 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}

}  // namespace
