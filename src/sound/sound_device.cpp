/*
 * Opens the mixer output, builds whole-sound buffers from images in memory and plays overlapping
 * copies of them. CreateFromWave and CreateFromOgg each find the format and size, have a static
 * buffer made and fill it under one lock. PlayDuplicate puts a copy of such a buffer in the ring
 * at nextSlot and moves on. The fields channels, rate and bits hold the wanted format until the
 * output is opened, and afterwards the one it really gave.
 */
#include "sound/sound_device.h"

#include <cstring>
#include <vector>

#include "files/dx_file.h"
#include "files/ogg_stream.h"
#include "gfx/wave_data.h"

namespace {
// Copies bytes into the buffer from its start under one lock.
bool FillBuffer(AudioBuffer& buffer, const uint8_t* bytes, uint32_t count) {
    AudioLockRegions regions;
    if (Audio_Failed(buffer.Lock(0, count, &regions))) return false;
    // The lock may return its range in two pieces. If 400 bytes are locked and bytes1 is 300, the
    // second piece takes the last 100, starting at bytes + 300.
    std::memcpy(regions.data1, bytes, regions.bytes1);
    if (regions.data2) std::memcpy(regions.data2, bytes + regions.bytes1, regions.bytes2);
    return !Audio_Failed(buffer.Unlock(regions));
}
}  // namespace

int Sound_DetectKind(const uint8_t* first) {
    if (!first) return SoundKind_Unreadable;
    if (std::memcmp(first, "OggS", 4) == 0) return SoundKind_Ogg;
    // This test reads up to byte 14, so the block must hold at least 15 bytes. Only three letters
    // of the "fmt " tag are compared.
    if (std::memcmp(first, "RIFF", 4) == 0 && std::memcmp(first + 8, "WAVE", 4) == 0 &&
        std::memcmp(first + 12, "fmt", 3) == 0)
        return SoundKind_Wave;
    return SoundKind_Unknown;
}

int Sound_DetectFileKind(const char* path) {
    CDxFile file;
    if (!file.Open(path)) return SoundKind_Unreadable;
    uint8_t first[kSoundDetectBytes];
    // A short read is refused, so Sound_DetectKind does not see bytes of the block that were never
    // filled.
    if (!file.Read(first, sizeof(first), sizeof(first)) || file.GetTransferred() < sizeof(first))
        return SoundKind_Unreadable;
    return Sound_DetectKind(first);
}

int Sound_AppendKindExtension(int kind, std::string& path) {
    static const char* const kExtensions[] = {".wav", ".ogg", ".msf", ".at3", ".at9", ".vag"};
    if (kind < SoundKind_Wave || kind > SoundKind_Vag) return 0;
    // The table follows the order of SoundFileKind from SoundKind_Wave on: kind 2 takes index 1,
    // ".ogg". A new kind needs its extension at the matching place.
    path += kExtensions[kind - SoundKind_Wave];
    return 1;
}

AudioWaveFormat Sound_BufferFormat(const AudioWaveFormat& format, bool wideAsExtensible) {
    AudioWaveFormat out = format;
    // A 24-bit format, for example, becomes extensible with a PCM subformat when this is asked
    // for, while 8 and 16 bits keep their tag.
    if (wideAsExtensible && format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        out.formatTag = kAudioFormatExtensible;
        out.subFormatPcm = true;
        out.validBits = 0;
    }
    return out;
}

namespace {
// The output always mixes stereo; the stored bits choose its sample type.
AudioSampleType SampleTypeOf(int bits) { return bits == 32 ? AudioSampleType::Float32 : AudioSampleType::Int16; }
}  // namespace

int CDSoundDevice::Init(const AudioDeviceConfig& config) {
    AudioDeviceConfig asked = config;
    // The stored rate and sample type override those in config; its other fields are passed on as
    // given.
    asked.rate = uint32_t(rate);
    asked.sampleType = SampleTypeOf(bits);
    if (Audio_Failed(AudioDevice::Open(asked, &output))) return -1;
    ReadBackFormat();
    return 1;
}

void CDSoundDevice::ReadBackFormat() {
    const AudioOutputFormat got = output->OutputFormat();
    channels = got.channels;
    rate = int(got.rate);
    bits = got.bits;
}

int CDSoundDevice::ResetPrimary() {
    // The rate is tested before it is cast to unsigned. If reopening fails, the stored format
    // stays as asked, so a later call tries the same one again.
    if (!output || rate <= 0) return 0;
    if (Audio_Failed(output->Reformat(uint32_t(rate), SampleTypeOf(bits)))) return 0;
    ReadBackFormat();
    return 1;
}

void CDSoundDevice::SetPrimaryFormat(int newChannels, int newRate, int newBits) {
    channels = newChannels;
    rate = newRate;
    bits = newBits;
}

