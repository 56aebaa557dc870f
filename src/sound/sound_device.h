// The sound device: the output of the mixer, the ring of 32 duplicate
// buffers through which a sound effect can overlap itself, and the factories
// that turn a RIFF WAVE or Ogg Vorbis image in memory into a whole-sound
// buffer. Every creation answers null without an output, so the game then
// runs silent.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "sound/sound_buffer.h"

class CDSoundStreamBuffer;

// Buffer descriptions: whole sounds, and streams (which also take
// notification positions).
constexpr uint32_t kSoundStaticBufferFlags =
    kAudioBufferGlobalFocus | kAudioBufferCtrlVolume | kAudioBufferCtrlPan | kAudioBufferCtrlFrequency;
constexpr uint32_t kSoundStreamBufferFlags = kSoundStaticBufferFlags | kAudioBufferCtrlPositionNotify |
                                             kAudioBufferGetCurrentPosition2 | kAudioBufferLocSoftware;

// Kinds of sound files, told apart by their first bytes and named by their
// extensions. Only WAVE and Ogg Vorbis can be played; the others are
// recognised and refused.
enum SoundFileKind : int32_t {
    SoundKind_Unreadable = -1,
    SoundKind_Unknown = 0,
    SoundKind_Wave = 1,
    SoundKind_Ogg = 2,
    SoundKind_Msf = 3,
    SoundKind_At3 = 4,
    SoundKind_At9 = 5,
    SoundKind_Vag = 6,
};
constexpr uint32_t kSoundDetectBytes = 64;

// -1 for null, 2 for "OggS" at 0, 1 for "RIFF" at 0 with "WAVE" at 8 and
// "fmt" at 12, else 0. The block holds kSoundDetectBytes bytes.
int Sound_DetectKind(const uint8_t* first);
// The kind of a game file from its first 64 bytes; -1 when it cannot be
// opened or is shorter.
int Sound_DetectFileKind(const char* path);
// Appends the kind's extension and answers 1; other kinds leave the path
// alone and answer 0.
int Sound_AppendKindExtension(int kind, std::string& path);

// The buffer format of a file's "fmt " fields. With wideAsExtensible, a
// sample width other than 8 or 16 bits is described in the extensible form.
AudioWaveFormat Sound_BufferFormat(const AudioWaveFormat& format, bool wideAsExtensible);

class CDSoundDevice {
public:
    static constexpr int kSlotCount = 32;

    // Opens the output with the stored primary format (2 channels, 44100 Hz,
    // 16 bits unless SetPrimaryFormat changed it) and reads back what the
    // output gives. -1 when no output could be opened (nothing else done), 1
    // when it runs.
    int Init(const AudioDeviceConfig& config);
    void SetPrimaryFormat(int newChannels, int newRate, int newBits);
    // Opens the output again with the stored format and reads back what it
    // gives; every buffer plays on. 0 when it cannot be opened (the game then
    // runs silent), else 1.
    int ResetPrimary();

    // Starts a duplicate of the description's buffer in slot nextSlot (the
    // sound there before is deleted, playing or not), with its loop flag, pan
    // and decibel volume, from the beginning. Writes the slot to slotOut and
    // answers the new nextSlot; on a failure the slot stays empty, nextSlot
    // stays, and the failure is answered.
    int32_t PlayDuplicate(const CDSoundBuffer& description, int* slotOut = nullptr);
    // Deletes every duplicate that has fallen silent.
    void ReleaseFinished();
    // Deletes every duplicate; nextSlot 0.
    void ReleaseAll();
    void ReleaseSlot(int n);
    // ReleaseAll, then closes the output.
    void Release();

    std::unique_ptr<AudioBuffer> CreateStaticBuffer(uint32_t bytes, const AudioWaveFormat& format);
    std::unique_ptr<AudioBuffer> CreateStreamBuffer(uint32_t bytes, const AudioWaveFormat& format);
    // A whole-sound buffer holding the image's samples; null when the image
    // is no RIFF WAVE or Ogg Vorbis or a step fails. The image stays the
    // caller's.
    std::unique_ptr<CDSoundBuffer> CreateFromWave(const uint8_t* image, uint32_t bytes);
    std::unique_ptr<CDSoundBuffer> CreateFromOgg(const uint8_t* image, uint32_t bytes);
    // Opens a music or voice stream (stream_buffer.h): kind 1 a WAVE file,
    // mapped and possibly inside a pack data file, kind 2 Ogg Vorbis, -1
    // detected from the file's first bytes. The stream is started at 0 and
    // silent until its owner plays it. Null when the file cannot be opened,
    // is of another kind, or no buffer can be made.
    std::unique_ptr<CDSoundStreamBuffer> OpenStream(const char* path, int kind, float segmentSeconds);

    std::unique_ptr<CDSoundBuffer> slots[kSlotCount];
    int nextSlot = 0;
    std::unique_ptr<AudioDevice> output;  // null when opening the output failed
    int channels = 2;
    int rate = 44100;
    int bits = 16;

private:
    void ReadBackFormat();
};
