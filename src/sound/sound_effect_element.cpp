/*
 * Loads, plays and fades one sound effect. Load reads a file and hands its bytes to
 * LoadFromMemory, which has the manager's device make the buffer; without a manager and device
 * nothing is loaded. SetVolume keeps the caller's level in requestedVolume and sends a scaled one
 * to the buffer, so each fade step starts from the full level and not from one already lowered.
 * FadeStep has to be called repeatedly while a fade runs, and playing, pausing, resuming or
 * stopping a loaded element ends the fade.
 */
#include "sound/sound_effect_element.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/dx_file.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_fades.h"

std::unique_ptr<CSoundEffect_Element> CSoundEffect_Element::Create(CSoundEffect_Manager* owner) {
    std::unique_ptr<CSoundEffect_Element> element(new CSoundEffect_Element);
    element->Init(owner);
    return element;
}

CSoundEffect_Element::~CSoundEffect_Element() { Release(); }

void CSoundEffect_Element::Init(CSoundEffect_Manager* owner) {
    manager = owner;
    buffer.reset();
    path.clear();
    type = 0;
    check = 0;
    group = -1;
    prio = kSePrioNone;
    nomute = 0;
    nofade = 0;
    volume = 10000;
    volumeType = SeVolumeType_Effect;
    requestedVolume = 10000;
    fadeTotal = 0;
    fadeRemaining = 0;
    pathIndex = 0;
    userParam = 0;
    history.Clear();
    listIndex = -1;
}

// Release alone keeps the manager, the volumes and the play history; Init clears those too. With
// the manager null, Load answers 0 until one is set again.
void CSoundEffect_Element::Reset() {
    Release();
    Init(nullptr);
}

int CSoundEffect_Element::Load(const char* filePath) {
    if (!manager || !manager->device || !filePath) return 0;
    // The old sound goes first, so a failed load leaves the element without a buffer. The path is
    // not touched, which matters because Reload passes the text of path itself as filePath.
    ReleaseBuffer();
    std::string name = filePath;
    // The name always gets ".wav", but the content decides the decoder: Ogg data under that name
    // is loaded as Ogg.
    Sound_AppendKindExtension(SoundKind_Wave, name);
    CDxFile file;
    if (!file.Open(name.c_str())) return 0;
    const uint32_t size = file.GetSize();
    std::vector<uint8_t> image(size);
    if (size == 0 || !file.Read(image.data(), size, size) || file.GetTransferred() != size) return 0;
    return LoadFromMemory(image.data(), size);
}

int CSoundEffect_Element::LoadFromMemory(const uint8_t* image, uint32_t bytes) {
    if (!manager || !manager->device) return 0;
    ReleaseBuffer();
    // The kind test looks at 64 bytes; a shorter image (a tiny WAVE) is
    // tested on a zero-padded copy rather than read past its end.
    uint8_t first[kSoundDetectBytes] = {};
    if (image) std::memcpy(first, image, std::min<uint32_t>(bytes, kSoundDetectBytes));
    const int kind = image ? Sound_DetectKind(first) : SoundKind_Unreadable;
    if (kind == SoundKind_Wave) buffer = manager->device->CreateFromWave(image, bytes);
    if (kind == SoundKind_Ogg) buffer = manager->device->CreateFromOgg(image, bytes);
    if (!buffer) return 0;
    buffer->SetLoop(0);
    return 1;
}

int CSoundEffect_Element::LoadForManager(const uint8_t* image, uint32_t bytes) {
    manager = &SoundEffect_GetManager();
    return LoadFromMemory(image, bytes);
}

uint32_t CSoundEffect_Element::GetSize() const { return buffer ? buffer->size : 0; }

int CSoundEffect_Element::Reload() { return path.empty() ? 0 : Load(path.c_str()); }

void CSoundEffect_Element::SetPath(const char* text) { path = text ? text : ""; }

void CSoundEffect_Element::FreePath() { path.clear(); }

