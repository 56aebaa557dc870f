/*
 * Plays one movie at a time by handing a game file to a decoding stream and copying its pictures
 * into a texture. DxMovie_Create must come first; opening then builds the stream and sizes the
 * picture buffer from it, and running starts the clock. A picture travels from the stream into
 * frameBuffer and from there into the locked texture. The playing flag is kept outside the movie
 * object, and DxMovie_IsPlaying brings it into line with the object's state and position.
 */
#include "gfx/dx_movie.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "files/dx_file.h"
#include "platform/movie/movie_stream.h"

namespace {

// A game file (pack entry or disk file) as the decoder's byte source.
class GameFileSource final : public MovieByteSource {
public:
    bool Open(const char* path) { return file_.Open(path) == 1; }
    // Answers the count the file reports as transferred, 0 when nothing is asked for, and -1 when
    // the file's read fails.
    int32_t Read(uint8_t* buffer, int32_t size) override {
        if (size <= 0) return 0;
        if (!file_.Read(buffer, uint32_t(size), uint32_t(size))) return -1;
        return int32_t(file_.GetTransferred());
    }
    bool SeekTo(int64_t position) override {
        // A position equal to the size is accepted, so the decoder can seek to the very end.
        if (position < 0 || position > Size()) return false;
        return file_.Seek(position, DxFileSeek_Begin) == uint64_t(position);
    }
    int64_t Size() override { return file_.GetSize(); }

private:
    CDxFile file_;
};

std::unique_ptr<CDxDShowMovie> g_movie;
// Lives apart from the movie object, so DxMovie_Play can set it even when there is no movie to
// run.
int32_t g_playing = 0;
AudioDevice* (*g_audioOutput)() = nullptr;

double Seconds(int64_t units) { return double(units) / double(kMovieUnitsPerSecond); }

// Expands rows of blue, green, red into blue, green, red, 255.
void ExpandRows(const CDxDShowMovie& movie, uint8_t* bits, int32_t pitch, int32_t rows, int32_t columns) {
    for (int32_t y = 0; y < rows; ++y) {
        // Source and destination rows have different lengths in bytes, so each side steps by its
        // own stride. Widening before the multiplication keeps large offsets from overflowing 32
        // bits.
        const uint8_t* from = movie.frameBuffer.data() + size_t(y) * size_t(movie.rowStride);
        uint8_t* to = bits + size_t(y) * size_t(pitch);
        for (int32_t x = 0; x < columns; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
}

int32_t CopyIntoTexture(const CDxDShowMovie& movie, DxTexHandle texture) {
    const int32_t format = DxTex_GetFormat(texture);
    // Only 24-bit pictures going into a 32-bit texture are expanded; any other pairing needs equal
    // formats. This is settled before the lock, so a refused texture is never locked.
    const bool expand = (format == kDxFmtA8R8G8B8 || format == kDxFmtX8R8G8B8) && movie.frameFormat == kDxFmtR8G8B8;
    if (!expand && format != movie.frameFormat) return kMovieFail;
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture));
    if (!bits) return kMovieFail;
    const int32_t pitch = DxTex_GetPitch(texture);
    // Copies only the area both share: a 640x480 movie in a 512x512 texture fills 480 rows of 512
    // pixels and leaves the rows below untouched.
    const int32_t rows = std::min(movie.frameHeight, DxTex_GetSurfaceHeight(texture));
    const int32_t columns = std::min(movie.frameWidth, DxTex_GetSurfaceWidth(texture));
    if (expand) {
        ExpandRows(movie, bits, pitch, rows, columns);
    } else {
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(bits + size_t(y) * size_t(pitch),
                        movie.frameBuffer.data() + size_t(y) * size_t(movie.rowStride), size_t(columns) * 3);
    }
    DxTex_Unlock(texture);
    return kMovieOk;
}

}  // namespace

CDxDShowMovie::CDxDShowMovie() { path.reserve(256); }

CDxDShowMovie::~CDxDShowMovie() { Close(); }

int32_t CDxDShowMovie::Open(const char* newPath) {
    if (!newPath) return kMovieNullPath;
    // The old movie is closed before the new file is looked for, so a path that is not found
    // leaves no movie open.
    if (state != kMovieNoGraph) Close();
    auto source = std::make_unique<GameFileSource>();
    if (!source->Open(newPath)) return kMovieNotFound;
    state = kMovieBuilding;
    MovieStreamOptions options;
    options.audioOutput = g_audioOutput ? g_audioOutput() : nullptr;
    std::string error;
    stream = MovieStream::Open(std::move(source), options, &error);
    if (!stream) {
        std::fprintf(stderr, "talvorin: movie %s cannot be played: %s\n", newPath, error.c_str());
        // Takes the state back from building to none.
        Close();
        return kMovieCannotPlay;
    }
    frameWidth = stream->Width();
    frameHeight = stream->Height();
    frameFormat = kDxFmtR8G8B8;
    rowStride = stream->RowBytes();
    frameBuffer.assign(size_t(rowStride) * size_t(frameHeight), 0);
    mode = kMovieModeGrabber;
    // Stored only once the movie is open. Close leaves it in place, and DxMovie_RestartAfterReset
    // reopens from it.
    path = newPath;
    return kMovieOk;
}

int CDxDShowMovie::Stop() {
    if (stream) stream->Stop();
    state = kMovieStopped;
    return 1;
}

