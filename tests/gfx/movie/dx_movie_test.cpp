/*
 * Plays short generated clips through the movie functions and checks state, position and copied
 * pixels. Time comes from a fake clock, so position moves when a test advances it, while decoding
 * is waited for separately before a picture is read. Each clip frame carries its own number as a
 * colour, which lets a test read back from a texture which frame was copied. Most tests open a
 * clip, seek or play, wait for the frame, copy it into a texture and decode that colour. The
 * fixture owns the textures and the clip folder, and destroys the movie after each test.
 */
#include "gfx/dx_movie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "files/pack_folder.h"
#include "files/pack_index.h"
#include "gfx/gfx_fixture.h"
#include "platform/movie/movie_clip_fixture.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace {

// The limit for one wait on the decoder, in milliseconds.
constexpr int kWaitMs = 10000;
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr double kClipSeconds = 2.0;
// Fills new textures, so bytes that a copy did not write can be told from picture data.
constexpr uint8_t kUntouched = 0x5A;

// The device on the recording backend, a fake clock, and a game folder of
// this process's own with the clips: whole (silent), cut in half, and noise.
class DxMovieTest : public RecordingDeviceTest {
protected:
    // The base class sets up the device first. The clips are written before the game folder is
    // pointed at them, and movie paths are relative to that folder.
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        const std::vector<uint8_t> whole = MovieClip_Make(MovieClip_Spec(0));
        Write("Movie/clip.mkv", whole);
        Write("Movie/cut.mkv", MovieClip_Cut(whole, 0.5));
        Write("Movie/noise.mkv", MovieClip_Scribble(std::vector<uint8_t>(8192), 0.0, 1.0));
        Os_SetGameFolder(folder.string());
    }
    // The movie goes first, then the pack index and the textures. The base class comes last, so
    // the textures are released while its device is still up.
    void TearDown() override {
        DxMovie_Destroy();
        PackIndex_Clear();
        for (DxTexHandle texture : textures) DxTex_Release(texture);
        RecordingDeviceTest::TearDown();
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        temp.Write(name, bytes);
    }
    // Uses EXPECT because the ASSERT macros need a function that returns void. The reference is
    // good until DxMovie_Destroy.
    CDxDShowMovie& OpenClip(const char* name = "Movie/clip.mkv") {
        DxMovie_Create();
        EXPECT_EQ(DxMovie_Open(name), 1);
        return *DxMovie_Get();
    }
    DxTexHandle Texture(int32_t width, int32_t height, int32_t format) {
        DxTexHandle texture = DxTex_CreateManaged(width, height, format);
        EXPECT_NE(texture, nullptr);
        auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture));
        // Fills pitch times height bytes, so any padding at the row ends is marked too.
        std::memset(bits, kUntouched, size_t(DxTex_GetPitch(texture)) * size_t(height));
        DxTex_Unlock(texture);
        textures.push_back(texture);
        return texture;
    }
    // The bytes of the texture's memory copy.
    static std::vector<uint8_t> Bytes(DxTexHandle texture) {
        auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture));
        std::vector<uint8_t> bytes(bits, bits + size_t(DxTex_GetPitch(texture)) * size_t(DxTex_GetHeight(texture)));
        DxTex_Unlock(texture);
        return bytes;
    }
    // Seeks a stopped movie and waits for the decoder to get there.
    static void ShowAt(CDxDShowMovie& movie, double seconds) {
        movie.Seek(seconds, 1);
        ASSERT_TRUE(DxMovie_WaitForFrame(kWaitMs));
    }
    // The frame number in the band of a four-byte texture.
    static int32_t FrameShown(DxTexHandle texture) {
        const std::vector<uint8_t> bytes = Bytes(texture);
        // Takes the middle pixel of the top row, so the pitch is not needed: at a width of 320
        // that is byte 640. The bytes lie in the order blue, green, red.
        const uint8_t* p = bytes.data() + size_t(DxTex_GetWidth(texture) / 2) * 4;
        return MovieSample_FrameOfColour(p[2], p[1], p[0]);
    }

    FakeClock clock;
    const TempFolder temp{"talvorin-movies"};
    // Refers into temp, so temp must be declared before it.
    const std::filesystem::path& folder = temp.Path();
    std::vector<DxTexHandle> textures;
};

TEST_F(DxMovieTest, OpenWithoutAMovieObjectDoesNothing) {
    // Without an object, opening still reports 1, while playing reports 0.
    EXPECT_EQ(DxMovie_Open("Movie/clip.mkv"), 1);
    EXPECT_EQ(DxMovie_Get(), nullptr);
    EXPECT_EQ(DxMovie_Play(), 0);
    EXPECT_EQ(DxMovie_IsPlaying(), 0);
}