int CSoundEffect_Element::Play(SePlayRecord* record) {
    // Having no sound loaded is not an error: the call answers 1 and nothing plays.
    if (!buffer) return 1;
    fadeTotal = fadeRemaining = 0;
    // Type 1 plays a copy, so a new play does not cut off the last one. The copy takes the level
    // the buffer has now, and later SetVolume or StopNow calls on this element do not reach it.
    if (type == 1) {
        int slot = -1;
        const int32_t result = manager && manager->device ? manager->device->PlayDuplicate(*buffer, &slot)
                                                          : int32_t(kSoundNotInitialised);
        if (result >= 0 && record) {
            record->slot = slot;
            record->hasSlot = 1;
        }
    } else {
        buffer->Replay();
        // The buffer may still hold a level lowered by a fade; with the fade cleared above, this
        // brings back the full one.
        SetVolume(requestedVolume);
    }
    return 1;
}

int CSoundEffect_Element::PlayIfLoaded(SePlayRecord* record) { return buffer ? Play(record) : 1; }

int CSoundEffect_Element::PlayAtVoiceVolume() {
    SetVolume(SoundEffect_GetTypeVolume(SeVolumeType_Voice));
    // Type 0 makes Play use the element's own buffer. The new type and group stay in force after
    // this play.
    type = 0;
    group = 0;
    if (buffer) Play(nullptr);
    return 1;
}

int CSoundEffect_Element::SetVolume(int32_t v) {
    if (!buffer) return 1;
    requestedVolume = v;
    // For a volume of 8000, a request of 5000 becomes 4000. A type fade at 50 makes it 2000, and
    // an element fade with 3 of 10 steps left makes it 600. The flag nofade skips only the type
    // fade.
    if (volume != 10000) v = int32_t(float(volume) / 10000.0f * float(v));
    if (!nofade) {
        const CSoundProc_Fade* fade = SeFade_Get(volumeType);
        if (fade && fade->current != 100) v = v * fade->current / 100;
    }
    if (fadeTotal > 0) v = v * fadeRemaining / fadeTotal;
    buffer->SetVolume(v);
    return 1;
}

int CSoundEffect_Element::ApplyTypeVolume() {
    return manager ? SetVolume(SoundEffect_GetTypeVolume(volumeType)) : 1;
}

void CSoundEffect_Element::StopAndRewind() {
    if (!buffer) return;
    buffer->Stop();
    buffer->Rewind();
}

int CSoundEffect_Element::StopNow() {
    fadeTotal = fadeRemaining = 0;
    StopAndRewind();
    return 1;
}

int CSoundEffect_Element::Pause() {
    fadeTotal = fadeRemaining = 0;
    // No rewind here, unlike StopNow, so Resume goes on from the same position.
    if (buffer) buffer->Stop();
    return 1;
}

int CSoundEffect_Element::Resume() {
    fadeTotal = fadeRemaining = 0;
    if (!buffer) return 1;
    buffer->Resume();
    // Resume starts the buffer at its stored level, which a cancelled fade may have lowered, so
    // the level is worked out again.
    return SetVolume(requestedVolume);
}

void CSoundEffect_Element::FadeStep() {
    if (fadeTotal <= 0) return;
    // With both counters at 3 and a level of 9000 not otherwise scaled, the calls give 6000, then
    // 3000, then stop the sound.
    if (--fadeRemaining > 0) {
        SetVolume(requestedVolume);
        return;
    }
    StopAndRewind();
    // Ends the fade, so further calls return at once and a later SetVolume is not multiplied by 0.
    fadeTotal = 0;
}

int CSoundEffect_Element::IsPlaying() const { return buffer ? buffer->IsPlaying() : 0; }

void CSoundEffect_Element::ReleaseBuffer() {
    StopNow();
    buffer.reset();
}

void CSoundEffect_Element::Release() {
    ReleaseBuffer();
    FreePath();
    type = 0;
    check = 0;
    prio = kSePrioNone;
    nomute = 0;
    nofade = 0;
}
