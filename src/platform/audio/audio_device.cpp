/*
 * Opens the output and makes the buffers that feed it. In device mode SDL's callback pulls the mix
 * from the AudioMixer, in pull mode the caller does so through Mix; buffers share ownership of
 * that mixer, so it can outlive the device. New and duplicated buffers both get their voice from
 * NewVoice. Reformat keeps the mixer and its voices and replaces only the SDL side.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <new>

#include "platform/audio/audio_mixer.h"

namespace {

void MixCallbackInt16(void* user, Uint8* stream, int length) {
    // length is in bytes and a stereo 16-bit frame takes 4, so 4096 bytes are 1024 frames. user is
    // the mixer that OpenSdl passed as userdata.
    static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), uint32_t(length) / 4);
}

void MixCallbackFloat32(void* user, Uint8* stream, int length) {
    static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), uint32_t(length) / 8);
}

// A voice over layout's PCM with its format and controls, but stopped at 0,
// unlocked and without notifications: a new buffer, or a duplicate that takes
// its source's settings and nothing of its play state. Lock held when layout
// is a playing voice.
std::unique_ptr<AudioVoice> NewVoice(const AudioVoice& layout, const AudioMixer& mixer) {
    auto voice = std::make_unique<AudioVoice>();
    // Copies the pointer, not the samples, which is how a duplicate hears writes made through its
    // source.
    voice->pcm = layout.pcm;
    voice->format = layout.format;
    voice->flags = layout.flags;
    voice->bytes = layout.bytes;
    // Rounds down, so trailing bytes short of a whole frame are not counted.
    voice->frameCount = layout.bytes / layout.format.blockAlign;
    voice->frequency = layout.frequency;
    voice->volume = layout.volume;
    voice->pan = layout.pan;
    // Step and gains depend on the frequency, volume and pan set above, so both updates come last.
    mixer.UpdateStep(*voice);
    AudioMixer::UpdateGains(*voice);
    return voice;
}

bool IsSupported(const AudioDeviceConfig& config, std::string* error) {
    if (config.rate >= kAudioFrequencyMin && config.rate <= kAudioFrequencyMax && config.periodFrames != 0) return true;
    if (error != nullptr) *error = "unsupported output rate or period";
    return false;
}

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceConfig& config)
    : config_(config),
      sampleType_(config.sampleType), mixer_(std::make_shared<AudioMixer>(config.rate, config.periodFrames)) {}

AudioResult AudioDevice::Open(const AudioDeviceConfig& config, std::unique_ptr<AudioDevice>* device,
                              std::string* error) {
    // Closes a device the caller still holds before the new one opens, and leaves the pointer
    // empty on failure.
    device->reset();
    if (!IsSupported(config, error)) return AudioResult::InvalidParam;
    std::unique_ptr<AudioDevice> opened(new AudioDevice(config));
    if (config.mode == AudioOutputMode::Device) {
        const AudioResult result = opened->OpenSdl(config, error);
        if (Audio_Failed(result)) return result;
    }
    *device = std::move(opened);
    return AudioResult::Ok;
}

AudioResult AudioDevice::OpenSdl(const AudioDeviceConfig& config, std::string* error) {
    // A normal-priority hint yields to the environment variable of the same
    // name, so SDL_AUDIODRIVER still chooses the driver of a headless run.
    if (config.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) *error = SDL_GetError();
        return AudioResult::NoDevice;
    }
    SDL_AudioSpec want{};
    want.freq = int(config.rate);
    want.format = config.sampleType == AudioSampleType::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
    want.channels = 2;
    // SDL holds the period in 16 bits. A plain cast would turn 65536 into 0, so larger periods
    // become 32768.
    want.samples = Uint16(config.periodFrames > 0xFFFF ? 0x8000 : config.periodFrames);
    want.callback = config.sampleType == AudioSampleType::Int16 ? MixCallbackInt16 : MixCallbackFloat32;
    want.userdata = mixer_.get();
    // No changes allowed: SDL converts to whatever the hardware takes, so
    // the mixer always runs at the rate asked for.
    SDL_AudioSpec have{};
    sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (sdlDevice_ == 0) {
        if (error != nullptr) *error = SDL_GetError();
        // CloseSdl does nothing while sdlDevice_ is 0, so the subsystem has to be released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return AudioResult::NoDevice;
    }
    mixer_->SetPeriodFrames(have.samples);
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver != nullptr ? driver : "";
    // SDL opens devices paused. Starting last means the first callback finds the period already
    // set.
    SDL_PauseAudioDevice(sdlDevice_, 0);
    return AudioResult::Ok;
}

// The callback holds a bare mixer pointer, so SDL is closed before mixer_ is released.
AudioDevice::~AudioDevice() { CloseSdl(); }

void AudioDevice::CloseSdl() {
    if (sdlDevice_ == 0) return;
    SDL_CloseAudioDevice(sdlDevice_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlDevice_ = 0;
    driver_.clear();
}

AudioResult AudioDevice::Reformat(uint32_t rate, AudioSampleType sampleType, std::string* error) {
    AudioDeviceConfig config = config_;
    config.rate = rate;
    config.sampleType = sampleType;
    // Checked on a copy while the old output still runs, so a refusal changes nothing. Later,
    // config_ keeps the new settings even if OpenSdl fails, and another Reformat can try again.
    if (!IsSupported(config, error)) return AudioResult::InvalidParam;
    CloseSdl();
    config_ = config;
    sampleType_ = sampleType;
    mixer_->SetRate(rate);
    return config.mode == AudioOutputMode::Device ? OpenSdl(config, error) : AudioResult::Ok;
}

AudioOutputFormat AudioDevice::OutputFormat() const {
    return {2, mixer_->Rate(), uint16_t(sampleType_ == AudioSampleType::Int16 ? 16 : 32)};
}

AudioResult AudioDevice::CreateBuffer(const AudioBufferDesc& desc, std::unique_ptr<AudioBuffer>* buffer) {
    buffer->reset();
    if (!AudioWaveFormat_IsPlayable(desc.format)) return AudioResult::BadFormat;
    // The format check above rules out a blockAlign of 0, and this one ensures at least one whole
    // frame. NewVoice divides by blockAlign and WriteCursor takes a remainder by frameCount.
    if (desc.bytes < kAudioBufferBytesMin || desc.bytes > kAudioBufferBytesMax || desc.bytes < desc.format.blockAlign)
        return AudioResult::InvalidParam;
    AudioVoice layout;
    try {
        // 8-bit PCM is unsigned: its silence is 128, not 0.
        layout.pcm = std::make_shared<std::vector<uint8_t>>(desc.bytes, desc.format.bitsPerSample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
        return AudioResult::OutOfMemory;
    }
    layout.format = desc.format;
    layout.flags = desc.flags;
    layout.bytes = desc.bytes;
    layout.frequency = desc.format.samplesPerSec;
    buffer->reset(new AudioBuffer(mixer_, NewVoice(layout, *mixer_)));
    return AudioResult::Ok;
}

AudioResult AudioDevice::DuplicateBuffer(const AudioBuffer& source, std::unique_ptr<AudioBuffer>* duplicate) {
    duplicate->reset();
    if (source.mixer_ != mixer_) return AudioResult::InvalidParam;
    std::unique_ptr<AudioVoice> voice;
    {
        // The source may be playing, so its settings are copied under the lock, which is released
        // before the constructor adds the new voice.
        std::lock_guard lock(mixer_->Mutex());
        voice = NewVoice(*source.voice_, *mixer_);
    }
    duplicate->reset(new AudioBuffer(mixer_, std::move(voice)));
    return AudioResult::Ok;
}

void AudioDevice::Mix(int16_t* out, uint32_t frames) { mixer_->Mix(out, frames); }

void AudioDevice::Mix(float* out, uint32_t frames) { mixer_->Mix(out, frames); }