TEST_F(DxMovieTest, MoviesAreReadFromThePacksLikeAnyGameFile) {
    std::string error;
    // The clip exists under this name in the pack alone, not as a loose file in the folder, so the
    // picture must come from the pack.
    ASSERT_TRUE(PackFolder_Build({{"grpdat/Movie/packed.mkv", MovieClip_Make(MovieClip_Spec(0))}},
                                 (folder / "d").string(), error))
        << error;
    ASSERT_TRUE(PackFolder_Register("d"));
    CDxDShowMovie& movie = OpenClip("grpdat/Movie/packed.mkv");
    DxTexHandle texture = Texture(320, 180, kDxFmtX8R8G8B8);
    ShowAt(movie, 1.5);
    EXPECT_EQ(DxMovie_CopyFrame(texture), kMovieOk);
    // 1.5 s at 30 frames a second is frame 45.
    EXPECT_EQ(FrameShown(texture), 45);
}

TEST_F(DxMovieTest, APlayedMovieRunsToItsEndAndStaysFinishedUntilPlayedAgain) {
    CDxDShowMovie& movie = OpenClip();
    EXPECT_EQ(movie.mode, kMovieModeGrabber);
    EXPECT_EQ(movie.state, kMovieBuilding);
    EXPECT_EQ(movie.frameFormat, kDxFmtR8G8B8);
    // Three bytes a pixel with no padding gives 960 bytes a row.
    EXPECT_EQ(movie.rowStride, 320 * 3);
    EXPECT_EQ(DxMovie_Play(), 1);
    EXPECT_EQ(movie.state, kMovieRunning);
    EXPECT_EQ(DxMovie_IsPlaying(), 1);
    clock.AdvanceMs(1000);
    EXPECT_EQ(DxMovie_IsPlaying(), 1);
    // 2100 ms have now passed, more than the 2 s clip, and the position is held at the duration.
    clock.AdvanceMs(1100);
    EXPECT_EQ(movie.GetPosition(), movie.GetDuration());
    EXPECT_EQ(DxMovie_IsPlaying(), 0);
    // More time after the end must neither restart the movie nor set the flag again.
    clock.AdvanceMs(1000);
    EXPECT_EQ(DxMovie_IsPlaying(), 0);
    EXPECT_EQ(DxMovie_GetPlayingFlag(), 0);

    EXPECT_EQ(DxMovie_Play(), 1);
    EXPECT_EQ(movie.GetPosition(), 0.0);
    EXPECT_EQ(DxMovie_IsPlaying(), 1);
}

TEST_F(DxMovieTest, RunningWithinASecondOfTheEndStartsFromTheBeginning) {
    struct Case {
        double beforeEnd;
        bool fromStart;
    };
    // For a 2 s clip, 0.99 s before the end is position 1.01 and starts over, while 1.5 s before
    // the end is position 0.5 and plays on from there.
    const Case cases[] = {{0.5, true}, {0.0, true}, {0.99, true}, {1.5, false}};
    CDxDShowMovie& movie = OpenClip();
    for (const Case& c : cases) {
        movie.Stop();
        const double at = movie.GetDuration() - c.beforeEnd;
        movie.Seek(at, 1);
        EXPECT_EQ(DxMovie_Play(), 1);
        // The fake clock has not moved since Play, so the position is still the one playback
        // started from.
        EXPECT_NEAR(movie.GetPosition(), c.fromStart ? 0.0 : at, 1e-6) << c.beforeEnd << " s before the end";
    }
}

TEST_F(DxMovieTest, AStoppedMovieIsNotPlaying) {
    CDxDShowMovie& movie = OpenClip();
    DxMovie_Play();
    EXPECT_EQ(movie.Stop(), 1);
    EXPECT_EQ(movie.state, kMovieStopped);
    EXPECT_EQ(DxMovie_IsPlaying(), 0);
}

