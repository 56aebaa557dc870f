/*
 * Encodes a movie by pulling pictures and sound from the caller's callbacks and muxing the packets
 * as the encoders give them out. After the description is checked, the encoders are opened, then
 * the file and its header, and a loop feeds whichever track is behind in time. Both tracks share
 * one sending step, which empties the encoder after each frame. At the end the encoders are
 * flushed before the trailer is written. Any step may give up early, since the destructors release
 * whatever was opened by then.
 */
#include "movie_writer.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace {

// Fine enough that a flat colour comes back within a few steps of itself.
constexpr int kVideoQuantiser = 3;
constexpr int64_t kSoundBitRate = 128000;

struct Track {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    int64_t next = 0;  // next frame (pictures) or sample frame (sound)

    // A silent movie leaves the sound track's pointers null, which both calls accept. The stream
    // belongs to the output context and is freed with it.
    ~Track() {
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }
};

// Makes one movie: Write relies on the null pointers and zero counters of a new object. It keeps
// references to the description and the callbacks, so both must outlive it.
class Writer {
public:
    Writer(const MovieWriteSpec& spec, const MovieWriteContent& content) : spec_(spec), content_(content) {}
    ~Writer() {
        sws_freeContext(scaler_);
        av_packet_free(&packet_);
        // The file is reached through the context, so it is closed before the context goes.
        if (output_ && output_->pb) avio_closep(&output_->pb);
        avformat_free_context(output_);
    }

    bool Write(const std::string& path, std::string* error) {
        if (!Check(avformat_alloc_output_context2(&output_, nullptr, "matroska", path.c_str()) >= 0 && output_,
                   "no Matroska muxer", error)) {
            return false;
        }
        // No random ids or version strings: the same movie gives the same bytes.
        output_->flags |= AVFMT_FLAG_BITEXACT;
        // The header describes the streams, so they must exist before it is written. The file is
        // created only after the encoders open, so a missing encoder leaves an existing file as it
        // was.
        if (!Check(OpenVideo(), "no MPEG-4 encoder", error) ||
            !Check(spec_.soundRate <= 0 || OpenSound(), "no MPEG audio encoder", error) ||
            !Check(avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0, "cannot create the file", error) ||
            !Check(avformat_write_header(output_, nullptr) >= 0, "cannot write the header", error)) {
            return false;
        }
        packet_ = av_packet_alloc();
        bool ok = packet_ != nullptr;
        // Interleave by time: the track that is behind goes next.
        while (ok && (video_.next < spec_.frameCount || SoundLeft())) {
            // A tie goes to the picture. After picture 0 and 1152 samples at 48000 Hz, the sound
            // stands at 24 ms and picture 1 at 33 ms, so sound goes again.
            const bool videoNext = video_.next < spec_.frameCount &&
                                   (!SoundLeft() || av_compare_ts(video_.next, video_.codec->time_base, sound_.next,
                                                                  sound_.codec->time_base) <= 0);
            ok = videoNext ? WritePicture() : WriteSound();
        }
        // A null frame tells an encoder that no more input comes, and Send then writes the packets
        // it still held.
        ok = ok && Send(video_, nullptr) && (!sound_.codec || Send(sound_, nullptr));
        return Check(ok && av_write_trailer(output_) >= 0, "encoding failed", error);
    }

private:
    static bool Check(bool ok, const char* reason, std::string* error) {
        if (!ok && error) *error = reason;
        return ok;
    }

    // Widened before multiplying so that long movies do not overflow; 60 frames at 30 a second and
    // 48000 Hz make 96000.
    int64_t SoundSamples() const { return int64_t(spec_.frameCount) * spec_.soundRate / spec_.framesPerSecond; }
    bool SoundLeft() const { return sound_.codec && sound_.next < SoundSamples(); }

