// The background voice player: which file it picks, its hand-over from the
// read to the worker and back to the game thread, and stopping it at any
// point.
#include "sound/se_async_player.h"

#include "sound_test_support.h"

namespace {

class SeAsyncPlayerTest : public SoundTest {
protected:
    // The voice volume is shared between tests, and one below sets it to 0, so each test begins
    // again at 10000.
    void SetUp() override {
        SoundTest::SetUp();
        SoundEffect_SetTypeVolume(10000, SeVolumeType_Voice);
    }

    // Runs the game thread's side until the player reaches `wanted`; the
    // worker needs its turns, so this waits on it (no bearing on the result).
    static void UpdateUntil(SeAsyncPlayer& player, int32_t wanted) {
        // Update has to be called repeatedly, since the player moves on only with its help and the
        // worker's. The limit of 20000 turns of at least 1 ms turns a player that hangs into a
        // failed test after some 20 seconds or more.
        for (int i = 0; i < 20000 && player.GetState() != wanted; ++i) {
            player.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(player.GetState(), wanted);
    }

    // Mixes until the player's line has ended.
    std::vector<int16_t> PullUntilFinished(SeAsyncPlayer& player) {
        // Makes no call to Update: once the line plays, mixing alone must bring the player to its
        // end. The result is a row of 441-sample blocks, so it can run past the line into silence.
        std::vector<int16_t> heard;
        for (int i = 0; i < 20000 && player.GetState() != kSeAsyncFinished; ++i) {
            const std::vector<int16_t> block = PullLeft(441);
            heard.insert(heard.end(), block.begin(), block.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(player.GetState(), kSeAsyncFinished);
        return heard;
    }
};

TEST_F(SeAsyncPlayerTest, TheOggFileIsChosenOverTheWaveAndPlaysOnceAtTheVoiceVolume) {
    // The two files differ in sign and length, 2205 samples of 9000 against 22050 of -3000, so
    // both the size and the sound show which one was picked.
    const std::vector<int16_t> line(2205, 9000);
    WriteGameFile("voice/hello.ogg", MonoOgg(line));
    WriteGameFile("voice/hello.wav", MonoWave16(std::vector<int16_t>(22050, -3000)));
    EXPECT_EQ(Sound_FindKindFile("voice/hello"), "voice/hello.ogg");

    SeAsyncPlayer player;
    ASSERT_EQ(player.Open("voice/hello"), 1);
    EXPECT_EQ(player.GetState(), kSeAsyncOpened);
    EXPECT_EQ(player.IsBusy(), 1);
    EXPECT_EQ(player.Start(), 1) << "the read was issued by Open";
    // The state becomes reading only with Start, although the read has been under way since Open.
    EXPECT_EQ(player.GetState(), kSeAsyncReading);
    UpdateUntil(player, kSeAsyncPlaying);
    EXPECT_EQ(player.Element().GetSize(), line.size() * 2) << "the Ogg's samples, not the WAVE's";

    const std::vector<int16_t> heard = PullUntilFinished(player);
    // Must stop the test when it fails, because the next check looks at the first 2000 samples and
    // would run past the end of a shorter result.
    ASSERT_GE(heard.size(), line.size());
    EXPECT_GT(*std::max_element(heard.begin(), heard.begin() + 2000), 4000);
    EXPECT_GE(*std::min_element(heard.begin(), heard.end()), 0) << "never the WAVE's negative level";
    EXPECT_EQ(player.IsBusy(), 0);
    // Twice the length of the line is pulled after its end, so a line that started over would be
    // heard.
    const std::vector<int16_t> after = PullLeft(4410);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; })) << "played once";
    player.Stop();
    EXPECT_EQ(player.GetState(), kSeAsyncIdle);
}

// The end of a line must not depend on its being audible. Volume 0 and the manager's mute are
// tried separately, each with the other one out of the way.
TEST_F(SeAsyncPlayerTest, ASilentVoiceTypeStillPlaysToItsEnd) {
    WriteGameFile("voice/quiet.wav", MonoWave16(std::vector<int16_t>(4410, 12000)));
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "voice volume 0");
        SoundEffect_SetTypeVolume(muted ? 10000 : 0, SeVolumeType_Voice);
        SoundEffect_GetManager().muted = muted;
        SeAsyncPlayer player;
        ASSERT_EQ(player.Open("voice/quiet"), 1);
        ASSERT_EQ(player.Start(), 1);
        UpdateUntil(player, kSeAsyncPlaying);
        const std::vector<int16_t> heard = PullUntilFinished(player);
        EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));
        player.Stop();
    }
    // The manager outlives the test, so the mute would otherwise carry over to later ones.
    SoundEffect_GetManager().muted = 0;
}