int32_t CDSoundDevice::PlayDuplicate(const CDSoundBuffer& description, int* slotOut) {
    // The old sound goes before description is read, so description must not be the wrapper held
    // in this slot.
    slots[nextSlot].reset();
    if (!output || !description.buffer) return int32_t(kSoundNotInitialised);
    std::unique_ptr<AudioBuffer> copy;
    const AudioResult result = output->DuplicateBuffer(*description.buffer, &copy);
    if (Audio_Failed(result)) return int32_t(result);
    auto duplicate = std::make_unique<CDSoundBuffer>(std::move(copy));
    // Wrapping the copy has just reset loop, pan and level, so they are set afterwards. Replay
    // then sends them to the buffer.
    duplicate->loop = description.loop;
    duplicate->pan = description.pan;
    duplicate->volumeDb = description.volumeDb;
    duplicate->Replay();
    slots[nextSlot] = std::move(duplicate);
    // The caller gets the slot used here but the following one as the result: a play in slot 31
    // writes 31 and answers 0.
    if (slotOut) *slotOut = nextSlot;
    nextSlot = (nextSlot + 1) % kSlotCount;
    return nextSlot;
}

// nextSlot is not moved, so the ring goes on in order and does not look for the slots emptied
// here.
void CDSoundDevice::ReleaseFinished() {
    for (std::unique_ptr<CDSoundBuffer>& slot : slots)
        if (slot && !slot->IsPlaying()) slot.reset();
}

void CDSoundDevice::ReleaseAll() {
    for (std::unique_ptr<CDSoundBuffer>& slot : slots) slot.reset();
    nextSlot = 0;
}

void CDSoundDevice::ReleaseSlot(int n) {
    if (n < 0 || n >= kSlotCount || !slots[n]) return;
    if (slots[n]->IsPlaying()) slots[n]->Stop();
    slots[n].reset();
}

void CDSoundDevice::Release() {
    // The duplicates go before the output that made them.
    ReleaseAll();
    output.reset();
}

std::unique_ptr<AudioBuffer> CDSoundDevice::CreateStaticBuffer(uint32_t bytes, const AudioWaveFormat& format) {
    std::unique_ptr<AudioBuffer> buffer;
    // The result code is not looked at: the pointer starts null, and a null pointer is what
    // callers test for.
    if (output) output->CreateBuffer({kSoundStaticBufferFlags, bytes, format}, &buffer);
    return buffer;
}

std::unique_ptr<AudioBuffer> CDSoundDevice::CreateStreamBuffer(uint32_t bytes, const AudioWaveFormat& format) {
    std::unique_ptr<AudioBuffer> buffer;
    if (output) output->CreateBuffer({kSoundStreamBufferFlags, bytes, format}, &buffer);
    return buffer;
}

std::unique_ptr<CDSoundBuffer> CDSoundDevice::CreateFromWave(const uint8_t* image, uint32_t bytes) {
    DxWaveData wave;
    AudioWaveFormat format;
    if (!DxWaveData_Parse(&wave, image, bytes) || !DxWaveData_GetFormat(&wave, &format)) return nullptr;
    std::unique_ptr<AudioBuffer> buffer = CreateStaticBuffer(wave.dataSize, Sound_BufferFormat(format, false));
    if (!buffer || !FillBuffer(*buffer, wave.data, wave.dataSize)) return nullptr;
    // The samples have been copied, so the image is needed only during the call. The new wrapper
    // is silent until its owner sets a volume.
    return std::make_unique<CDSoundBuffer>(std::move(buffer));
}

std::unique_ptr<CDSoundBuffer> CDSoundDevice::CreateFromOgg(const uint8_t* image, uint32_t bytes) {
    OggStream stream;
    if (!OggStream_OpenMemory(&stream, OggStreamSource{image, bytes, 0, nullptr})) return nullptr;
    // The size of the decoded sound, not of the image: one second of 16-bit stereo at 44100 Hz
    // takes 176400 bytes. It is tested for being positive before it is used as an unsigned size.
    const int32_t total = OggStream_TotalBytes(&stream);
    if (total <= 0) return nullptr;
    OggWaveFormat format;
    OggStream_GetFormat(&stream, &format);
    std::unique_ptr<AudioBuffer> buffer =
        CreateStaticBuffer(uint32_t(total), AudioWaveFormat_Pcm(format.channels, format.samplesPerSec, 16));
    if (!buffer) return nullptr;
    // The vector starts as zeros, which is silence in 16-bit samples, so a part that the decoder
    // leaves unwritten makes no noise.
    std::vector<uint8_t> staging(static_cast<size_t>(total));
    OggStream_Read(&stream, staging.data(), total, 0);
    if (!FillBuffer(*buffer, staging.data(), uint32_t(total))) return nullptr;
    return std::make_unique<CDSoundBuffer>(std::move(buffer));
}
