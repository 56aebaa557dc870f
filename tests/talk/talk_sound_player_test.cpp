// The talk's sound channels on the mixer's pull-mode test output: which file
// a name plays, fades that reach their level on the frame they name, fades
// of no frames, muted effects that play on at volume 0, missing files, and
// voices held and played on.
#include "sound/sound_test_support.h"

#include "sound/sound_buffer.h"
#include "talk/talk_sound_player.h"

namespace {

// Runs the talk players against the mixer's test output, where no sound advances until a test
// pulls samples. Fades advance separately, one step per FadeStep call, so a test sets both clocks
// itself.
class TalkSoundPlayerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // With every type volume at full, the volumes checked below follow from the fade level
        // alone: level 5000 gives Snd_VolumeToDb(5000), with no other scaling.
        for (int32_t& volume : SoundEffect_GetManager().typeVolume) volume = 10000;
    }
    // A second of sound under both extensions (or one) at the game path.
    void WriteSound(const std::string& stem, bool wave, bool ogg) {
        const std::vector<int16_t> samples = Chirp(kTestRate);
        if (wave) WriteGameFile(stem + ".wav", MonoWave16(samples));
        if (ogg) WriteGameFile(stem + ".ogg", MonoOgg(samples));
    }
    static bool Silent(const std::vector<int16_t>& samples) {
        // An empty vector also counts as silent, so callers pull a nonzero number of samples.
        return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
    }
};

TEST_F(TalkSoundPlayerTest, ANameFoundUnderBothExtensionsPlaysTheWave) {
    WriteSound("se/talk/both", true, true);
    WriteSound("se/talk/only_ogg", false, true);
    CTalkSoundVoice voice;
    ASSERT_TRUE(voice.PlayVoice("both", 100));
    EXPECT_EQ(voice.stream.fileKind, SoundKind_Wave);
    EXPECT_TRUE(voice.IsPlaying());
    // The same voice is reused, so this call also has to replace the wave that is still playing.
    ASSERT_TRUE(voice.PlayVoice("only_ogg", 100));
    EXPECT_EQ(voice.stream.fileKind, SoundKind_Ogg);
    EXPECT_FALSE(Silent(PullLeft(2048)));
}

TEST_F(TalkSoundPlayerTest, AMissingSoundLeavesNoBufferAndLaterCallsOnlyUpdateFields) {
    WriteSound("se/talk/both", true, false);
    CTalkSoundVoice voice;
    ASSERT_TRUE(voice.PlayVoice("both", 100));
    EXPECT_FALSE(voice.PlayVoice("missing", 100));
    EXPECT_EQ(voice.stream.buffer, nullptr) << "the previous voice was cut";
    // The name alone is as long as the whole path capacity, which leaves no room for the folder,
    // the extension or the terminator.
    EXPECT_FALSE(voice.PlayVoice(std::string(kTalkSoundPathCapacity, 'v').c_str(), 100)) << "too long a name";
    // There is no buffer by now, yet the fade still counts: from 100 to 50 percent in 10 steps
    // ends at level 5000, as percentages are held times 100.
    voice.FadeTo(100, 50, 10, 1);
    for (int32_t frame = 0; frame < 10; ++frame) voice.FadeStep();
    EXPECT_EQ(voice.stream.level, 5000);
    EXPECT_EQ(voice.Stop(), 0);
    EXPECT_TRUE(Silent(PullLeft(1024)));
}

TEST_F(TalkSoundPlayerTest, AFadeReachesItsLevelOnTheFrameItNamesAndThenStops) {
    WriteSound("se/loop", true, false);
    CTalkSoundSE se;
    se.RefreshVolume();
    ASSERT_TRUE(se.PlaySE("loop", 1, 100));
    EXPECT_EQ(se.stream.buffer->volumeDb, 0);
    // A start of -1 fades from the present level, here 10000. The last argument of 1 asks for a
    // stop once the fade ends.
    se.FadeTo(-1, 0, 60, 1);
    for (int32_t frame = 1; frame < 60; ++frame) {
        se.FadeStep();
        ASSERT_GT(se.stream.level, 0) << "frame " << frame;
        ASSERT_TRUE(se.IsPlaying()) << "frame " << frame;
        // Halfway through, 10000 - 10000 * 30 / 60 = 5000. At step 59 about 166 is left, so the
        // loop's check above zero holds until the last step.
        if (frame == 30) EXPECT_EQ(se.stream.buffer->volumeDb, Snd_VolumeToDb(5000));
    }
    se.FadeStep();
    EXPECT_EQ(se.stream.level, 0);
    EXPECT_FALSE(se.IsPlaying());
    EXPECT_EQ(se.stream.playing, 0);
}

