// One movie being played: its container is read and its pictures and sound
// decoded on a thread of its own, a few frames ahead of the movie's clock.
//
// The clock runs on the game's monotonic clock (platform/os/clock.h) while
// the stream runs and stands while it is stopped; it never passes the end of
// the movie. The end is the container's duration, or, when the data ends
// before that (a cut or damaged file), the end of the last frame the decoder
// could make, so such a movie still comes to its end.
//
// Pictures come out as rows of blue, green and red bytes, top row first, at
// the size the video opened with. Sound, when the stream was given an
// output, is converted to 16-bit stereo and played through the mixer in
// step with the clock.
//
// Every call is made from the thread that owns the stream; the decoder
// thread only meets it under the stream's lock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie/movie_source.h"
#include "platform/movie/movie_time.h"

class AudioDevice;

// The largest picture side a movie may have.
constexpr int32_t kMovieMaxSide = 4096;

struct MovieStreamOptions {
    // The sound output, or null for a silent movie.
    AudioDevice* audioOutput = nullptr;
};

class MovieStream {
public:
    // Opens the container, its best video stream and (with an output) the
    // sound that goes with it, and starts decoding at the beginning, stopped
    // at position 0. Null, with the reason in error, when there is no video
    // it can decode. A movie whose sound cannot be decoded plays silent.
    static std::unique_ptr<MovieStream> Open(std::unique_ptr<MovieByteSource> source,
                                             const MovieStreamOptions& options, std::string* error = nullptr);
    // Ends the decoder thread and closes the container.
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    int32_t Width() const;
    int32_t Height() const;
    // Bytes of one picture row (Width x 3).
    int32_t RowBytes() const { return Width() * 3; }
    // The average time of one frame.
    int64_t FrameTime() const;
    // The end of the movie as far as it is known; 0 while unknown.
    int64_t Duration() const;
    bool HasSound() const;

    void Run();
    // Stops the clock (and the sound) where it is.
    void Stop();
    bool IsRunning() const;
    int64_t Position() const;
    // Moves the clock, held to 0 and the end, and decodes on from there: the
    // frame shown at the new position is the one that covers it, running or
    // stopped.
    void Seek(int64_t position);

    // Copies the newest decoded picture that starts at or before the
    // position into out (Height rows of RowBytes) and answers its start
    // time; -1, with out untouched, when there is none yet.
    int64_t CopyFrame(uint8_t* out);
    // Waits at most timeoutMs of real time until the decoder holds the
    // picture for the position or can make no more. For callers that drive
    // the clock themselves and must not race the decoder; the game never
    // waits.
    bool WaitForPosition(int timeoutMs);

    // Hundredths of a decibel (-10000 silence, 0 full level).
    void SetVolume(int32_t hundredthsDb);

    struct Impl;

private:
    explicit MovieStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