TEST_F(SeAsyncPlayerTest, StopAtAnyPointLeavesAnIdlePlayerWithoutAWorker) {
    // Five seconds of sound, so the line is still far from its end when the playing case stops it.
    WriteGameFile("voice/long.wav", MonoWave16(std::vector<int16_t>(44100 * 5, 8000)));
    struct Case {
        const char* name;
        int32_t reach;
    } cases[] = {
        {"opened", kSeAsyncOpened},
        {"reading", kSeAsyncReading},
        {"playing", kSeAsyncPlaying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeAsyncPlayer player;
        ASSERT_EQ(player.Open("voice/long"), 1);
        // In the reading case no Update runs between Start and Stop, so the stop meets a read
        // whose result the game thread has not yet taken over.
        if (c.reach != kSeAsyncOpened) player.Start();
        if (c.reach == kSeAsyncPlaying) UpdateUntil(player, kSeAsyncPlaying);
        player.Stop();
        EXPECT_EQ(player.GetState(), kSeAsyncIdle);
        EXPECT_FALSE(player.HasWorker());
        EXPECT_EQ(player.IsBusy(), 0);
        // Mixes once more after the stop, since an idle state alone would not show that the buffer
        // has gone quiet.
        const std::vector<int16_t> after = PullLeft(441);
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; })) << "nothing sounds";
    }
}

TEST_F(SeAsyncPlayerTest, MissingFilesOpenNothingAndAnEmptyStartFinishes) {
    WriteGameFile("voice/noise.wav", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    SeAsyncPlayer player;
    EXPECT_EQ(player.Open(nullptr), 0);
    EXPECT_EQ(player.Open("voice/absent"), 0);
    EXPECT_EQ(player.GetState(), kSeAsyncIdle);
    // Starting with nothing open answers 1 and goes straight to finished, so code that waits for
    // the end gets there even when Open found no file.
    EXPECT_EQ(player.Start(), 1);
    EXPECT_EQ(player.GetState(), kSeAsyncFinished) << "nothing to play";

    // A file that is no sound decodes to nothing and passes silently.
    ASSERT_EQ(player.Open("voice/noise"), 1);
    player.Start();
    UpdateUntil(player, kSeAsyncFinished);
    EXPECT_EQ(player.Element().GetSize(), 0u);
}

TEST_F(SeAsyncPlayerTest, AnOwnersBufferGrowsToTheFileAndStaysTheOwners) {
    const std::vector<uint8_t> wave = MonoWave16(std::vector<int16_t>(441, 5000));
    WriteGameFile("voice/short.wav", wave);
    // Declared before the player so that it outlives it. Its 16 bytes are too few for 441 samples
    // of 2 bytes and their header, so the player has to enlarge it.
    std::vector<uint8_t> owned(16);
    SeAsyncPlayer player;
    player.buffer = &owned;
    ASSERT_EQ(player.Open("voice/short"), 1);
    player.Start();
    UpdateUntil(player, kSeAsyncPlaying);
    // The buffer holds the file as it was read, header included, not the decoded samples.
    EXPECT_EQ(owned, wave);
    PullUntilFinished(player);
    // Reset only lets go of the pointer; the vector itself still belongs to the test.
    player.Reset();
    EXPECT_EQ(player.buffer, nullptr);
}

}  // namespace