TEST_F(TalkSoundPlayerTest, AFadeOfNoFramesSetsItsEndLevelAtOnce) {
    WriteSound("se/loop", true, false);
    CTalkSoundSE se;
    ASSERT_TRUE(se.PlaySE("loop", 1, 100));
    // With zero frames no FadeStep is needed: the level, the fade state and the buffer's volume
    // are all settled when the call returns. The last argument of 0 leaves the sound playing.
    se.FadeTo(-1, 40, 0, 0);
    EXPECT_EQ(se.stream.level, 4000);
    EXPECT_EQ(se.stream.fadeState, 0);
    EXPECT_EQ(se.stream.buffer->volumeDb, Snd_VolumeToDb(4000));
    EXPECT_TRUE(se.IsPlaying());
    se.FadeTo(-1, 0, 0, 1);
    EXPECT_EQ(se.stream.level, 0);
    EXPECT_FALSE(se.IsPlaying()) << "stopped as asked";
}

TEST_F(TalkSoundPlayerTest, MutedEffectsAndVoicesPlayOnAtVolumeZero) {
    WriteSound("se/loop", true, false);
    WriteSound("se/talk/line", true, false);
    SoundEffect_GetManager().muted = 1;
    CTalkSoundSE se;
    CTalkSoundVoice voice;
    CTalkSoundPlayer* players[] = {&se, &voice};
    // The muted flag is set before this refresh and before the sounds start, so both start out at
    // volume 0.
    for (CTalkSoundPlayer* player : players) player->RefreshVolume();
    ASSERT_TRUE(se.PlaySE("loop", 1, 100));
    ASSERT_TRUE(voice.PlayVoice("line", 100));
    for (CTalkSoundPlayer* player : players) {
        EXPECT_EQ(player->stream.EffectiveVolume(), 0);
        EXPECT_EQ(player->stream.buffer->volumeDb, -10000);
    }
    EXPECT_TRUE(Silent(PullLeft(4096)));
    // Still playing after 4096 pulled samples: muting changes the volume and does not stop the
    // sound.
    for (CTalkSoundPlayer* player : players) EXPECT_TRUE(player->IsPlaying());

    SoundEffect_GetManager().muted = 0;
    for (CTalkSoundPlayer* player : players) player->RefreshVolume();
    EXPECT_EQ(voice.stream.EffectiveVolume(), 10000);
    EXPECT_FALSE(Silent(PullLeft(4096))) << "heard again once unmuted";
}

TEST_F(TalkSoundPlayerTest, APausedVoicePlaysOnWhereItStoodAndAStoppedOneStaysSilent) {
    WriteSound("se/talk/line", true, false);
    CTalkSoundVoice heard;
    ASSERT_TRUE(heard.PlayVoice("line", 100));
    PullLeft(4096);
    // The reference for the resumed voice below: the 1024 samples that come after the first 4096
    // of an unbroken run.
    const std::vector<int16_t> followOn = PullLeft(1024);
    // Stopped so that it does not mix into the second voice's output, which is compared sample for
    // sample.
    heard.Stop();

    CTalkSoundVoice voice;
    ASSERT_TRUE(voice.PlayVoice("line", 100));
    PullLeft(4096);
    voice.Pause();
    EXPECT_FALSE(voice.IsPlaying());
    // These 2048 pulled samples must not use up any of the paused voice, or the comparison after
    // Resume would be off by that many.
    EXPECT_TRUE(Silent(PullLeft(2048))) << "held while paused";
    voice.Resume();
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(PullLeft(1024), followOn) << "on from where it stood";

    // Stop has to end the hold as well, otherwise the later Resume would start the voice again.
    voice.Pause();
    voice.Stop();
    voice.Resume();
    EXPECT_FALSE(voice.IsPlaying()) << "a voice stopped while paused stays stopped";
    // A voice that never played has no sound to hold, so Pause and Resume must leave it unpaused
    // and silent.
    CTalkSoundVoice idle;
    idle.Pause();
    idle.Resume();
    EXPECT_FALSE(idle.paused);
    EXPECT_TRUE(Silent(PullLeft(1024)));
}

}  // namespace