    bool AddStream(Track& track, const AVCodec* codec) {
        // The flags must be set before the encoder opens. Its set-up data is ready only
        // afterwards, so the parameters are copied to the stream last.
        if (output_->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        track.codec->flags |= AV_CODEC_FLAG_BITEXACT;
        if (avcodec_open2(track.codec, codec, nullptr) < 0) return false;
        track.stream = avformat_new_stream(output_, nullptr);
        track.frame = av_frame_alloc();
        if (!track.stream || !track.frame) return false;
        track.stream->time_base = track.codec->time_base;
        return avcodec_parameters_from_context(track.stream->codecpar, track.codec) >= 0;
    }

    bool OpenVideo() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec || !(video_.codec = avcodec_alloc_context3(codec))) return false;
        AVCodecContext* c = video_.codec;
        c->width = spec_.width;
        c->height = spec_.height;
        c->time_base = AVRational{1, spec_.framesPerSecond};
        c->framerate = AVRational{spec_.framesPerSecond, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->gop_size = spec_.keyFrameInterval;
        c->max_b_frames = 0;
        // Holds the quantiser fixed instead of aiming at a bit rate; the quality is given in
        // lambda units, hence the factor.
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * kVideoQuantiser;
        if (!AddStream(video_, codec)) return false;
        video_.frame->format = c->pix_fmt;
        video_.frame->width = c->width;
        video_.frame->height = c->height;
        // The size is the same on both sides, so this only converts the colours and halves the
        // chroma planes.
        scaler_ = sws_getContext(c->width, c->height, AV_PIX_FMT_BGR24, c->width, c->height, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
        return scaler_ && av_frame_get_buffer(video_.frame, 0) >= 0;
    }

    bool OpenSound() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
        if (!codec || !(sound_.codec = avcodec_alloc_context3(codec))) return false;
        AVCodecContext* c = sound_.codec;
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        c->sample_rate = spec_.soundRate;
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (av_channel_layout_copy(&c->ch_layout, &stereo) < 0) return false;
        c->bit_rate = kSoundBitRate;
        c->time_base = AVRational{1, spec_.soundRate};
        if (!AddStream(sound_, codec)) return false;
        sound_.frame->format = c->sample_fmt;
        sound_.frame->sample_rate = c->sample_rate;
        // The encoder sets its frame size on opening, so this has to follow AddStream.
        sound_.frame->nb_samples = c->frame_size;
        return av_channel_layout_copy(&sound_.frame->ch_layout, &c->ch_layout) >= 0 &&
               av_frame_get_buffer(sound_.frame, 0) >= 0;
    }

    bool WritePicture() {
        AVFrame* f = video_.frame;
        // The encoder may still hold the last picture's buffer; this gives the frame one of its
        // own before it is painted over.
        if (av_frame_make_writable(f) < 0) return false;
        const int32_t rowBytes = spec_.width * 3;
        bgr_.resize(size_t(rowBytes) * size_t(spec_.height));
        content_.paint(int32_t(video_.next), bgr_.data(), rowBytes);
        const uint8_t* planes[1] = {bgr_.data()};
        sws_scale(scaler_, planes, &rowBytes, 0, spec_.height, f->data, f->linesize);
        f->pts = video_.next++;
        f->quality = video_.codec->global_quality;
        return Send(video_, f);
    }

    bool WriteSound() {
        AVFrame* f = sound_.frame;
        if (av_frame_make_writable(f) < 0) return false;
        // The last frame is filled with silence past the movie's end.
        const int64_t left = SoundSamples() - sound_.next;
        // With 96000 samples in frames of 1152, 83 full frames leave 384, so the last carries 384
        // of tone and 768 of silence.
        const int32_t count = int32_t(std::min<int64_t>(f->nb_samples, left));
        auto* samples = reinterpret_cast<int16_t*>(f->data[0]);
        std::fill(samples, samples + size_t(f->nb_samples) * 2, int16_t(0));
        content_.sound(sound_.next, samples, count);
        f->pts = sound_.next;
        // Counts the silence too, so the last frame may step past the end, which also stops the
        // loop.
        sound_.next += f->nb_samples;
        return Send(sound_, f);
    }

    // A frame may yield no packet or several. Wanting more input and being fully drained both end
    // the call as success; other errors fail it.
    bool Send(Track& track, AVFrame* frame) {
        if (avcodec_send_frame(track.codec, frame) < 0) return false;
        for (;;) {
            const int result = avcodec_receive_packet(track.codec, packet_);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (result < 0) return false;
            // Writing the header may change the stream's time base. Matroska counts milliseconds,
            // so picture 1 at 30 a second becomes 33.
            av_packet_rescale_ts(packet_, track.codec->time_base, track.stream->time_base);
            packet_->stream_index = track.stream->index;
            // The muxer takes over the packet's data and leaves it blank, so the one packet serves
            // each turn.
            if (av_interleaved_write_frame(output_, packet_) < 0) return false;
        }
    }

    const MovieWriteSpec& spec_;
    const MovieWriteContent& content_;
    AVFormatContext* output_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    Track video_;
    Track sound_;
    std::vector<uint8_t> bgr_;
};

}  // namespace

bool MovieWriter_Write(const std::string& path, const MovieWriteSpec& spec, const MovieWriteContent& content,
                       std::string* error) {
    // The encoder's 4:2:0 format halves both sides for chroma, so odd sizes are refused. The frame
    // rate is a divisor later and must be above zero.
    if (spec.width <= 0 || spec.height <= 0 || spec.width % 2 || spec.height % 2 || spec.framesPerSecond <= 0 ||
        spec.frameCount <= 0 || spec.soundRate < 0 || !content.paint || (spec.soundRate > 0 && !content.sound)) {
        if (error) *error = "bad movie description";
        return false;
    }
    Writer writer(spec, content);
    return writer.Write(path, error);
}
