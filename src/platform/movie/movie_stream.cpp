#include "platform/movie/movie_stream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/movie/movie_audio_ring.h"
#include "platform/movie/movie_codecs.h"
#include "platform/os/clock.h"

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
// Pictures decoded ahead of the clock.
constexpr size_t kFramesAhead = 4;
// Sound decoded ahead of the clock.
constexpr int64_t kSoundAhead = kMovieUnitsPerSecond * 2;
// How often the decoder thread tops up the sound ring while it has no
// picture work.
constexpr auto kSoundPumpPeriod = std::chrono::milliseconds(5);
// A time stamp further than this from the one before it is taken as damage,
// and the frame is timed after its predecessor instead.
constexpr int64_t kMaxTimestampJump = kMovieUnitsPerSecond * 10;
// A demuxer that keeps asking to be called again this often is given up.
constexpr int kMaxRetries = 1000;
// Decoder threads per video: movies are small beside the game's own work.
constexpr int kDecoderThreads = 2;

// A time stamp far outside any movie's length (damage, or no stamp at all).
constexpr int64_t kNoTime = INT64_MIN;
constexpr int64_t kTimeLimit = INT64_MAX / 4;

// A stream's time stamp in movie time, or kNoTime.
int64_t ToUnits(const MovieCodecs& av, int64_t timestamp, AVRational timeBase, int64_t startTime) {
    if (timestamp == AV_NOPTS_VALUE || timeBase.num <= 0 || timeBase.den <= 0) return kNoTime;
    const int64_t time = av.av_rescale_q(timestamp, timeBase, AVRational{1, int(kMovieUnitsPerSecond)});
    return time > -kTimeLimit && time < kTimeLimit ? time - startTime : kNoTime;
}

// The frame time from the stream's rate, held to 1 to 240 frames a second.
int64_t FrameTimeOf(const MovieCodecs& av, AVFormatContext* format, AVStream* stream) {
    const AVRational rate = av.av_guess_frame_rate(format, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) return kMovieDefaultFrameTime;
    const int64_t time = av.av_rescale(kMovieUnitsPerSecond, rate.den, rate.num);
    return std::clamp<int64_t>(time, kMovieUnitsPerSecond / 240, kMovieUnitsPerSecond);
}

struct DecodedFrame {
    int64_t start = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace

struct MovieStream::Impl {
    // Holds the codec functions from MovieCodecs_Acquire until destroyed.
    explicit Impl(const MovieCodecs& codecs) : av(codecs) {}
    ~Impl();
    bool Open(const MovieStreamOptions& options, std::string* error);
    bool OpenVideo(std::string* error);
    void OpenSound(AudioDevice& device);

    // Under the lock.
    int64_t EndLocked() const;
    int64_t PositionLocked() const;
    void DropPassedFramesLocked(int64_t position);
    bool WantsDecodingLocked() const;

    // The decoder thread.
    void ThreadMain();
    void DecodeStep();
    void SeekDecoder(int64_t target);
    void Drain();
    void ReceiveVideo();
    void ReceiveSound();
    void DeliverPicture(const AVFrame& picture);
    void DeliverSound(const AVFrame& sound);
    bool ConfigureResampler(const AVFrame& sound);
    int64_t TimeOfVideoFrame(const AVFrame& picture);
    // Under the lock: the data ran out at end (the decoder's pass is over).
    void MarkEndedLocked(int64_t end);

    const MovieCodecs& av;
    std::unique_ptr<MovieByteSource> source;
    int64_t sourcePosition = 0;

    // Fixed once opened.
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    int videoIndex = -1;
    int soundIndex = -1;
    AVRational videoTimeBase{1, 1};
    AVRational soundTimeBase{1, 1};
    int64_t startTime = 0;
    int32_t width = 0;
    int32_t height = 0;
    int64_t frameTime = kMovieDefaultFrameTime;
    int64_t containerDuration = 0;  // 0 unknown

    // The decoder thread's own.
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    int resamplerFormat = -1;
    int resamplerRate = 0;
    AVChannelLayout resamplerLayout{};
    std::vector<int16_t> converted;
    int64_t lastPictureTime = -1;
    int64_t nextSoundTime = 0;
    int64_t skipBefore = 0;
    int retries = 0;
    // The seek the decoder last carried out; what it decodes is thrown away
    // once a newer seek has been asked for.
    uint64_t decoderGeneration = 0;

