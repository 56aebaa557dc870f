// Sound effects by list name and element number. A play request is queued
// and carried out at the manager's next per-frame update, where exclusive
// groups with priorities decide whether a new sound may cut off the one
// that plays. The manager also holds the volume of each volume type and the
// mute of demonstration scenes.
//
// Lists are registered from code (AddList, then SetElement on the list) or
// by the list-script reader; ReloadList loads the sounds of the paths stored
// in a list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/sound_effect_element.h"

class CDSoundDevice;

class CSEff_ElementList {
public:
    CSEff_ElementList(const char* listName, int32_t listIndex);
    virtual ~CSEff_ElementList() = default;

    // Stores element in slot n (growing the list with empty slots) and sets
    // its listIndex: 2 when it replaced an element (deleted), else 1.
    int SetElement(int32_t n, std::unique_ptr<CSoundEffect_Element> element);

    int32_t index = 0;
    std::string name;
    std::vector<std::unique_ptr<CSoundEffect_Element>> elements;
    int32_t count = 0;
    int32_t useTable = 0;
    int32_t tableNum = 0;
};

struct SePendingPlay {
    CSoundEffect_Element* element = nullptr;  // null once cancelled
    int32_t listIndex = -1;
    SePlayRecord* record = nullptr;
};

constexpr int kSeTypeVolumeCount = 8;

class CSoundEffect_Manager {
public:
    CSoundEffect_Manager();
    virtual ~CSoundEffect_Manager();

    int32_t FindList(const char* listName) const;
    CSEff_ElementList* FindListByName(const char* listName, int32_t* indexOut = nullptr) const;
    CSoundEffect_Element* GetElement(const char* listName, int32_t n) const;
    // Null when a list of that name exists already.
    CSEff_ElementList* AddList(const char* listName);
    // Deletes every list of that name (0 when there are no lists at all).
    int RemoveList(const char* listName);
    void DropLists();
    // Loads the sounds of the paths stored in the list, each at its type's
    // volume; 0 when there is no such list.
    int ReloadList(const char* listName);

    // Queues element n of the list; 0 when it is missing or refused.
    int Play(const char* listName, int32_t n, const SePlayRecord* params = nullptr);
    // Queues element of list with the record it plays under (may be null),
    // as Play does once the history has decided: 0 when refused.
    int Queue(const CSEff_ElementList& list, CSoundEffect_Element& element, SePlayRecord* record);
    int PlayNormalSe(int32_t n);
    int PlayNow(CSoundEffect_Element* element, SePlayRecord* record);
    int CanQueue(const CSEff_ElementList& list, const CSoundEffect_Element& element);
    void Update();

    int32_t StopList(int32_t listIndex, int32_t n, int32_t fadeFrames);
    int32_t StopListByName(const char* listName, int32_t n, int32_t fadeFrames);
    int StopGroup(int32_t listIndex, int32_t groupNo, int32_t p, int32_t c, int32_t fadeFrames);
    int StopGroupByName(const char* listName, int32_t groupNo, int32_t p, int32_t c, int32_t fadeFrames);
    CSoundEffect_Element* FindPlayingInGroup(int32_t listIndex, int32_t groupNo) const;
    void StopAll();
    void ClearPending();

    CDSoundDevice* device = nullptr;
    uint8_t loading = 0;
    std::vector<std::unique_ptr<CSEff_ElementList>> lists;
    std::vector<std::unique_ptr<SePendingPlay>> pending;
    int32_t muted = 0;
    int32_t typeVolume[kSeTypeVolumeCount] = {};
    int32_t historyMode = 0;  // 1 while the battle re-simulates frames (sound/sound_history.h)

private:
    // Plays an element now, keeping a nomute element's requested volume.
    void Sound(CSoundEffect_Element& element, SePlayRecord* record);
    static void StopElement(CSoundEffect_Element& element, int32_t fadeFrames);
};

struct SeVolumePair {
    int32_t type;
    int32_t volume;
};

CSoundEffect_Manager& SoundEffect_GetManager();
void SoundEffect_Update();
void SoundEffect_ClearPending();
void SoundEffect_SetCategoryVolumes(const SeVolumePair* pairs, int count);
void SoundEffect_SetTypeVolume(int32_t volume, int32_t type);
// 0 while muted.
int32_t SoundEffect_GetTypeVolume(int32_t type);
// The mute of demonstration scenes: muted unless the DemoSound setting is on,
// then as DemoSceneFlag says (sound/sound_output.h). The category volumes
// apply it, and so does every change of the flag.
void SoundEffect_ApplyDemoMute();
