// The mixer behind the device: the list of buffers and their play state,
// and the mix that resamples each playing buffer to the output rate, applies
// its gains and sums them. Private to the audio layer; the game uses
// AudioDevice and AudioBuffer.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_buffer.h"

// One buffer as the mixer sees it. Everything but the fixed layout is
// guarded by the mixer lock.
struct AudioVoice {
    // The PCM, shared with every duplicate of the buffer. Its size never
    // changes after creation, so its bytes may be read through data().
    std::shared_ptr<std::vector<uint8_t>> pcm;
    AudioWaveFormat format;
    uint32_t flags = 0;
    uint32_t bytes = 0;
    uint32_t frameCount = 0;  // whole sample frames in the buffer

    bool playing = false;
    bool looping = false;
    uint32_t frame = 0;       // play cursor in sample frames
    uint32_t fraction = 0;    // position between frame and frame + 1, in 2^-32
    uint64_t step = 0;        // source frames per output frame, 32.32 fixed point
    uint32_t frequency = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    std::vector<AudioNotifyPosition> notifications;

    bool locked = false;
    uint32_t lockOffset = 0;
    std::vector<uint8_t> lockStaging;  // the regions handed out by Lock
    AudioLockRegions lockRegions;
};

class AudioMixer {
public:
    AudioMixer(uint32_t rate, uint32_t periodFrames);

    uint32_t Rate() const { return rate_; }
    // A new output rate: every voice's resampling step follows. Takes the lock.
    void SetRate(uint32_t rate);
    uint32_t PeriodFrames() const { return periodFrames_; }
    // Only before anything pulls the mix: the device learns its period
    // after opening.
    void SetPeriodFrames(uint32_t frames) { periodFrames_ = frames; }
    // The lock every buffer call and every mix holds.
    std::mutex& Mutex() { return mutex_; }

    // Voices are mixed in the order they were added, so the same calls give
    // the same output bits.
    void Add(AudioVoice* voice);
    void Remove(AudioVoice* voice);

    // Mixes frames stereo output frames (interleaved left, right) and
    // advances every playing voice. Takes the lock.
    void Mix(int16_t* out, uint32_t frames);
    void Mix(float* out, uint32_t frames);

    // Recomputes the voice's resampling step from its frequency, and its
    // channel gains from its volume and pan. Lock held.
    void UpdateStep(AudioVoice& voice) const;
    static void UpdateGains(AudioVoice& voice);
    // Signals the voice's stop notifications. Lock held.
    static void FireStop(const AudioVoice& voice);

private:
    // Sums every playing voice into accumulator_ (frames x 2). Lock held.
    void MixLocked(uint32_t frames);

    uint32_t rate_;
    uint32_t periodFrames_;
    std::mutex mutex_;
    std::vector<AudioVoice*> voices_;
    std::vector<float> accumulator_;
};