    // Shared, under mutex.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    std::atomic<bool> interrupt{false};
    bool quit = false;
    uint64_t generation = 0;  // moves on with every seek
    int64_t seekTarget = -1;
    bool ended = false;
    int64_t decodedEnd = 0;  // end of the newest picture or sound since the seek
    int64_t newestStart = -1;  // start of the newest picture queued since the seek
    int64_t learnedEnd = -1;  // where the data ran out, once the decoder got there
    bool running = false;
    int64_t clockBase = 0;
    int64_t runStartNs = 0;
    std::deque<DecodedFrame> frames;
    std::vector<std::vector<uint8_t>> spare;
    std::unique_ptr<MovieAudioRing> ring;
};

namespace {

int IoRead(void* opaque, uint8_t* buffer, int size) {
    auto* impl = static_cast<MovieStream::Impl*>(opaque);
    const int32_t n = impl->source->Read(buffer, size);
    if (n < 0) return AVERROR(EIO);
    if (n == 0) return AVERROR_EOF;
    impl->sourcePosition += n;
    return n;
}

int64_t IoSeek(void* opaque, int64_t offset, int whence) {
    auto* impl = static_cast<MovieStream::Impl*>(opaque);
    const int64_t size = impl->source->Size();
    if (whence & AVSEEK_SIZE) return size;
    int64_t target;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = impl->sourcePosition + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return AVERROR(EINVAL);
    }
    if (target < 0 || target > size || !impl->source->SeekTo(target)) return AVERROR(EINVAL);
    impl->sourcePosition = target;
    return target;
}

int Interrupted(void* opaque) { return static_cast<MovieStream::Impl*>(opaque)->interrupt.load() ? 1 : 0; }

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

}  // namespace

MovieStream::Impl::~Impl() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
        interrupt = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    ring.reset();
    av.sws_freeContext(scaler);
    av.swr_free(&resampler);
    av.av_channel_layout_uninit(&resamplerLayout);
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&video);
    av.avcodec_free_context(&sound);
    av.avformat_close_input(&format);
    if (io) av.av_freep(&io->buffer);
    av.avio_context_free(&io);
    MovieCodecs_Release();
}

bool MovieStream::Impl::Open(const MovieStreamOptions& options, std::string* error) {
    auto* buffer = static_cast<uint8_t*>(av.av_malloc(kIoBufferBytes));
    if (buffer) io = av.avio_alloc_context(buffer, kIoBufferBytes, 0, this, IoRead, nullptr, IoSeek);
    if (!io) {
        av.av_free(buffer);
        SetError(error, "out of memory");
        return false;
    }
    format = av.avformat_alloc_context();
    if (!format) {
        SetError(error, "out of memory");
        return false;
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback = AVIOInterruptCB{Interrupted, this};
    if (av.avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) {
        // The context was freed with the failure.
        SetError(error, "not a movie container");
        return false;
    }
    if (av.avformat_find_stream_info(format, nullptr) < 0) {
        SetError(error, "the container's streams cannot be read");
        return false;
    }
    if (!OpenVideo(error)) return false;
    if (options.audioOutput) OpenSound(*options.audioOutput);

    if (format->start_time != AV_NOPTS_VALUE && format->start_time > 0 && format->start_time < INT64_MAX / 10)
        startTime = format->start_time * 10;
    if (format->duration > 0 && format->duration < INT64_MAX / 10) containerDuration = format->duration * 10;
    packet = av.av_packet_alloc();
    frame = av.av_frame_alloc();
    if (!packet || !frame) {
        SetError(error, "out of memory");
        return false;
    }
    thread = std::thread([this] { ThreadMain(); });
    return true;
}

bool MovieStream::Impl::OpenVideo(std::string* error) {
    const AVCodec* codec = nullptr;
    videoIndex = av.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (videoIndex < 0 || !codec) {
        SetError(error, "no video that can be decoded");
        return false;
    }
    AVStream* stream = format->streams[videoIndex];
    video = av.avcodec_alloc_context3(codec);
    if (!video || av.avcodec_parameters_to_context(video, stream->codecpar) < 0) {
        SetError(error, "the video's parameters are unreadable");
        return false;
    }
    video->thread_count = kDecoderThreads;
    if (av.avcodec_open2(video, codec, nullptr) < 0) {
        SetError(error, "the video decoder does not start");
        return false;
    }
    if (video->width <= 0 || video->height <= 0 || video->width > kMovieMaxSide || video->height > kMovieMaxSide) {
        SetError(error, "the picture size is out of range");
        return false;
    }
    width = video->width;
    height = video->height;
    videoTimeBase = stream->time_base;
    frameTime = FrameTimeOf(av, format, stream);
    return true;
}

void MovieStream::Impl::OpenSound(AudioDevice& device) {
    const AVCodec* codec = nullptr;
    soundIndex = av.av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &codec, 0);
    if (soundIndex < 0 || !codec) return;
    sound = av.avcodec_alloc_context3(codec);
    if (!sound || av.avcodec_parameters_to_context(sound, format->streams[soundIndex]->codecpar) < 0 ||
        av.avcodec_open2(sound, codec, nullptr) < 0 || !(ring = MovieAudioRing::Create(device))) {
        av.avcodec_free_context(&sound);
        soundIndex = -1;
        return;
    }
    soundTimeBase = format->streams[soundIndex]->time_base;
}

