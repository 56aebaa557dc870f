// Movie playback: one movie at a time, decoded on a thread of its own
// (platform/movie) and read through the file layer, so movies are found in
// the packs like any other game file. Each frame the screen that shows the
// movie asks whether it still plays (DxMovie_IsPlaying) and copies the
// current picture into its texture (DxMovie_CopyFrame), which it then draws
// through the 2D draw list; the copy only writes the texture's memory, and
// the drawing thread uploads it when the texture is next drawn. The sound
// goes to the game's mixer at the volume set with SetVolume.
//
// The end of a movie is where its position meets its duration. A movie
// whose data is cut short or damaged ends where its decodable data ends; a
// file that is no movie does not open, and a screen treats that movie as
// finished.
//
// Calls come from the game thread and, during a device reset, from the main
// thread under the frame lock; the movie state has no lock of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/dx_texture.h"

class AudioDevice;
class MovieStream;

// Results of the calls that answer one: 0 success, negative failures.
constexpr int32_t kMovieOk = 0;
constexpr int32_t kMovieFail = int32_t(0x80004005);
constexpr int32_t kMovieNullPath = int32_t(0x80004003);
constexpr int32_t kMovieNotFound = int32_t(0x80070002);
constexpr int32_t kMovieCannotPlay = int32_t(0x80040265);

// What frames come from: grabbed pictures once a movie is open, else none.
enum MovieMode : int32_t { kMovieModeGrabber = 1, kMovieModeNone = 2 };
enum MovieState : int32_t {
    kMovieNoGraph = 0,
    kMovieBuilding = 1,  // from Open until the movie first runs
    kMovieRunning = 2,
    kMovieStopped = 3,
    kMoviePaused = 4,
};

class CDxDShowMovie {
public:
    CDxDShowMovie();
    // Closes the movie.
    virtual ~CDxDShowMovie();
    CDxDShowMovie(const CDxDShowMovie&) = delete;
    CDxDShowMovie& operator=(const CDxDShowMovie&) = delete;

    // Opens a game file (closing any movie first): kMovieOk, kMovieNullPath,
    // kMovieNotFound, or kMovieCannotPlay when it holds no video that can be
    // decoded. After a failure the object is closed.
    int32_t Open(const char* path);
    // Stops the clock where it is; 1.
    int Stop();
    // Moves to a time in seconds; with settle, a stopped movie shows the
    // picture there. 1, or 0 without a movie.
    int Seek(double seconds, int settle);
    // Seconds; 0 without a movie.
    double GetPosition() const;
    double GetDuration() const;
    // The position in frames of the video's average frame time.
    int32_t GetFrameIndex() const;
    // Hundredths of a decibel, -10000 (silence) to 0 (full level); 1, or 0
    // without a movie.
    int SetVolume(int32_t hundredthsDb);
    // Stops and releases the movie; mode none, state none. 0.
    int Close();

    int32_t mode = kMovieModeNone;
    int32_t state = kMovieNoGraph;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    // kDxFmtR8G8B8 while a movie is open: rows of blue, green, red bytes,
    // top row first.
    int32_t frameFormat = 0;
    int32_t rowStride = 0;
    std::vector<uint8_t> frameBuffer;
    // Frame index of the last copy; -1 makes the next copy happen.
    int32_t lastCopiedFrame = -1;
    // Set when a device reset asks for the movie to be reopened.
    int32_t restartMark = 0;
    std::string path;
    std::unique_ptr<MovieStream> stream;
};

// Where movie sound goes: a function answering the game's sound output, or
// null (or a null answer) for silent movies. Asked at each Open.
void DxMovie_SetAudioOutput(AudioDevice* (*output)());

// Makes a new movie object the current one, replacing any; 1.
int DxMovie_Create();
// Stops and deletes the current movie; the playing flag is cleared. 1.
int DxMovie_Destroy();
CDxDShowMovie* DxMovie_Get();
// Opens a movie in the current object: 1 on success and when there is no
// object (nothing is done), 0 when the movie does not open.
int DxMovie_Open(const char* path);
// Runs the movie (from the start when it stands within a second of its
// end); 1 when it runs, 0 without a movie.
int DxMovie_Run();
// DxMovie_Run, and the playing flag is set.
int DxMovie_Play();
// Advances the playing flag: it clears once the movie stops or its position
// meets its duration, and stays clear until DxMovie_Play. Answers it.
int DxMovie_IsPlaying();
// The playing flag as it stands (the frame step sleeps longer while it is
// set).
int32_t DxMovie_GetPlayingFlag();
// Copies the current picture into the texture, kept at the top left:
// expanded with an alpha of 255 into an A8R8G8B8 or X8R8G8B8 texture, as it
// is into an R8G8B8 one. kMovieFail when nothing is new (the same frame
// index as the last copy, or no decoded picture yet), there is no movie or
// texture, or the texture has another format; the texture is then left as
// it was.
int32_t DxMovie_CopyFrame(DxTexHandle texture);
// For a caller that drives the clock itself (tests, tools): waits at most
// timeoutMs until the decoder has the picture for the position. The game
// never waits.
bool DxMovie_WaitForFrame(int timeoutMs);
// After a device reset: marks the current movie and reopens it at its
// position, running at the volume given in hundredths of a decibel; the
// next copy happens whatever the frame. A movie that does not reopen stays
// closed (and so is finished).
void DxMovie_RestartAfterReset(int32_t volumeDb);
