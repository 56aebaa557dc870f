// The fades that scale output by a percentage moving linearly over a number
// of frames: one for the BGM and one for each of the two sound-effect volume
// types (0 sound effects, 1 voices). They are stepped once per frame (by the
// sound tail, or by the battle's frames while a battle owns them, see
// sound/sound_frame.h) and are part of the battle state: their snapshot
// restores them exactly, so a rollback continues the same line.
#pragma once
#include <cstddef>
#include <cstdint>

struct CSoundProc_Fade {
    int32_t remaining = 0;  // frames left
    int32_t total = 0;      // frames of the fade
    int32_t target = 100;   // percent, 0-100
    int32_t start = 100;    // percent when the fade began
    int32_t current = 100;  // percent now; 100 leaves the volume alone

    void Reset();
    // Fades from the current percent to target (clamped to 0-100) over frames
    // (negative counts as 0).
    void Start(int32_t frames, int32_t newTarget);
    // One frame. A fade over N frames gives start + (target - start) x (k - 1)
    // / N at step k = 1..N and reaches the target at step N + 1; false once
    // there is nothing left to do.
    bool Step();
    // The five fields as big-endian words: kFadeSnapshotBytes, or 0 when
    // they do not fit (nothing written) or the input is short (unchanged).
    size_t Save(uint8_t* out, size_t room) const;
    size_t Load(const uint8_t* in, size_t size);

    bool operator==(const CSoundProc_Fade&) const = default;
};

// The fade of one sound-effect volume type.
struct CSoundProc_Fade_SE {
    int32_t id = 0;  // the volume type it serves
    CSoundProc_Fade fade;
};

constexpr int kSoundEffectFadeTypes = 2;
constexpr size_t kFadeSnapshotBytes = 20;
constexpr size_t kSeFadeSnapshotBytes = 4 + kFadeSnapshotBytes;
// The sound section of the battle state: the BGM fade, then both
// sound-effect fades with their ids.
constexpr size_t kSoundFadesSnapshotBytes = kFadeSnapshotBytes + kSoundEffectFadeTypes * kSeFadeSnapshotBytes;

// The BGM fade. Whatever changes its percent applies the BGM volume again.
CSoundProc_Fade& BgmFade_Get();
void BgmFade_Reset();
void BgmFade_Start(int32_t frames, int32_t target);
bool BgmFade_Step();
size_t BgmFade_Save(uint8_t* out, size_t room);
// Applies the BGM volume again when any field changed.
size_t BgmFade_Load(const uint8_t* in, size_t size);

// The fade of a sound-effect volume type; null for types without one.
CSoundProc_Fade* SeFade_Get(int32_t volumeType);
void SeFade_Start(int32_t volumeType, int32_t frames, int32_t target);
// Steps type 0, then type 1; true when either moved.
bool SeFade_StepAll();
void SeFade_ResetAll();
// Each fade as its id and its five fields.
size_t SeFade_SaveAll(uint8_t* out, size_t room);
// Sets *changed to 1 when any fade's five fields differ from before (the ids
// are taken as stored and not compared).
size_t SeFade_LoadAll(const uint8_t* in, size_t size, uint8_t* changed);

// The whole sound section (kSoundFadesSnapshotBytes) in one call. Loading
// applies the sound-effect volumes again when a sound-effect fade changed.
size_t SoundFades_Save(uint8_t* out, size_t room);
size_t SoundFades_Load(const uint8_t* in, size_t size);
