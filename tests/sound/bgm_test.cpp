// The BGM table and player: reading both tables, loading by number, play,
// pause and stop, the volume chain and the demonstration mute, and the music
// heard in the mix.
#include <atomic>
#include <thread>

#include "sound/bgm_table.h"
#include "sound_test_support.h"

namespace {

// Copies the characters without a terminating zero, so the file holds just the text.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

class BgmTest : public SoundTest {
protected:
    // Both tables, a looping track 0 (1 s of chirp, loop at 0.5 s) at track
    // volume 8000 and a second track 1, and loads them.
    void WriteMusic() {
        // The section number is the track number. Track 1 names no volume and so gets the default
        // of 10000, which lets the tests tell it from track 0 with its 8000.
        WriteGameFile("Bgm/bgm.txt", Text("[BGM_000]\r\nFile = title\r\nIsLoop = 1\r\nLoopPos = 0.5\r\n"
                                          "Volume = 8000\r\n[BGM_001]\r\nFile = other\r\n"));
        // This table has no sections but must exist: Bgm_LoadTable answers 0 when the file is
        // missing.
        WriteGameFile("BattleRes/talk/st_bgm/bgm.txt", Text("// none\r\n"));
        WriteGameFile("Bgm/title.ogg", MonoOgg(Chirp(44100)));
        WriteGameFile("Bgm/other.ogg", MonoOgg(Chirp(22050)));
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_EQ(Bgm_LoadTable(), 1);
    }