int64_t MovieStream::Impl::EndLocked() const {
    if (learnedEnd >= 0 && containerDuration > 0) return std::min(learnedEnd, containerDuration);
    if (learnedEnd >= 0) return learnedEnd;
    return containerDuration > 0 ? containerDuration : -1;
}

int64_t MovieStream::Impl::PositionLocked() const {
    int64_t position = clockBase;
    if (running) position += (Os_MonotonicNs() - runStartNs) / 100;
    const int64_t end = EndLocked();
    if (end >= 0 && position > end) position = end;
    return std::max<int64_t>(position, 0);
}

void MovieStream::Impl::DropPassedFramesLocked(int64_t position) {
    while (frames.size() >= 2 && frames[1].start <= position) {
        spare.push_back(std::move(frames.front().pixels));
        frames.pop_front();
    }
}

bool MovieStream::Impl::WantsDecodingLocked() const {
    if (ended) return false;
    return frames.size() < kFramesAhead && (!ring || ring->BacklogTime() < kSoundAhead);
}

void MovieStream::Impl::ThreadMain() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!quit) {
        DropPassedFramesLocked(PositionLocked());
        if (ring) ring->Pump(PositionLocked());
        if (seekTarget >= 0) {
            const int64_t target = seekTarget;
            seekTarget = -1;
            decoderGeneration = generation;
            lock.unlock();
            SeekDecoder(target);
            lock.lock();
        } else if (WantsDecodingLocked()) {
            lock.unlock();
            DecodeStep();
            lock.lock();
        } else if (ring) {
            wake.wait_for(lock, kSoundPumpPeriod);
        } else {
            // Without sound nothing needs doing until the clock is read, a
            // seek comes or the stream closes; the wait still ends now and
            // then so frames the clock passed make room.
            wake.wait_for(lock, std::chrono::milliseconds(20));
        }
    }
}

void MovieStream::Impl::DecodeStep() {
    const int result = av.av_read_frame(format, packet);
    if (result == AVERROR(EAGAIN) && ++retries < kMaxRetries) return;
    retries = 0;
    if (result < 0) {
        Drain();
        std::lock_guard<std::mutex> lock(mutex);
        // A pass that found nothing after its seek target ends there.
        if (generation == decoderGeneration) MarkEndedLocked(decodedEnd > 0 ? decodedEnd : skipBefore);
        return;
    }
    if (packet->stream_index == videoIndex) {
        if (av.avcodec_send_packet(video, packet) >= 0) ReceiveVideo();
    } else if (sound && packet->stream_index == soundIndex) {
        if (av.avcodec_send_packet(sound, packet) >= 0) ReceiveSound();
    }
    av.av_packet_unref(packet);
}

void MovieStream::Impl::Drain() {
    if (av.avcodec_send_packet(video, nullptr) >= 0) ReceiveVideo();
    if (sound && av.avcodec_send_packet(sound, nullptr) >= 0) ReceiveSound();
}

void MovieStream::Impl::MarkEndedLocked(int64_t end) {
    ended = true;
    learnedEnd = end;
    wake.notify_all();
}

void MovieStream::Impl::ReceiveVideo() {
    while (av.avcodec_receive_frame(video, frame) >= 0) {
        DeliverPicture(*frame);
        av.av_frame_unref(frame);
    }
}

void MovieStream::Impl::ReceiveSound() {
    while (av.avcodec_receive_frame(sound, frame) >= 0) {
        DeliverSound(*frame);
        av.av_frame_unref(frame);
    }
}

