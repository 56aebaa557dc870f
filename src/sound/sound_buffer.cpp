/*
 * Drives one audio buffer: Attach takes it over silent, the setters store a value and pass it on
 * at once, and Play sends the stored pan and level again before starting. Resume and Replay share
 * Restart and differ only in the position they start from. The methods allow for a wrapper that
 * holds no buffer.
 */
#include "sound/sound_buffer.h"

#include <cmath>

int32_t Snd_VolumeToDb(int32_t linear) {
    if (linear <= 0) return kAudioVolumeMin;
    if (linear >= 10000) return kAudioVolumeMax;
    // The factor is the single-precision 33.2, widened: the game's table of
    // levels was tuned against exactly these values.
    const double factor = double(33.2f);
    // For 5000, log10(0.5) is about -0.30103, which gives -999.42 and is truncated toward zero to
    // -999.
    return int32_t(std::log10(double(linear) / 10000.0) * factor * 100.0);
}

CDSoundBuffer::CDSoundBuffer(std::unique_ptr<AudioBuffer> wrapped) { Attach(std::move(wrapped)); }

CDSoundBuffer::~CDSoundBuffer() {
    // Goes to the buffer directly: in a destructor the virtual Stop would no longer reach a
    // derived class.
    if (buffer) buffer->Stop();
}

void CDSoundBuffer::Attach(std::unique_ptr<AudioBuffer> wrapped) {
    buffer = std::move(wrapped);
    if (!buffer) return;
    buffer->SetPan(0);
    pan = 0;
    volumeDb = Snd_VolumeToDb(0);
    buffer->SetVolume(volumeDb);
    volume = 0;
    loop = 0;
    state = SoundBufferState_Playing;
    size = buffer->Size();
}

AudioResult CDSoundBuffer::Stop() { return buffer ? buffer->Stop() : kSoundNotInitialised; }

AudioResult CDSoundBuffer::Play() {
    if (!buffer) return kSoundNotInitialised;
    buffer->SetVolume(volumeDb);
    buffer->SetPan(pan);
    return buffer->Play(loop == 1 ? kAudioPlayLooping : 0);
}

AudioResult CDSoundBuffer::Restart(bool fromStart) {
    if (!buffer) return kSoundNotInitialised;
    // A lost buffer is restored before it is used. State is set after Stop, so it ends as Playing
    // whatever an overriding Stop leaves in it, and the position is moved while the sound is
    // stopped.
    RestoreIfLost();
    Stop();
    state = SoundBufferState_Playing;
    if (fromStart) buffer->SetCurrentPosition(0);
    return Play();
}

AudioResult CDSoundBuffer::Resume() { return Restart(false); }

AudioResult CDSoundBuffer::Replay() { return Restart(true); }

int CDSoundBuffer::RestoreIfLost() {
    if (!buffer || !(buffer->Status() & kAudioStatusBufferLost)) return 1;
    return Audio_Failed(buffer->Restore()) ? 0 : 1;
}

int CDSoundBuffer::SetVolume(int32_t linear) {
    if (!buffer) return 0;
    volume = linear;
    volumeDb = Snd_VolumeToDb(linear);
    buffer->SetVolume(volumeDb);
    return 1;
}

int CDSoundBuffer::SetVolumeDb(int32_t db) {
    if (!buffer) return 0;
    // The linear volume is left as it was, so it may differ from volumeDb; Play uses volumeDb.
    volumeDb = db;
    buffer->SetVolume(db);
    return 1;
}

int CDSoundBuffer::SetPan(int32_t newPan) {
    if (!buffer) return 0;
    pan = newPan;
    buffer->SetPan(newPan);
    return 1;
}

int CDSoundBuffer::IsPlaying() const { return buffer && (buffer->Status() & kAudioStatusPlaying) ? 1 : 0; }

int CDSoundBuffer::Rewind() {
    if (buffer) buffer->SetCurrentPosition(0);
    return 1;
}

void CDSoundBuffer::StopAndRelease() {
    Stop();
    buffer.reset();
}
