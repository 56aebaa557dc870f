#include "platform/audio/audio_mixer.h"

#include <algorithm>

namespace {

// PCM samples are little-endian; 8-bit samples are unsigned around 128, the
// wider ones signed. Each is scaled to -1..1.
template <int Bytes>
float ReadSample(const uint8_t* p);

template <>
float ReadSample<1>(const uint8_t* p) {
    return float(int32_t(p[0]) - 128) * (1.0f / 128.0f);
}

template <>
float ReadSample<2>(const uint8_t* p) {
    return float(int16_t(uint16_t(p[0] | (p[1] << 8)))) * (1.0f / 32768.0f);
}

template <>
float ReadSample<3>(const uint8_t* p) {
    const uint32_t raw = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    return float(int32_t(raw << 8) >> 8) * (1.0f / 8388608.0f);
}

template <>
float ReadSample<4>(const uint8_t* p) {
    const uint32_t raw = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return float(int32_t(raw)) * (1.0f / 2147483648.0f);
}

struct RenderResult {
    uint64_t advanced = 0;  // whole source frames the cursor moved
    bool ended = false;     // a voice that does not loop ran off its end
};

// Adds frames output frames of one voice into acc, resampling linearly
// between neighbouring source frames with a 32.32 fixed-point cursor (integer
// steps keep the cursor exact and the output the same on every run).
template <int Bytes, int Channels>
RenderResult RenderVoice(AudioVoice& voice, float* acc, uint32_t frames) {
    constexpr uint32_t kBlock = Bytes * Channels;
    const uint8_t* pcm = voice.pcm->data();
    const uint32_t count = voice.frameCount;
    const float gainLeft = voice.gainLeft;
    const float gainRight = voice.gainRight;
    uint32_t frame = voice.frame;
    uint32_t fraction = voice.fraction;
    RenderResult result;
    for (uint32_t i = 0; i < frames; ++i) {
        uint32_t next = frame + 1;
        if (next >= count) next = voice.looping ? 0 : frame;
        const float t = float(fraction >> 8) * (1.0f / 16777216.0f);
        const uint8_t* a = pcm + size_t(frame) * kBlock;
        const uint8_t* b = pcm + size_t(next) * kBlock;
        const float left0 = ReadSample<Bytes>(a);
        const float left = left0 + (ReadSample<Bytes>(b) - left0) * t;
        float right = left;
        if constexpr (Channels == 2) {
            const float right0 = ReadSample<Bytes>(a + Bytes);
            right = right0 + (ReadSample<Bytes>(b + Bytes) - right0) * t;
        }
        acc[2 * i] += left * gainLeft;
        acc[2 * i + 1] += right * gainRight;

        const uint64_t total = uint64_t(fraction) + voice.step;
        fraction = uint32_t(total);
        result.advanced += total >> 32;
        uint64_t position = frame + (total >> 32);
        if (position >= count) {
            if (!voice.looping) {
                result.ended = true;
                break;
            }
            position %= count;
        }
        frame = uint32_t(position);
    }
    voice.frame = frame;
    voice.fraction = fraction;
    return result;
}

RenderResult RenderAny(AudioVoice& voice, float* acc, uint32_t frames) {
    const bool stereo = voice.format.channels == 2;
    switch (voice.format.bitsPerSample) {
    case 8: return stereo ? RenderVoice<1, 2>(voice, acc, frames) : RenderVoice<1, 1>(voice, acc, frames);
    case 16: return stereo ? RenderVoice<2, 2>(voice, acc, frames) : RenderVoice<2, 1>(voice, acc, frames);
    case 24: return stereo ? RenderVoice<3, 2>(voice, acc, frames) : RenderVoice<3, 1>(voice, acc, frames);
    default: return stereo ? RenderVoice<4, 2>(voice, acc, frames) : RenderVoice<4, 1>(voice, acc, frames);
    }
}

// Whether a cursor that started at frame start and moved advanced frames
// through a ring of count frames passed frame target: the frames it read are
// start, start + 1, ... start + advanced - 1 (mod count).
bool CursorCrossed(uint32_t target, uint32_t start, uint64_t advanced, uint32_t count) {
    if (advanced >= count) return true;
    const uint32_t distance = target >= start ? target - start : target + count - start;
    return distance < advanced;
}

void FireCrossed(const AudioVoice& voice, uint32_t start, uint64_t advanced) {
    const uint32_t block = voice.format.blockAlign;
    for (const AudioNotifyPosition& position : voice.notifications) {
        if (position.offset == kAudioNotifyOnStop) continue;
        const uint32_t target = (position.offset / block) % voice.frameCount;
        if (CursorCrossed(target, start, advanced, voice.frameCount)) position.event->Set();
    }
}

}  // namespace

AudioMixer::AudioMixer(uint32_t rate, uint32_t periodFrames) : rate_(rate), periodFrames_(periodFrames) {}

void AudioMixer::SetRate(uint32_t rate) {
    std::lock_guard lock(mutex_);
    rate_ = rate;
    for (AudioVoice* voice : voices_) UpdateStep(*voice);
}

void AudioMixer::Add(AudioVoice* voice) {
    std::lock_guard lock(mutex_);
    voices_.push_back(voice);
}

void AudioMixer::Remove(AudioVoice* voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::find(voices_.begin(), voices_.end(), voice));
}

void AudioMixer::UpdateStep(AudioVoice& voice) const {
    voice.step = (uint64_t(voice.frequency) << 32) / rate_;
}

void AudioMixer::UpdateGains(AudioVoice& voice) {
    const float gain = Audio_VolumeToGain(voice.volume);
    // A pan to one side takes its hundredths of a decibel off the other.
    voice.gainLeft = voice.pan > 0 ? gain * Audio_VolumeToGain(-voice.pan) : gain;
    voice.gainRight = voice.pan < 0 ? gain * Audio_VolumeToGain(voice.pan) : gain;
}

void AudioMixer::FireStop(const AudioVoice& voice) {
    for (const AudioNotifyPosition& position : voice.notifications)
        if (position.offset == kAudioNotifyOnStop) position.event->Set();
}

void AudioMixer::MixLocked(uint32_t frames) {
    accumulator_.assign(size_t(frames) * 2, 0.0f);
    for (AudioVoice* voice : voices_) {
        if (!voice->playing) continue;
        const uint32_t start = voice->frame;
        RenderResult result = RenderAny(*voice, accumulator_.data(), frames);
        if (result.ended) {
            // Notifications up to the end fire; then the buffer stops and
            // rewinds, as a one-shot sound does.
            FireCrossed(*voice, start, voice->frameCount - start);
            voice->playing = false;
            voice->frame = 0;
            voice->fraction = 0;
            FireStop(*voice);
        } else {
            FireCrossed(*voice, start, result.advanced);
        }
    }
}

void AudioMixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard lock(mutex_);
    MixLocked(frames);
    for (size_t i = 0; i < size_t(frames) * 2; ++i)
        out[i] = int16_t(std::clamp(accumulator_[i], -1.0f, 1.0f) * 32767.0f);
}

void AudioMixer::Mix(float* out, uint32_t frames) {
    std::lock_guard lock(mutex_);
    MixLocked(frames);
    for (size_t i = 0; i < size_t(frames) * 2; ++i) out[i] = std::clamp(accumulator_[i], -1.0f, 1.0f);
}