// Pictures come in display order: one whose stamp goes back, or leaps far
// ahead, is damaged and follows its predecessor instead. The first after a
// seek may lie anywhere before the target (its key frame can be far back);
// when it lies after it (a video that starts late), it is shown from the
// target on, so there is a picture from the first moment.
int64_t MovieStream::Impl::TimeOfVideoFrame(const AVFrame& picture) {
    int64_t time = ToUnits(av, picture.best_effort_timestamp, videoTimeBase, startTime);
    if (lastPictureTime < 0) {
        if (time < 0 || time > skipBefore) time = skipBefore;
    } else if (time < lastPictureTime || time > lastPictureTime + kMaxTimestampJump) {
        time = lastPictureTime + frameTime;
    }
    lastPictureTime = time;
    return time;
}

void MovieStream::Impl::DeliverPicture(const AVFrame& picture) {
    const int64_t start = TimeOfVideoFrame(picture);
    const int64_t end = start + frameTime;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kMovieMaxSide ||
        picture.height > kMovieMaxSide || picture.format < 0) {
        return;
    }
    std::vector<uint8_t> pixels;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (generation != decoderGeneration) return;
        // Pictures before a seek's target still tell where the data ends.
        decodedEnd = std::max(decodedEnd, end);
        if (end <= skipBefore) return;
        if (!spare.empty()) {
            pixels = std::move(spare.back());
            spare.pop_back();
        }
    }
    scaler = av.sws_getCachedContext(scaler, picture.width, picture.height, AVPixelFormat(picture.format), width,
                                  height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return;
    pixels.resize(size_t(width) * size_t(height) * 3);
    uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {width * 3, 0, 0, 0};
    if (av.sws_scale(scaler, picture.data, picture.linesize, 0, picture.height, planes, strides) <= 0) return;

    std::lock_guard<std::mutex> lock(mutex);
    if (generation != decoderGeneration) return;
    frames.push_back(DecodedFrame{start, std::move(pixels)});
    newestStart = std::max(newestStart, start);
    wake.notify_all();
}

bool MovieStream::Impl::ConfigureResampler(const AVFrame& in) {
    if (resampler && in.format == resamplerFormat && in.sample_rate == resamplerRate &&
        av.av_channel_layout_compare(&in.ch_layout, &resamplerLayout) == 0) {
        return true;
    }
    av.swr_free(&resampler);
    av.av_channel_layout_uninit(&resamplerLayout);
    if (in.sample_rate <= 0 || in.ch_layout.nb_channels <= 0 || in.format < 0) return false;
    AVChannelLayout inLayout{};
    if (in.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av.av_channel_layout_default(&inLayout, in.ch_layout.nb_channels);
    else if (av.av_channel_layout_copy(&inLayout, &in.ch_layout) < 0)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int made = av.swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, int(MovieAudioRing::kRate),
                                         &inLayout, AVSampleFormat(in.format), in.sample_rate, 0, nullptr);
    av.av_channel_layout_uninit(&inLayout);
    if (made < 0 || av.swr_init(resampler) < 0 || av.av_channel_layout_copy(&resamplerLayout, &in.ch_layout) < 0) {
        av.swr_free(&resampler);
        return false;
    }
    resamplerFormat = in.format;
    resamplerRate = in.sample_rate;
    return true;
}

void MovieStream::Impl::DeliverSound(const AVFrame& in) {
    if (in.nb_samples <= 0 || !ConfigureResampler(in)) return;
    // Sound may step back (the ring drops what comes late) but not leap.
    int64_t time = ToUnits(av, in.best_effort_timestamp, soundTimeBase, startTime);
    if (time < 0 || time > nextSoundTime + kMaxTimestampJump) time = nextSoundTime;
    const int room = av.swr_get_out_samples(resampler, in.nb_samples);
    if (room <= 0) return;
    converted.resize(size_t(room) * MovieAudioRing::kChannels);
    uint8_t* out = reinterpret_cast<uint8_t*>(converted.data());
    const int made = av.swr_convert(resampler, &out, room, const_cast<const uint8_t**>(in.extended_data), in.nb_samples);
    if (made <= 0) return;
    const int64_t length = int64_t(made) * kMovieUnitsPerSecond / MovieAudioRing::kRate;
    nextSoundTime = time + length;

    std::lock_guard<std::mutex> lock(mutex);
    if (generation != decoderGeneration) return;
    decodedEnd = std::max(decodedEnd, time + length);
    ring->Queue(time, converted.data(), uint32_t(made));
}

