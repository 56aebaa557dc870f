#include "platform/movie/movie_stream.h"

#include <gtest/gtest.h>

#include "platform/movie/movie_clip_fixture.h"
#include "support/fake_clock.h"

namespace {

// Real time the decoder may take for one wait; it needs a few milliseconds.
constexpr int kWaitMs = 10000;

std::unique_ptr<MovieStream> OpenClip(std::vector<uint8_t> bytes, std::string* error = nullptr) {
    return MovieStream::Open(std::make_unique<MemoryMovieSource>(std::move(bytes)), {}, error);
}

// The frame number in the picture the stream shows now; -1 for none.
int32_t FrameShown(MovieStream& stream) {
    EXPECT_TRUE(stream.WaitForPosition(kWaitMs));
    std::vector<uint8_t> pixels(size_t(stream.RowBytes()) * size_t(stream.Height()));
    if (stream.CopyFrame(pixels.data()) < 0) return -1;
    return MovieClip_FrameShown(pixels, stream.Width());
}

TEST(MovieStream, OpensStoppedAtTheStartWithTheClipsSizeRateAndLength) {
    FakeClock clock;
    std::unique_ptr<MovieStream> stream = OpenClip(MovieClip_Make());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Width(), 320);
    EXPECT_EQ(stream->Height(), 180);
    EXPECT_EQ(stream->FrameTime(), kClipFrameTime);
    EXPECT_NEAR(double(stream->Duration()), double(kClipDuration), double(kClipFrameTime));
    EXPECT_FALSE(stream->HasSound());  // no output was given
    EXPECT_FALSE(stream->IsRunning());
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(FrameShown(*stream), 0);
}

TEST(MovieStream, EachPositionShowsTheFrameThatCoversIt) {
    FakeClock clock;
    std::unique_ptr<MovieStream> stream = OpenClip(MovieClip_Make());
    ASSERT_TRUE(stream);
    struct Case {
        int64_t position;
        int32_t frame;
    };
    // In seek order: forward across key frames, to the last frame, then
    // back. The container keeps times in milliseconds, so positions stay
    // clear of the frame edges.
    const auto mid = [](int32_t frame) { return kClipFrameTime * frame + kClipFrameTime / 2; };
    const Case cases[] = {{mid(0), 0}, {mid(1), 1}, {mid(29), 29}, {mid(59), 59}, {mid(3), 3}, {0, 0}};
    for (const Case& c : cases) {
        stream->Seek(c.position);
        EXPECT_EQ(stream->Position(), c.position);
        EXPECT_EQ(FrameShown(*stream), c.frame) << "at " << c.position;
    }
}

TEST(MovieStream, TheClockRunsOnlyWhileRunningAndHoldsAtTheEnd) {
    FakeClock clock;
    std::unique_ptr<MovieStream> stream = OpenClip(MovieClip_Make());
    ASSERT_TRUE(stream);
    stream->Run();
    // The clip's pictures start 10 ms in (behind its sound's head), so
    // frame 30 is on from 1.01 s.
    clock.AdvanceMs(1020);
    EXPECT_EQ(stream->Position(), kMovieUnitsPerSecond / 50 * 51);
    EXPECT_EQ(FrameShown(*stream), 30);
    stream->Stop();
    clock.AdvanceMs(500);
    EXPECT_EQ(stream->Position(), kMovieUnitsPerSecond / 50 * 51);
    stream->Run();
    clock.AdvanceMs(5000);
    EXPECT_EQ(stream->Position(), stream->Duration());
    EXPECT_EQ(FrameShown(*stream), 59);
}

TEST(MovieStream, CutOrDamagedDataStillComesToAnEnd) {
    const std::vector<uint8_t> whole = MovieClip_Make();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool endsEarly;
    };
    const Case cases[] = {
        {"cut at 60%", MovieClip_Cut(whole, 0.6), true},
        {"cut at 20%", MovieClip_Cut(whole, 0.2), true},
        {"scribbled in the middle", MovieClip_Scribble(whole, 0.4, 0.6), false},
        {"scribbled after the head", MovieClip_Scribble(whole, 0.05, 0.95), false},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        std::unique_ptr<MovieStream> stream = OpenClip(c.bytes);
        ASSERT_TRUE(stream) << c.what;
        stream->Run();
        // Frame by frame past the whole clip's length: every wait returns
        // and every copy is safe.
        for (int frame = 0; frame < 180; ++frame) {
            clock.AdvanceMs(1000.0 / 60.0);
            ASSERT_TRUE(stream->WaitForPosition(kWaitMs)) << c.what << " at frame " << frame;
            std::vector<uint8_t> pixels(size_t(stream->RowBytes()) * size_t(stream->Height()));
            stream->CopyFrame(pixels.data());
        }
        EXPECT_EQ(stream->Position(), stream->Duration()) << c.what;
        EXPECT_LE(stream->Duration(), kClipDuration + kClipFrameTime) << c.what;
        if (c.endsEarly) {
            EXPECT_LT(stream->Duration(), kClipDuration - kClipFrameTime) << c.what;
        }
    }
}

TEST(MovieStream, BytesThatAreNoPlayableMovieDoNotOpen) {
    const std::vector<uint8_t> whole = MovieClip_Make();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"one byte", {0x1A}},
        {"noise", MovieClip_Scribble(std::vector<uint8_t>(4096), 0.0, 1.0)},
        {"only the first bytes of the head", MovieClip_Cut(whole, 64.0 / double(whole.size()))},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OpenClip(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
