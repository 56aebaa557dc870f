// One playable sound effect: a whole-sound buffer loaded from a WAVE (or
// Ogg) file, with the attributes its list gives it. Play type 1 plays a
// fresh duplicate in one of the device's 32 slots so the sound can overlap
// itself; other types restart the element's own buffer. Every operation on
// an element without a buffer succeeds without effect, so a missing sound
// file never stops the game.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "sound/se_play_record.h"
#include "sound/sound_buffer.h"

class CSoundEffect_Manager;

// The prio of an element without a priority.
constexpr int16_t kSePrioNone = -30000;

enum SeVolumeType : int32_t { SeVolumeType_Effect = 0, SeVolumeType_Voice = 1 };

class CSoundEffect_Element {
public:
    static std::unique_ptr<CSoundEffect_Element> Create(CSoundEffect_Manager* owner);
    virtual ~CSoundEffect_Element();

    void Init(CSoundEffect_Manager* owner);
    // Release, then the defaults with no manager.
    void Reset();

    // Loads path + ".wav" through the file layer. 0 without a manager or
    // device, or when the file cannot be read whole or is no sound.
    int Load(const char* filePath);
    // A WAVE or Ogg image (the caller keeps it). 0 without a manager or
    // device or when no buffer could be made.
    int LoadFromMemory(const uint8_t* image, uint32_t bytes);
    // The same for the global manager.
    int LoadForManager(const uint8_t* image, uint32_t bytes);
    uint32_t GetSize() const;
    int Reload();
    void SetPath(const char* text);
    void FreePath();

    // Plays (own buffer restarted, or a duplicate for type 1, whose slot is
    // noted in record when one is given). 1.
    int Play(SePlayRecord* record);
    int PlayIfLoaded(SePlayRecord* record);
    int PlayAtVoiceVolume();
    // Applies v scaled by the element's volume, its type's fade (unless
    // nofade) and a running fade-out. 1.
    int SetVolume(int32_t v);
    int ApplyTypeVolume();
    int StopNow();
    int Pause();
    int Resume();
    // One frame of a fade-out: attenuate, or stop at its last frame.
    void FadeStep();
    // Whether the own buffer plays (duplicates are not seen).
    int IsPlaying() const;
    void ReleaseBuffer();
    void Release();

    CSoundEffect_Manager* manager = nullptr;
    std::unique_ptr<CDSoundBuffer> buffer;
    std::string path;  // empty when none is stored
    int16_t type = 0;
    int16_t check = 0;
    int16_t group = -1;
    int16_t prio = kSePrioNone;
    uint8_t nomute = 0;
    uint8_t nofade = 0;
    int32_t volume = 10000;
    int32_t volumeType = SeVolumeType_Effect;
    int32_t requestedVolume = 10000;
    int16_t fadeTotal = 0;
    int16_t fadeRemaining = 0;
    int16_t pathIndex = 0;
    int32_t userParam = 0;
    SePlayHistory history;  // its plays, for rollback (sound/sound_history.h)
    int32_t listIndex = -1;

private:
    CSoundEffect_Element() = default;
    void StopAndRewind();
};