void MovieStream::Impl::SeekDecoder(int64_t target) {
    const int64_t stamp = av.av_rescale(target + startTime, AV_TIME_BASE, kMovieUnitsPerSecond);
    const bool moved = av.av_seek_frame(format, -1, stamp, AVSEEK_FLAG_BACKWARD) >= 0;
    av.avcodec_flush_buffers(video);
    if (sound) av.avcodec_flush_buffers(sound);
    av.swr_free(&resampler);
    skipBefore = target;
    lastPictureTime = -1;
    nextSoundTime = target;
    retries = 0;
    // A container that cannot seek has nothing more to give from here.
    std::lock_guard<std::mutex> lock(mutex);
    if (!moved && generation == decoderGeneration) MarkEndedLocked(learnedEnd >= 0 ? learnedEnd : target);
}

MovieStream::MovieStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MovieStream::~MovieStream() = default;

std::unique_ptr<MovieStream> MovieStream::Open(std::unique_ptr<MovieByteSource> source,
                                               const MovieStreamOptions& options, std::string* error) {
    if (!source) {
        SetError(error, "no source");
        return nullptr;
    }
    std::string why;
    const MovieCodecs* codecs = MovieCodecs_Acquire(&why);
    if (!codecs) {
        SetError(error, why.c_str());
        return nullptr;
    }
    // Damaged movies would fill the log with the decoders' complaints; the
    // caller is told why a movie does not open, and damage met while
    // playing ends the movie where the damage starts. (Set at each open:
    // the libraries may have been loaded anew.)
    codecs->av_log_set_level(AV_LOG_QUIET);
    auto impl = std::make_unique<Impl>(*codecs);
    impl->source = std::move(source);
    if (!impl->Open(options, error)) return nullptr;
    return std::unique_ptr<MovieStream>(new MovieStream(std::move(impl)));
}

int32_t MovieStream::Width() const { return impl_->width; }
int32_t MovieStream::Height() const { return impl_->height; }
int64_t MovieStream::FrameTime() const { return impl_->frameTime; }
bool MovieStream::HasSound() const { return impl_->ring != nullptr; }

int64_t MovieStream::Duration() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return std::max<int64_t>(impl_->EndLocked(), 0);
}

void MovieStream::Run() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->running) return;
    impl_->running = true;
    impl_->runStartNs = Os_MonotonicNs();
    if (impl_->ring) impl_->ring->Play();
    impl_->wake.notify_all();
}

void MovieStream::Stop() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->clockBase = impl_->PositionLocked();
    impl_->running = false;
    if (impl_->ring) impl_->ring->Pause();
}

bool MovieStream::IsRunning() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->running;
}

int64_t MovieStream::Position() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->PositionLocked();
}

void MovieStream::Seek(int64_t position) {
    Impl& s = *impl_;
    std::lock_guard<std::mutex> lock(s.mutex);
    const int64_t end = s.EndLocked();
    s.clockBase = std::max<int64_t>(0, end >= 0 ? std::min(position, end) : position);
    s.runStartNs = Os_MonotonicNs();
    s.seekTarget = s.clockBase;
    ++s.generation;
    s.ended = false;
    s.decodedEnd = 0;
    s.newestStart = -1;
    for (DecodedFrame& frame : s.frames) s.spare.push_back(std::move(frame.pixels));
    s.frames.clear();
    if (s.ring) s.ring->Reset();
    s.wake.notify_all();
}

int64_t MovieStream::CopyFrame(uint8_t* out) {
    Impl& s = *impl_;
    std::lock_guard<std::mutex> lock(s.mutex);
    const int64_t position = s.PositionLocked();
    s.DropPassedFramesLocked(position);
    s.wake.notify_all();
    if (s.frames.empty() || s.frames.front().start > position) return -1;
    std::copy(s.frames.front().pixels.begin(), s.frames.front().pixels.end(), out);
    return s.frames.front().start;
}

bool MovieStream::WaitForPosition(int timeoutMs) {
    Impl& s = *impl_;
    std::unique_lock<std::mutex> lock(s.mutex);
    // The decoder may be idle with frames the clock has passed.
    s.wake.notify_all();
    return s.wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&s] {
        // The picture for the position is known once a later one is.
        return s.seekTarget < 0 && (s.ended || s.newestStart > s.PositionLocked());
    });
}

void MovieStream::SetVolume(int32_t hundredthsDb) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->ring) impl_->ring->SetVolume(hundredthsDb);
}
