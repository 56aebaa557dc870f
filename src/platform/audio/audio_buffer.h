// A sound buffer of the mixer: a block of PCM in its own wave format that
// plays once or as a ring, with a play cursor, a volume in hundredths of a
// decibel, a pan, a playback rate and notification positions. Buffers come
// from AudioDevice::CreateBuffer and AudioDevice::DuplicateBuffer.
//
// Every call may be made from any thread: the sound code's stream threads
// lock and refill buffers while the mixer plays them. A call takes the
// device's mixer lock for a short copy or a few field changes.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/audio_event.h"
#include "platform/audio/audio_format.h"

// Creation flags. The values are those the game's buffer descriptions are
// written with; only the control flags change what a buffer allows.
constexpr uint32_t kAudioBufferLocSoftware = 0x8;
constexpr uint32_t kAudioBufferCtrlFrequency = 0x20;
constexpr uint32_t kAudioBufferCtrlPan = 0x40;
constexpr uint32_t kAudioBufferCtrlVolume = 0x80;
constexpr uint32_t kAudioBufferCtrlPositionNotify = 0x100;
constexpr uint32_t kAudioBufferGlobalFocus = 0x8000;
constexpr uint32_t kAudioBufferGetCurrentPosition2 = 0x10000;

// Buffer sizes the device accepts, in bytes.
constexpr uint32_t kAudioBufferBytesMin = 4;
constexpr uint32_t kAudioBufferBytesMax = 0x0FFFFFFF;

// Play flags.
constexpr uint32_t kAudioPlayLooping = 1;

// Status bits. Buffers live in our own memory and are never lost, so the
// lost bit is never set; it is named because callers test it.
constexpr uint32_t kAudioStatusPlaying = 1;
constexpr uint32_t kAudioStatusBufferLost = 2;
constexpr uint32_t kAudioStatusLooping = 4;

// Lock flags.
constexpr uint32_t kAudioLockFromWriteCursor = 1;
constexpr uint32_t kAudioLockEntireBuffer = 2;

// Volume in hundredths of a decibel of attenuation: 0 is full level,
// -10000 is silence.
constexpr int32_t kAudioVolumeMax = 0;
constexpr int32_t kAudioVolumeMin = -10000;
// Pan in hundredths of a decibel taken off the far channel: -10000 is the
// left channel alone, 10000 the right alone.
constexpr int32_t kAudioPanLeft = -10000;
constexpr int32_t kAudioPanRight = 10000;
// SetFrequency(kAudioFrequencyOriginal) returns to the format's own rate.
constexpr uint32_t kAudioFrequencyOriginal = 0;

// A notification position: when the play cursor reaches offset (a byte
// offset in the buffer) the event is signalled. kAudioNotifyOnStop signals
// it instead whenever the buffer stops: by Stop, or at the end of a buffer
// that does not loop.
constexpr uint32_t kAudioNotifyOnStop = 0xFFFFFFFF;
struct AudioNotifyPosition {
    uint32_t offset = 0;
    std::shared_ptr<AudioEvent> event;
};

// What a Lock hands out: the first region from the lock offset toward the
// end of the buffer, and a second region from the start of the buffer when
// the locked range wraps (null and 0 otherwise). The caller writes into the
// regions and passes them back to Unlock with the byte counts it wrote.
struct AudioLockRegions {
    uint8_t* data1 = nullptr;
    uint32_t bytes1 = 0;
    uint8_t* data2 = nullptr;
    uint32_t bytes2 = 0;
};

// What a buffer was created with.
struct AudioBufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0;
    AudioWaveFormat format;
};

class AudioMixer;
struct AudioVoice;

class AudioBuffer {
public:
    // Releases the buffer; a buffer that plays stops at once. Duplicates of
    // it keep their shared PCM.
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // The size in bytes, the creation flags and the wave format.
    uint32_t Size() const;
    uint32_t Flags() const;
    const AudioWaveFormat& Format() const;

    // Locks bytes at offset for writing (offset is taken from the write
    // cursor with kAudioLockFromWriteCursor, the whole buffer is locked with
    // kAudioLockEntireBuffer). The regions hold the buffer's current bytes.
    // Nothing written reaches the mixer before Unlock, which commits it in
    // one step, so a stream can refill while the buffer plays. One lock at a
    // time: locking again before Unlock is InvalidCall. An offset at or past
    // the end, or 0 bytes or more than the size, is InvalidParam.
    AudioResult Lock(uint32_t offset, uint32_t bytes, AudioLockRegions* regions, uint32_t flags = 0);
    // Commits the first bytes1 and bytes2 bytes of the regions the last Lock
    // gave. Regions that are not that lock's, or counts larger than it gave,
    // are InvalidParam and commit nothing.
    AudioResult Unlock(const AudioLockRegions& written);

    // Starts playing from the play cursor, once or as a ring
    // (kAudioPlayLooping). Playing an already playing buffer only changes
    // whether it loops.
    AudioResult Play(uint32_t flags);
    // Stops and keeps the play cursor where it is; fires the stop
    // notifications if the buffer was playing.
    AudioResult Stop();
    // Restore of a lost buffer: always succeeds, nothing is ever lost.
    AudioResult Restore();
    // kAudioStatus* bits.
    uint32_t Status() const;

    // The play cursor (the next byte the mixer reads) and the write cursor
    // (the first byte it is safe to change: one mix period past the play
    // cursor while playing, the play cursor itself while stopped). Either
    // pointer may be null. A buffer that played to its end without looping
    // stops with its play cursor back at 0.
    AudioResult GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    // Moves the play cursor (rounded down to a whole sample frame); fires no
    // notification. An offset at or past the end is InvalidParam.
    AudioResult SetCurrentPosition(uint32_t offset);

    // Volume in hundredths of a decibel, kAudioVolumeMin..kAudioVolumeMax.
    // Values outside are refused with InvalidParam and the volume stays.
    // Needs kAudioBufferCtrlVolume.
    AudioResult SetVolume(int32_t hundredthsDb);
    int32_t Volume() const;
    // Pan, kAudioPanLeft..kAudioPanRight. Needs kAudioBufferCtrlPan.
    AudioResult SetPan(int32_t pan);
    int32_t Pan() const;
    // Playback rate in Hz (kAudioFrequencyMin..kAudioFrequencyMax), or
    // kAudioFrequencyOriginal. Needs kAudioBufferCtrlFrequency.
    AudioResult SetFrequency(uint32_t hz);
    uint32_t Frequency() const;

    // Replaces the notification positions (an empty span removes them).
    // Offsets must lie inside the buffer or be kAudioNotifyOnStop, every
    // event must be given. Refused with InvalidCall while the buffer plays.
    // Needs kAudioBufferCtrlPositionNotify.
    AudioResult SetNotificationPositions(std::span<const AudioNotifyPosition> positions);

private:
    friend class AudioDevice;
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice);

    std::shared_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioVoice> voice_;
};

// The linear gain of a volume in hundredths of a decibel: 10^(v / 2000),
// with kAudioVolumeMin and below giving exact silence.
float Audio_VolumeToGain(int32_t hundredthsDb);
