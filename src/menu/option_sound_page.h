// The Sound page (kind 1): master, music, effect and voice volume in steps
// of one percent, stored at once and so heard at once (the options apply the
// settings every frame). While the cursor is on the effect volume a sample
// effect repeats every second; on the voice volume a line of the current
// system voice plays when the cursor arrives or the volume changes. The
// options list and the pause menu open it through the page factory.
//
// Menus step faster on this page: its key repeat is (20, 1), (60, 4),
// (0, 2) for the three repeat stages while it exists, the normal repeat
// again once it is gone.
#pragma once
#include <cstdint>
#include <memory>

#include "menu/option_row_page.h"

class CSoundEffect_Element;

constexpr int32_t kSoundPagePercents = 101;
// Items 0-3: master, music, effects, voice.
constexpr int32_t kSoundPageVolumes = 4;
constexpr int32_t kSoundPageEffectItem = 2;
constexpr int32_t kSoundPageVoiceItem = 3;
// The sample effect: element 6 of "normal_se", every 60 frames.
constexpr int32_t kSoundPageSampleEffect = 6;
constexpr int32_t kSoundPageEffectPeriod = 60;

class COptionSound : public OptionRowPage {
public:
    explicit COptionSound(int32_t mode = kOptionInputAny);
    ~COptionSound() override;

    void ResetToDefaults() override;
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;
    int32_t Update() override;

    // The line of the system voice (null before BuildItems).
    CSoundEffect_Element* VoiceSample() const { return voiceSample.get(); }
    bool VoiceSamplePlaying() const { return voicePlaying; }

protected:
    int32_t DefaultChoice(int32_t item) const override;

private:
    void StepEffectSample();
    void StepVoiceSample();
    void StopVoiceSample();

    int32_t effectTimer = 0;
    char percentTexts[kSoundPagePercents][8] = {};
    int32_t lastCursor = 0;
    int32_t lastVoiceVolume = 0;
    std::unique_ptr<CSoundEffect_Element> voiceSample;
    bool voicePlaying = false;
};
