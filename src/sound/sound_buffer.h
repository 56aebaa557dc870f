// The game's wrapper of one sound buffer: remembers the pan, the linear
// volume and its decibel value and the loop flag, and applies them every
// time the sound starts. Stream buffers derive from it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/audio_buffer.h"

// Linear volume 0-10000 to hundredths of a decibel: 0 and below is silence
// (-10000), 10000 and above full level (0), otherwise
// log10(v / 10000) x 33.2 x 100 truncated. Not clamped: volumes 1-9 come out
// below -10000, which the buffer refuses, so they keep the previous level.
int32_t Snd_VolumeToDb(int32_t linear);

// The answer of an operation on a wrapper that holds no buffer.
constexpr AudioResult kSoundNotInitialised = AudioResult::InvalidCall;

// States of a stream that has run out of data (the stream buffers use them).
enum SoundBufferState : int32_t {
    SoundBufferState_Playing = 0,
    SoundBufferState_Finishing = 1,
    SoundBufferState_Finished = 2,
};

class CDSoundBuffer {
public:
    CDSoundBuffer() = default;
    explicit CDSoundBuffer(std::unique_ptr<AudioBuffer> wrapped);
    // Stops, then releases the buffer.
    virtual ~CDSoundBuffer();
    CDSoundBuffer(const CDSoundBuffer&) = delete;
    CDSoundBuffer& operator=(const CDSoundBuffer&) = delete;

    // Wraps a buffer: pan 0, silent (volume 0 recorded), loop and state
    // cleared, size read from the buffer.
    void Attach(std::unique_ptr<AudioBuffer> wrapped);

    virtual AudioResult Stop();
    // Sets the decibel volume and pan, then plays (looping when loop is 1).
    AudioResult Play();
    // Stops, clears state, applies volume and pan and plays from the
    // current position.
    AudioResult Resume();
    // As Resume, from position 0.
    AudioResult Replay();
    // 1 unless the buffer was lost and could not be restored.
    int RestoreIfLost();

    int SetVolume(int32_t linear);
    int SetVolumeDb(int32_t db);
    int SetPan(int32_t newPan);
    int IsPlaying() const;
    int Rewind();
    void SetLoop(int flag) { loop = flag != 0 ? 1 : 0; }
    // Stops through the virtual Stop, then releases the buffer.
    void StopAndRelease();

    std::unique_ptr<AudioBuffer> buffer;
    // Written by a stream's own thread as well as by the game thread.
    std::atomic<int32_t> state{SoundBufferState_Playing};
    uint32_t size = 0;
    int32_t pan = 0;
    int32_t volume = 10000;
    int32_t volumeDb = 0;
    int32_t loop = 0;

private:
    AudioResult Restart(bool fromStart);
};