int CDxDShowMovie::Seek(double seconds, int settle) {
    if (!stream) return 0;
    // The stream shows the picture at the new position whether it runs or
    // not, so settling a stopped movie only records the state.
    const bool wasStopped = !stream->IsRunning();
    stream->Seek(int64_t(seconds * double(kMovieUnitsPerSecond)));
    // Without settle, as in the rewind in DxMovie_Run, the state is left for the caller to set.
    if (wasStopped && settle) state = kMovieStopped;
    return 1;
}

double CDxDShowMovie::GetPosition() const { return stream ? Seconds(stream->Position()) : 0.0; }

double CDxDShowMovie::GetDuration() const { return stream ? Seconds(stream->Duration()) : 0.0; }

int32_t CDxDShowMovie::GetFrameIndex() const {
    if (!stream) return 0;
    // Whole frames elapsed, rounded down: position 1000000 with a frame time of 400000 gives 2.
    // The limit is applied before narrowing to 32 bits.
    return int32_t(std::min<int64_t>(stream->Position() / stream->FrameTime(), INT32_MAX));
}

int CDxDShowMovie::SetVolume(int32_t hundredthsDb) {
    if (!stream) return 0;
    stream->SetVolume(hundredthsDb);
    return 1;
}

int CDxDShowMovie::Close() {
    // Stop sets the state to stopped, so the final state has to be written after it.
    Stop();
    stream.reset();
    frameBuffer.clear();
    frameWidth = frameHeight = frameFormat = rowStride = 0;
    mode = kMovieModeNone;
    state = kMovieNoGraph;
    // Index 0 of the next movie must not match a frame copied from this one.
    lastCopiedFrame = -1;
    return 0;
}

void DxMovie_SetAudioOutput(AudioDevice* (*output)()) { g_audioOutput = output; }

int DxMovie_Create() {
    g_movie = std::make_unique<CDxDShowMovie>();
    return 1;
}

int DxMovie_Destroy() {
    if (g_movie) g_movie->Stop();
    g_movie.reset();
    g_playing = 0;
    return 1;
}

CDxDShowMovie* DxMovie_Get() { return g_movie.get(); }

int DxMovie_Open(const char* path) {
    if (!g_movie) return 1;
    return g_movie->Open(path) == kMovieOk ? 1 : 0;
}

int DxMovie_Run() {
    CDxDShowMovie* movie = g_movie.get();
    if (!movie || !movie->stream) return 0;
    // Ten seconds of movie standing at 9.4 start over. A movie shorter than a second starts over
    // at each run, wherever it stands.
    if (std::fabs(movie->GetPosition() - movie->GetDuration()) < 1.0) movie->Seek(0.0, 0);
    movie->stream->Run();
    movie->state = kMovieRunning;
    return 1;
}

int DxMovie_Play() {
    const int result = g_movie ? DxMovie_Run() : 0;
    // Set even when nothing could be run; the next DxMovie_IsPlaying then clears it, because the
    // state is not running.
    g_playing = 1;
    return result;
}

int DxMovie_IsPlaying() {
    CDxDShowMovie* movie = g_movie.get();
    if (!movie) {
        g_playing = 0;
        return 0;
    }
    if (!g_playing) return 0;
    // Exact comparison works because both times go through Seconds, which turns equal unit counts
    // into equal doubles.
    if (movie->state == kMovieRunning || movie->state == kMoviePaused)
        g_playing = movie->GetPosition() != movie->GetDuration() ? 1 : 0;
    if (movie->state != kMovieRunning) g_playing = 0;
    return g_playing;
}

int32_t DxMovie_GetPlayingFlag() { return g_playing; }

int32_t DxMovie_CopyFrame(DxTexHandle texture) {
    CDxDShowMovie* movie = g_movie.get();
    if (!movie || movie->mode != kMovieModeGrabber || !texture || !movie->frameFormat || !movie->stream)
        return kMovieFail;
    const int32_t frame = movie->GetFrameIndex();
    if (frame == movie->lastCopiedFrame) return kMovieFail;
    // Recorded before the stream is asked, so an attempt that fails is not repeated until the
    // frame index changes.
    movie->lastCopiedFrame = frame;
    if (movie->stream->CopyFrame(movie->frameBuffer.data()) < 0) return kMovieFail;
    return CopyIntoTexture(*movie, texture);
}

bool DxMovie_WaitForFrame(int timeoutMs) {
    return g_movie && g_movie->stream && g_movie->stream->WaitForPosition(timeoutMs);
}

void DxMovie_RestartAfterReset(int32_t volumeDb) {
    CDxDShowMovie* movie = g_movie.get();
    if (!movie) return;
    movie->restartMark = 1;
    if (!movie->path.empty()) {
        // Read before Open, which closes the old stream and loses its position.
        const float position = float(movie->GetPosition());
        // Only a movie still running starts again: one that had reached its
        // end or was stopped stays silent where it was.
        const bool wasRunning = movie->state == kMovieRunning && movie->GetPosition() < movie->GetDuration();
        // A copy, because Open assigns the path member while still holding the pointer it was
        // given.
        const std::string path = movie->path;
        if (movie->Open(path.c_str()) == kMovieOk) {
            movie->Seek(position, 1);
            if (wasRunning) DxMovie_Run();
            // Volume belongs to the stream, so the newly opened one has to be told again.
            movie->SetVolume(volumeDb);
        }
    }
    movie->restartMark = 0;
    movie->lastCopiedFrame = -1;
}