TEST_F(DxMovieTest, CopiesExpandOrKeepThePicturePerTextureFormat) {
    struct Case {
        int32_t format;
        int32_t bytesPerPixel;
        bool copies;
    };
    const Case cases[] = {
        {kDxFmtX8R8G8B8, 4, true},
        {kDxFmtA8R8G8B8, 4, true},
        {kDxFmtR8G8B8, 3, true},
        {kDxFmtA4R4G4B4, 2, false},
    };
    CDxDShowMovie& movie = OpenClip();
    // Half a frame past 1 s lies in the middle of frame 30, so rounding cannot tip the seek into a
    // neighbouring frame.
    ShowAt(movie, 1.0 + kFrameSeconds / 2);
    for (const Case& c : cases) {
        DxTexHandle texture = Texture(320, 180, c.format);
        // The movie refuses to copy the same frame twice. Forgetting the last one lets each format
        // receive frame 30.
        movie.lastCopiedFrame = -1;
        EXPECT_EQ(DxMovie_CopyFrame(texture), c.copies ? kMovieOk : kMovieFail) << "format " << c.format;
        const std::vector<uint8_t> bytes = Bytes(texture);
        if (!c.copies) {
            // A refused format must leave every byte of the texture alone.
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), kUntouched), std::ptrdiff_t(bytes.size()));
            continue;
        }
        // Pixel 160 of the top row, the middle of a 320 wide picture.
        const uint8_t* band = bytes.data() + 160 * c.bytesPerPixel;
        EXPECT_EQ(MovieSample_FrameOfColour(band[2], band[1], band[0]), 30) << "format " << c.format;
        if (c.bytesPerPixel == 4) {
            // The clip's three-byte pixels carry no alpha, so the fourth byte must be filled with
            // 255 in both four-byte formats.
            for (size_t i = 3; i < bytes.size(); i += 4) ASSERT_EQ(bytes[i], 255) << "byte " << i;
        }
    }
}

TEST_F(DxMovieTest, TexturesOfAnotherSizeTakeThePictureAtTheirTopLeft) {
    CDxDShowMovie& movie = OpenClip();
    ShowAt(movie, 0.0);
    DxTexHandle large = Texture(512, 256, kDxFmtX8R8G8B8);
    movie.lastCopiedFrame = -1;
    ASSERT_EQ(DxMovie_CopyFrame(large), kMovieOk);
    const std::vector<uint8_t> bytes = Bytes(large);
    EXPECT_EQ(MovieSample_FrameOfColour(bytes[2], bytes[1], bytes[0]), 0);
    // Row 10, column 400 lies past the 320 columns of the picture, and row 200 below is past its
    // 180 rows. The picture is neither stretched nor repeated.
    EXPECT_EQ(bytes[(10 * 512 + 400) * 4], kUntouched);  // right of the picture
    EXPECT_EQ(bytes[(200 * 512 + 10) * 4], kUntouched);  // below it

    // Smaller than the picture both ways, so the copy has to stop at the edges of the texture.
    DxTexHandle small = Texture(64, 32, kDxFmtX8R8G8B8);
    movie.lastCopiedFrame = -1;
    EXPECT_EQ(DxMovie_CopyFrame(small), kMovieOk);
    EXPECT_EQ(FrameShown(small), 0);
}

TEST_F(DxMovieTest, ASecondCopyWithinOneFrameLeavesTheTextureAsItWas) {
    CDxDShowMovie& movie = OpenClip();
    DxTexHandle texture = Texture(320, 180, kDxFmtX8R8G8B8);
    ShowAt(movie, 0.5);
    ASSERT_EQ(DxMovie_CopyFrame(texture), kMovieOk);
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture));
    // Marks the first four pixels again, so a second copy would show by overwriting them.
    std::memset(bits, kUntouched, 16);
    DxTex_Unlock(texture);
    EXPECT_EQ(DxMovie_CopyFrame(texture), kMovieFail);
    EXPECT_EQ(Bytes(texture)[0], kUntouched);
    // 0.5 s is frame 15, so one frame time later is frame 16 and the copy goes through again.
    ShowAt(movie, 0.5 + kFrameSeconds);
    EXPECT_EQ(DxMovie_CopyFrame(texture), kMovieOk);
    EXPECT_EQ(FrameShown(texture), 16);
}

TEST_F(DxMovieTest, TheFrameIndexIsTheFrameThePictureShows) {
    CDxDShowMovie& movie = OpenClip();
    DxTexHandle texture = Texture(320, 180, kDxFmtX8R8G8B8);
    // The times go back as well as forward, and 1.99 falls within the last frame of the clip.
    for (double seconds : {0.02, 0.4, 1.01, 1.7, 0.2, 1.99}) {
        ShowAt(movie, seconds);
        ASSERT_EQ(DxMovie_CopyFrame(texture), kMovieOk) << seconds;
        // Worked out in whole units of a ten-millionth of a second, dividing down to the frame
        // that covers the time.
        EXPECT_EQ(movie.GetFrameIndex(), int32_t(int64_t(seconds * 1e7) / kClipFrameTime)) << seconds;
        EXPECT_EQ(FrameShown(texture), movie.GetFrameIndex()) << seconds;
    }
}