    // The position is in bytes, two for each mono 16-bit sample. A stream must be loaded, because
    // the pointer is used unchecked.
    static uint32_t PlayCursor() {
        uint32_t play = 0;
        Bgm_GetStream()->buffer->GetCurrentPosition(&play, nullptr);
        return play;
    }
};

// Number 5 stands in both files and keeps the values of the first one; 150 stands only in the
// second. `directory` records which folder the number came from, 0 for Bgm and 1 for the story
// music.
TEST_F(BgmTest, TheTableTakesEachNumberFromTheFirstFileThatHasIt) {
    WriteGameFile("Bgm/bgm.txt",
                  Text("[BGM_005]\r\nFile = sys_main   // title\r\nIsLoop = 1\r\nLoopPos = 12.3456789\r\n"
                       "Volume = 7000\r\nnorecording = 1\r\n"
                       "[BGM_007]\r\nFile = a_name_that_is_far_longer_than_the_field_allows\r\n"));
    WriteGameFile("BattleRes/talk/st_bgm/bgm.txt",
                  Text("[BGM_005]\r\nFile = shadowed\r\n[BGM_150]\r\nFile = cs_story_101\r\n"));
    ASSERT_EQ(Bgm_LoadTable(), 1);

    const BgmTableEntry* entry = Bgm_GetEntry(5);
    EXPECT_EQ(entry->present, 1);
    EXPECT_EQ(entry->directory, 0);
    EXPECT_STREQ(entry->File, "sys_main");
    EXPECT_EQ(entry->IsLoop, 1);
    // The text 12.3456789 passes through a float, whose neighbours at this size lie about
    // 0.00000095 apart. The expected number is the nearest float widened to double, so parsing
    // straight to double would fail here.
    EXPECT_EQ(entry->LoopPos, 12.34567928314209);
    EXPECT_EQ(entry->Volume, 7000);
    EXPECT_FALSE(Bgm_IsRecordingAllowed(5));
    // The name in the file has 47 characters and is cut to 31.
    EXPECT_EQ(std::strlen(Bgm_GetFileName(7)), 31u);
    // A section without a Volume line gets 10000, unlike a number with no section at all, which
    // reads 0 further down.
    EXPECT_EQ(Bgm_GetEntry(7)->Volume, 10000);
    EXPECT_EQ(Bgm_GetEntry(150)->directory, 1);

    std::string path;
    double loopPos = 0;
    int isLoop = 0;
    // The path comes back without an extension.
    Bgm_GetFilePath(150, path, &loopPos, &isLoop);
    EXPECT_EQ(path, "BattleRes/talk/st_bgm/cs_story_101");
    EXPECT_EQ(Bgm_GetEntry(6)->present, 0);
    EXPECT_EQ(Bgm_GetEntry(6)->Volume, 0) << "numbers in no file are zeroed";
    // -2 counts as valid although no section has that number, while 6 and 200 are refused.
    EXPECT_TRUE(Bgm_IsValidNo(-2));
    EXPECT_TRUE(Bgm_IsValidNo(0));
    EXPECT_TRUE(Bgm_IsValidNo(5));
    EXPECT_FALSE(Bgm_IsValidNo(6));
    EXPECT_FALSE(Bgm_IsValidNo(200));

    // One missing table fails the whole load and leaves entry 5 cleared, although the other file,
    // which has that number, is still there.
    std::filesystem::remove(gameFolder / "BattleRes/talk/st_bgm/bgm.txt");
    EXPECT_EQ(Bgm_LoadTable(), 0);
    EXPECT_EQ(Bgm_GetEntry(5)->present, 0);
    EXPECT_EQ(Bgm_GetEntry(5)->File[0], '\0');
}

TEST_F(BgmTest, LoadingByNumberKeepsOrReplacesTheMusic) {
    WriteMusic();
    EXPECT_EQ(Bgm_Load(0), 1);
    Bgm_Play();
    EXPECT_EQ(Bgm_GetPlayingNo(), 0);
    CDSoundStreamBuffer* stream = Bgm_GetStream();
    EXPECT_EQ(stream->loopStart, 0.5);
    EXPECT_EQ(stream->oggSource->loopStart, 0.5);
    EXPECT_EQ(stream->sourceLoop, 1);

    // Loading -1 answers 1 and leaves the music alone, as the unchanged stream after the next call
    // shows.
    EXPECT_EQ(Bgm_Load(-1), 1);
    EXPECT_EQ(Bgm_Load(0), 1);
    EXPECT_EQ(Bgm_GetStream(), stream) << "loading the playing number keeps it playing";
    EXPECT_EQ(Bgm_GetPlayingNo(), 0);

    EXPECT_EQ(Bgm_Load(1), 1);
    EXPECT_EQ(Bgm_GetCurrentNo(), 1);
    EXPECT_EQ(Bgm_GetStream()->sourceLoop, 0);
    EXPECT_EQ(Bgm_GetPlayingNo(), -1) << "a new load is silent until played";

    // A refused number still closes the music that was loaded: the stream is gone and the current
    // number falls back to -1.
    EXPECT_EQ(Bgm_Load(200), 0);
    EXPECT_EQ(Bgm_GetStream(), nullptr);
    EXPECT_EQ(Bgm_GetCurrentNo(), -1);
    EXPECT_EQ(Bgm_Load(3), 0) << "a number without a file opens nothing";

    // While disabled, a load reports success without opening a stream, so a result of 1 does not
    // mean that Bgm_GetStream returns something.
    Bgm_SetDisabled(1);
    EXPECT_EQ(Bgm_Load(0), 1);
    EXPECT_EQ(Bgm_GetStream(), nullptr);
    EXPECT_EQ(Bgm_Unload(), 0);
}

TEST_F(BgmTest, PauseThenStopStaysPausedAndPlayResumes) {
    WriteMusic();
    ASSERT_EQ(Bgm_Load(0), 1);
    Bgm_Play();
    // Moves the cursor by 1000 samples of 2 bytes, which gives the 2000 expected below.
    PullLeft(1000);
    Bgm_Pause();
    EXPECT_EQ(Bgm_GetPlayState(), BgmPlayState_Paused);
    // Stopping paused music changes neither its state nor its cursor. Only the later stop, made
    // while playing, reaches the stopped state and makes the next play begin at 0.
    Bgm_Stop();
    EXPECT_EQ(Bgm_GetPlayState(), BgmPlayState_Paused);
    EXPECT_EQ(PlayCursor(), 2000u);
    Bgm_Play();
    EXPECT_EQ(Bgm_GetPlayState(), BgmPlayState_Playing);
    EXPECT_EQ(PlayCursor(), 2000u) << "resumed where it paused";
    Bgm_Stop();
    EXPECT_EQ(Bgm_GetPlayState(), BgmPlayState_Stopped);
    Bgm_Play();
    EXPECT_EQ(PlayCursor(), 0u) << "played again from the start";
}

TEST_F(BgmTest, VolumeFollowsTheTrackTheFadeAndTheDemonstrationMute) {
    WriteMusic();
    ASSERT_EQ(Bgm_Load(0), 1);
    DemoSceneFlag = 1;
    Bgm_Play();
    EXPECT_EQ(Bgm_GetStream()->volume, 0) << "a demonstration scene without DemoSound is silent";
    DemoSound = 1;
    // Setting DemoSound touches no stream by itself, so the volume has to be set again: 10000 *
    // 8000 / 10000 = 8000.
    Bgm_SetVolume(10000, Bgm_GetTrackVolume());
    EXPECT_EQ(Bgm_GetStream()->volume, 8000);
    // Writes the fade's percent directly; the next volume call picks it up. 9000 * 8000 / 10000 =
    // 7200, and 50 percent of that is 3600.
    BgmFade_Get().current = 50;
    Bgm_SetVolume(9000, 8000);
    EXPECT_EQ(Bgm_GetStream()->volume, 3600);
    Bgm_SetVolume(9000, 10000);
    EXPECT_EQ(Bgm_GetStream()->volume, 4500) << "settings replace the track volume";
    EXPECT_EQ(Bgm_GetTrackVolume(), 10000);
    // The reset puts the fade back to 100 percent and applies it at once, without another
    // Bgm_SetVolume: 9000 * 10000 / 10000 = 9000.
    BgmFade_Reset();
    EXPECT_EQ(Bgm_GetStream()->volume, 9000);
}

TEST_F(BgmTest, TheSettingsAndTheBgmFadeGiveTheStreamItsVolume) {
    WriteMusic();
    ASSERT_EQ(Bgm_Load(0), 1);
    Bgm_Play();
    // The first two percentages multiply: 10000 * 90 / 100 * 70 / 100 = 6300. Track 0's own 8000
    // no longer counts, or the result would be 5040.
    SoundSetting_Get() = {90, 70, 100, 100};
    SoundSetting_ApplyBgmVolume();
    EXPECT_EQ(Bgm_GetStream()->volume, 6300) << "the settings replace the track volume";
    // A single step is enough to bring the fade to 50 percent, and half of 6300 is 3150.
    BgmFade_Start(0, 50);
    EXPECT_TRUE(BgmFade_Step());
    EXPECT_EQ(Bgm_GetStream()->volume, 3150);

    uint8_t saved[kFadeSnapshotBytes];
    // Saved while the fade stands at 50 percent, so that after the reset to full volume the load
    // has something to bring back.
    BgmFade_Save(saved, sizeof saved);
    BgmFade_Reset();
    EXPECT_EQ(Bgm_GetStream()->volume, 6300);
    EXPECT_EQ(BgmFade_Load(saved, sizeof saved), kFadeSnapshotBytes);
    EXPECT_EQ(Bgm_GetStream()->volume, 3150) << "a loaded fade applies its percent";
}

TEST_F(BgmTest, TheMusicIsHeardInTheMix) {
    WriteMusic();
    ASSERT_EQ(Bgm_Load(0), 1);
    Bgm_Play();
    // Only the loudest sample is checked, because Ogg Vorbis is lossy and the decoded samples need
    // not equal the written ones.
    const std::vector<int16_t> mixed = PullLeft(4410);
    int peak = 0;
    for (int16_t s : mixed) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 5000);
    EXPECT_EQ(Sound_ResolvePath("Bgm/sys_main.ogg"), std::string("Bgm\\sys_main.ogg"));
}

