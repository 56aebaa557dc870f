/*
 * Turns sound buffer calls into short edits of one AudioVoice, the record the mixer plays from.
 * The constructor registers the voice with the mixer and the destructor takes it out; in between,
 * calls that touch changing state hold the mixer's mutex. PCM passes through a staging copy: Lock
 * fills it, the caller writes into it, and Unlock copies it into the ring. The volume, pan and
 * frequency setters store the value, then have the mixer update what it derives from it.
 */
#include "platform/audio/audio_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_mixer.h"

namespace {

// The write cursor in bytes: while playing, the mixer may read one period of
// output ahead of the play cursor before a change could reach it. Lock held.
uint32_t WriteCursor(const AudioVoice& voice, const AudioMixer& mixer) {
    uint64_t frame = voice.frame;
    if (voice.playing) {
        // Output frames become source frames, rounded up so the lead is never short: a 1024-frame
        // period at 48000 Hz and a 22050 Hz voice give 470.4, so 471. The product is 64-bit
        // because 200000 Hz times a period above 21474 frames passes 32 bits.
        const uint64_t lead = (uint64_t(mixer.PeriodFrames()) * voice.frequency + mixer.Rate() - 1) / mixer.Rate();
        frame = (frame + lead) % voice.frameCount;
    }
    return uint32_t(frame) * voice.format.blockAlign;
}

}  // namespace

float Audio_VolumeToGain(int32_t hundredthsDb) {
    // The formula alone would give 0.00001 at -10000, so the floor is cut to exact zero. For -600
    // it gives 10^-0.3, about 0.5.
    if (hundredthsDb <= kAudioVolumeMin) return 0.0f;
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice)
    : mixer_(std::move(mixer)), voice_(std::move(voice)) {
    mixer_->Add(voice_.get());
}

// Runs before the members are destroyed, so the mixer drops its raw pointer while the voice still
// exists. The shared mixer_ keeps the mixer alive even if the device went first.
AudioBuffer::~AudioBuffer() { mixer_->Remove(voice_.get()); }

uint32_t AudioBuffer::Size() const { return voice_->bytes; }
uint32_t AudioBuffer::Flags() const { return voice_->flags; }
const AudioWaveFormat& AudioBuffer::Format() const { return voice_->format; }