TEST_F(DxMovieTest, ACutMovieEndsWhereItsDataEndsAndItsFramesStaySafe) {
    CDxDShowMovie& movie = OpenClip("Movie/cut.mkv");
    DxTexHandle texture = Texture(320, 180, kDxFmtX8R8G8B8);
    DxMovie_Play();
    int frames = 0;
    // 600 steps of a sixtieth are 10 s, far longer than the clip, so a movie that never ends fails
    // the check below instead of hanging.
    while (DxMovie_IsPlaying() && frames < 600) {
        clock.AdvanceMs(1000.0 / 60.0);
        ASSERT_TRUE(DxMovie_WaitForFrame(kWaitMs));
        // The result is not checked: the clock moves half a movie frame per step, so many copies
        // find the same frame and are refused.
        DxMovie_CopyFrame(texture);
        ++frames;
    }
    EXPECT_EQ(DxMovie_IsPlaying(), 0);
    EXPECT_EQ(movie.GetPosition(), movie.GetDuration());
    // The duration follows the data that is there: below 1.5 s, not the 2 s of the whole clip.
    EXPECT_LT(movie.GetDuration(), kClipSeconds - 0.5);
}

TEST_F(DxMovieTest, AMovieThatDoesNotOpenIsFinishedAtOnce) {
    struct Case {
        const char* path;
        int32_t result;
    };
    const Case cases[] = {
        {"Movie/noise.mkv", kMovieCannotPlay},
        {"Movie/missing.mkv", kMovieNotFound},
        {nullptr, kMovieNullPath},
    };
    DxMovie_Create();
    CDxDShowMovie& movie = *DxMovie_Get();
    DxTexHandle texture = Texture(320, 180, kDxFmtX8R8G8B8);
    for (const Case& c : cases) {
        // Calls the object directly to see the exact result code, since DxMovie_Open reports such
        // a failure as plain 0. One object takes all three failures in turn, and each must leave
        // it without a mode or a graph.
        EXPECT_EQ(movie.Open(c.path), c.result);
        EXPECT_EQ(movie.mode, kMovieModeNone);
        EXPECT_EQ(movie.state, kMovieNoGraph);
        EXPECT_EQ(DxMovie_Play(), 0);
        EXPECT_EQ(DxMovie_IsPlaying(), 0);
        EXPECT_EQ(DxMovie_CopyFrame(texture), kMovieFail);
    }
    EXPECT_EQ(DxMovie_Open("Movie/noise.mkv"), 0);
}

TEST_F(DxMovieTest, AResetReopensARunningMovieWhereItWas) {
    CDxDShowMovie& movie = OpenClip();
    DxTexHandle texture = Texture(320, 180, kDxFmtX8R8G8B8);
    DxMovie_Play();
    clock.AdvanceMs(500);
    ASSERT_TRUE(DxMovie_WaitForFrame(kWaitMs));
    ASSERT_EQ(DxMovie_CopyFrame(texture), kMovieOk);
    const int32_t frame = movie.GetFrameIndex();

    DxMovie_RestartAfterReset(-600);
    // The negative argument must not remain as a mark once the restart is done.
    EXPECT_EQ(movie.restartMark, 0);
    EXPECT_EQ(movie.lastCopiedFrame, -1);
    EXPECT_EQ(movie.state, kMovieRunning);
    // The clock stood still during the reset, so the movie resumes at the 500 ms it had reached.
    EXPECT_NEAR(movie.GetPosition(), 0.5, 1e-6);
    EXPECT_EQ(DxMovie_IsPlaying(), 1);
    // The same frame is copied again: the texture may not have survived.
    ASSERT_TRUE(DxMovie_WaitForFrame(kWaitMs));
    EXPECT_EQ(movie.GetFrameIndex(), frame);
    EXPECT_EQ(DxMovie_CopyFrame(texture), kMovieOk);
}

TEST_F(DxMovieTest, AResetLeavesAFinishedMovieFinished) {
    CDxDShowMovie& movie = OpenClip();
    DxMovie_Play();
    // Well past the 2 s of the clip, so the movie has ended before the reset.
    clock.AdvanceMs(3000);
    ASSERT_EQ(DxMovie_IsPlaying(), 0);
    DxMovie_RestartAfterReset(0);
    // Reopening must not set the movie running again, and its position stays at the end.
    EXPECT_NE(movie.state, kMovieRunning);
    EXPECT_NEAR(movie.GetPosition(), movie.GetDuration(), 1e-6);
    EXPECT_EQ(DxMovie_IsPlaying(), 0);
}

}  // namespace