TEST_F(BgmTest, WithoutAnOutputEveryCallIsHarmless) {
    WriteMusic();
    Sound_Shutdown();
    EXPECT_EQ(Bgm_Load(0), 0);
    Bgm_Play();
    Bgm_Pause();
    Bgm_Stop();
    EXPECT_EQ(Bgm_GetPlayingNo(), -1);
    // Starts the sound again, so the fixture's teardown runs with an output as it does after the
    // other tests.
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    Sound_Init(config);
}

}  // namespace

// A loader thread changes the music twice while the game thread keeps using
// the player and the mix runs; playback starts on the game thread after the
// join. Under ThreadSanitizer an unguarded player field shows as a race.
TEST_F(BgmTest, ALoaderThreadChangesTheMusicWhileTheGameThreadPlays) {
    WriteMusic();
    ASSERT_EQ(Bgm_Load(0), 1);
    Bgm_Play();
    ASSERT_EQ(Bgm_GetPlayingNo(), 0);

    std::atomic<bool> ended{false};
    std::thread loader([&] {
        // Ends on track 1 while track 0 was playing before, so the checks after the join can tell
        // the new music from the old.
        for (int n : {1, 0, 1}) {
            Bgm_Stop();
            Bgm_Unload();
            Bgm_Load(n);
        }
        ended.store(true, std::memory_order_release);
    });
    int32_t frames = 0;
    // The acquire load pairs with the loader's release store. The minimum of eight frames makes
    // the game thread's side run even if the loader is done first.
    while (!ended.load(std::memory_order_acquire) || frames < 8) {
        // What a frame of the online menus does with the music meanwhile:
        // the fade sets the volume again, and the new track must keep its
        // own track volume.
        EXPECT_GE(Bgm_GetPlayingNo(), -1);
        Bgm_ApplyVolume();
        BgmFade_Step();
        PullLeft(256);
        ++frames;
    }
    loader.join();

    EXPECT_EQ(Bgm_GetCurrentNo(), 1);
    EXPECT_EQ(Bgm_GetPlayingNo(), -1) << "the loader opens the track; it does not play it";
    Bgm_Play();
    EXPECT_EQ(Bgm_GetPlayingNo(), 1);
    // Track 1 has no volume in the table, so this is the default; 8000 here would mean track 0's
    // volume had carried over.
    EXPECT_EQ(Bgm_GetTrackVolume(), 10000);
}
