// The sound output: an SDL audio device fed by our own mixer, which plays
// any number of AudioBuffers, each in its own PCM format, resampled to the
// output rate and summed into stereo.
//
// The device opens the system's default output. A headless run asks SDL for
// its "dummy" driver unless SDL_AUDIODRIVER names another (so
// SDL_AUDIODRIVER=disk records the game's output to the file named by
// SDL_DISKAUDIOFILE). In pull mode no device is opened at all: the caller
// takes the mixed samples with Mix, as tests and the benchmark do.
//
// Typical use:
//   std::unique_ptr<AudioDevice> device;
//   AudioDevice::Open(config, &device);
//   std::unique_ptr<AudioBuffer> buffer;
//   device->CreateBuffer({flags, bytes, format}, &buffer);
//   buffer->Lock(...); write PCM; buffer->Unlock(...);
//   buffer->SetVolume(-600); buffer->Play(0);
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_buffer.h"
#include "platform/audio/audio_format.h"

enum class AudioOutputMode {
    Device,  // SDL audio: its callback thread pulls the mix
    Pull,    // no device: the caller pulls the mix with AudioDevice::Mix
};

enum class AudioSampleType {
    Int16,
    Float32,
};

struct AudioDeviceConfig {
    AudioOutputMode mode = AudioOutputMode::Device;
    uint32_t rate = 48000;                          // asked for; the device may give another
    AudioSampleType sampleType = AudioSampleType::Int16;
    uint32_t periodFrames = 1024;                   // frames per mix period
    bool headless = false;                          // use SDL's dummy driver unless SDL_AUDIODRIVER is set
};

// What the device actually plays: always stereo.
struct AudioOutputFormat {
    uint16_t channels = 2;
    uint32_t rate = 0;
    uint16_t bits = 16;  // 16 for Int16, 32 for Float32
};

class AudioMixer;

class AudioDevice {
public:
    // Opens the output. On failure answers NoDevice (with SDL's reason in
    // error when given) and leaves device empty; the game then runs silent.
    static AudioResult Open(const AudioDeviceConfig& config, std::unique_ptr<AudioDevice>* device,
                            std::string* error = nullptr);
    // Closes the output. Buffers still alive stay valid but no longer play.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioOutputFormat OutputFormat() const;
    // Opens the output again at another rate and sample type (the primary
    // format). Buffers keep their PCM, cursors and controls and play on at
    // the new rate. Refused as Open refuses; when the device cannot be opened
    // again, NoDevice and the output stays closed (nothing is heard).
    AudioResult Reformat(uint32_t rate, AudioSampleType sampleType, std::string* error = nullptr);
    // SDL's name of the driver in use ("pulseaudio", "dummy", "disk", ...);
    // empty in pull mode.
    const std::string& DriverName() const { return driver_; }

    // A new silent buffer: stopped, play cursor 0, volume 0 dB, pan 0, the
    // format's own rate. Refused with InvalidParam for a size outside
    // kAudioBufferBytesMin..kAudioBufferBytesMax or below one sample frame,
    // BadFormat for a format the mixer cannot play, OutOfMemory when its PCM
    // cannot be allocated.
    AudioResult CreateBuffer(const AudioBufferDesc& desc, std::unique_ptr<AudioBuffer>* buffer);
    // A second buffer over the same PCM: writes through either are heard by
    // both. It has its own play cursor (stopped at 0), status and
    // notifications (none), and starts with the source's volume, pan and
    // frequency. The source may be released first; the PCM lives on.
    AudioResult DuplicateBuffer(const AudioBuffer& source, std::unique_ptr<AudioBuffer>* duplicate);

    // Pull mode: mixes the next frames stereo frames (interleaved) and moves
    // every playing buffer on; notifications crossed fire during the call.
    void Mix(int16_t* out, uint32_t frames);
    void Mix(float* out, uint32_t frames);

private:
    explicit AudioDevice(const AudioDeviceConfig& config);
    AudioResult OpenSdl(const AudioDeviceConfig& config, std::string* error);
    void CloseSdl();

    AudioDeviceConfig config_;
    AudioSampleType sampleType_;
    std::shared_ptr<AudioMixer> mixer_;
    uint32_t sdlDevice_ = 0;  // 0 in pull mode
    std::string driver_;
};
