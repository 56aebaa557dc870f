// A movie's sound: decoded samples wait in a backlog until the ring buffer
// of the game's mixer has room, and are written so that each is heard at its
// own movie time. Samples that come too late for the clock are dropped and
// gaps are filled with silence, so sound and picture stay together however
// the decoder keeps pace. Every call comes under the movie stream's lock.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"

class MovieAudioRing {
public:
    // The format every movie's sound is converted to.
    static constexpr uint32_t kRate = 48000;
    static constexpr uint32_t kChannels = 2;
    static constexpr uint32_t kFrameBytes = kChannels * 2;

    // Null when the device makes no buffer.
    static std::unique_ptr<MovieAudioRing> Create(AudioDevice& device);

    // Samples (interleaved 16-bit stereo at kRate) that start at the movie
    // time; they join the backlog.
    void Queue(int64_t time, const int16_t* samples, uint32_t frames);
    // Movie time the backlog holds beyond its first sample.
    int64_t BacklogTime() const;
    // Writes what fits from the backlog, position being the movie time the
    // listener hears now.
    void Pump(int64_t position);
    void Play();
    void Pause();
    // Silences the ring and drops the backlog (after a seek); a playing ring
    // goes on playing.
    void Reset();
    // Hundredths of a decibel, held to -10000..0.
    void SetVolume(int32_t hundredthsDb);

private:
    explicit MovieAudioRing(std::unique_ptr<AudioBuffer> buffer);
    // Writes bytes of samples (or silence for null) at the write offset.
    void Write(const int16_t* samples, uint32_t bytes);
    void DropBacklog(uint32_t frames);

    std::unique_ptr<AudioBuffer> buffer_;
    uint32_t size_ = 0;
    uint32_t writeOffset_ = 0;
    uint32_t lastPlay_ = 0;
    // Bytes written that the mixer has not played yet.
    int64_t queued_ = 0;
    bool playing_ = false;
    std::vector<int16_t> backlog_;
    size_t backlogHead_ = 0;  // first unused sample of backlog_
    int64_t backlogTime_ = 0;  // movie time of the sample at backlogHead_
};