AudioResult AudioBuffer::Lock(uint32_t offset, uint32_t bytes, AudioLockRegions* regions, uint32_t flags) {
    std::lock_guard lock(mixer_->Mutex());
    AudioVoice& voice = *voice_;
    if (regions == nullptr) return AudioResult::InvalidParam;
    if (voice.locked) return AudioResult::InvalidCall;
    // Replaces the length but not the offset, so with both flags the whole ring is locked starting
    // at the write cursor.
    if (flags & kAudioLockEntireBuffer) bytes = voice.bytes;
    if (flags & kAudioLockFromWriteCursor) offset = WriteCursor(voice, *mixer_);
    if (bytes == 0 || bytes > voice.bytes || offset >= voice.bytes) return AudioResult::InvalidParam;

    // The regions are a private copy so that the mixer never reads bytes
    // the caller is still writing; Unlock puts them in place.
    const uint32_t first = std::min(bytes, voice.bytes - offset);
    const uint8_t* pcm = voice.pcm->data();
    // Resizing may move the storage, so it relies on the locked check above: no regions may be
    // out. For 300 bytes at offset 800 of a 1000-byte buffer, first is 200 and the other 100 come
    // from the start.
    voice.lockStaging.resize(bytes);
    std::memcpy(voice.lockStaging.data(), pcm + offset, first);
    std::memcpy(voice.lockStaging.data() + first, pcm, bytes - first);
    voice.lockOffset = offset;
    voice.lockRegions = {voice.lockStaging.data(), first, nullptr, 0};
    if (bytes > first) {
        voice.lockRegions.data2 = voice.lockStaging.data() + first;
        voice.lockRegions.bytes2 = bytes - first;
    }
    voice.locked = true;
    *regions = voice.lockRegions;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Unlock(const AudioLockRegions& written) {
    std::lock_guard lock(mixer_->Mutex());
    AudioVoice& voice = *voice_;
    const AudioLockRegions& given = voice.lockRegions;
    if (!voice.locked) return AudioResult::InvalidCall;
    // A refusal here leaves the voice locked, so the caller can still Unlock with the right
    // regions. Zero for both counts commits nothing and ends the lock.
    if (written.data1 != given.data1 || written.bytes1 > given.bytes1) return AudioResult::InvalidParam;
    if (written.bytes2 > 0 && (written.data2 != given.data2 || written.bytes2 > given.bytes2))
        return AudioResult::InvalidParam;
    uint8_t* pcm = voice.pcm->data();
    std::memcpy(pcm + voice.lockOffset, given.data1, written.bytes1);
    if (written.bytes2 > 0) std::memcpy(pcm, given.data2, written.bytes2);
    voice.locked = false;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Play(uint32_t flags) {
    std::lock_guard lock(mixer_->Mutex());
    voice_->playing = true;
    voice_->looping = (flags & kAudioPlayLooping) != 0;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Stop() {
    std::lock_guard lock(mixer_->Mutex());
    // Only the change from playing to stopped fires, so a second Stop signals nothing.
    if (voice_->playing) {
        voice_->playing = false;
        AudioMixer::FireStop(*voice_);
    }
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Restore() { return AudioResult::Ok; }

uint32_t AudioBuffer::Status() const {
    std::lock_guard lock(mixer_->Mutex());
    if (!voice_->playing) return 0;
    return kAudioStatusPlaying | (voice_->looping ? kAudioStatusLooping : 0);
}

AudioResult AudioBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
    std::lock_guard lock(mixer_->Mutex());
    if (play != nullptr) *play = voice_->frame * voice_->format.blockAlign;
    if (write != nullptr) *write = WriteCursor(*voice_, *mixer_);
    return AudioResult::Ok;
}

AudioResult AudioBuffer::SetCurrentPosition(uint32_t offset) {
    std::lock_guard lock(mixer_->Mutex());
    if (offset >= voice_->bytes) return AudioResult::InvalidParam;
    // The size need not be a multiple of the frame: 10 bytes hold 2 whole 4-byte frames, and
    // offset 9 gives frame 2, which is brought back to 1.
    voice_->frame = std::min(offset / voice_->format.blockAlign, voice_->frameCount - 1);
    voice_->fraction = 0;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::SetVolume(int32_t hundredthsDb) {
    std::lock_guard lock(mixer_->Mutex());
    if (!(voice_->flags & kAudioBufferCtrlVolume)) return AudioResult::ControlUnavailable;
    if (hundredthsDb < kAudioVolumeMin || hundredthsDb > kAudioVolumeMax) return AudioResult::InvalidParam;
    voice_->volume = hundredthsDb;
    AudioMixer::UpdateGains(*voice_);
    return AudioResult::Ok;
}

int32_t AudioBuffer::Volume() const {
    std::lock_guard lock(mixer_->Mutex());
    return voice_->volume;
}

AudioResult AudioBuffer::SetPan(int32_t pan) {
    std::lock_guard lock(mixer_->Mutex());
    if (!(voice_->flags & kAudioBufferCtrlPan)) return AudioResult::ControlUnavailable;
    if (pan < kAudioPanLeft || pan > kAudioPanRight) return AudioResult::InvalidParam;
    voice_->pan = pan;
    AudioMixer::UpdateGains(*voice_);
    return AudioResult::Ok;
}

int32_t AudioBuffer::Pan() const {
    std::lock_guard lock(mixer_->Mutex());
    return voice_->pan;
}

AudioResult AudioBuffer::SetFrequency(uint32_t hz) {
    std::lock_guard lock(mixer_->Mutex());
    if (!(voice_->flags & kAudioBufferCtrlFrequency)) return AudioResult::ControlUnavailable;
    // Must come before the range check, which would refuse 0.
    if (hz == kAudioFrequencyOriginal) hz = voice_->format.samplesPerSec;
    if (hz < kAudioFrequencyMin || hz > kAudioFrequencyMax) return AudioResult::InvalidParam;
    voice_->frequency = hz;
    mixer_->UpdateStep(*voice_);
    return AudioResult::Ok;
}

uint32_t AudioBuffer::Frequency() const {
    std::lock_guard lock(mixer_->Mutex());
    return voice_->frequency;
}

AudioResult AudioBuffer::SetNotificationPositions(std::span<const AudioNotifyPosition> positions) {
    std::lock_guard lock(mixer_->Mutex());
    if (!(voice_->flags & kAudioBufferCtrlPositionNotify)) return AudioResult::ControlUnavailable;
    if (voice_->playing) return AudioResult::InvalidCall;
    // All entries are checked before the list is replaced, so a refusal keeps the old one.
    for (const AudioNotifyPosition& position : positions) {
        if (!position.event) return AudioResult::InvalidParam;
        if (position.offset != kAudioNotifyOnStop && position.offset >= voice_->bytes) return AudioResult::InvalidParam;
    }
    voice_->notifications.assign(positions.begin(), positions.end());
    return AudioResult::Ok;
}
