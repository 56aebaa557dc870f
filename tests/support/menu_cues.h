// The menu cues a test heard: a "normal_se" list whose cue elements are
// silent, and the queued plays read back as cue numbers.
#pragma once
#include <initializer_list>
#include <vector>

#include "sound/sound_effect_element.h"
#include "sound/sound_effect_manager.h"

class MenuCueRecorder {
public:
    explicit MenuCueRecorder(std::initializer_list<int32_t> cues = {143, 150, 156}) {
        CSoundEffect_Manager& manager = SoundEffect_GetManager();
        manager.RemoveList("normal_se");
        manager.ClearPending();
        CSEff_ElementList* list = manager.AddList("normal_se");
        for (int32_t cue : cues) {
            std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&manager);
            known.push_back({element.get(), cue});
            list->SetElement(cue, std::move(element));
        }
    }
    ~MenuCueRecorder() {
        SoundEffect_GetManager().ClearPending();
        SoundEffect_GetManager().RemoveList("normal_se");
    }
    MenuCueRecorder(const MenuCueRecorder&) = delete;
    MenuCueRecorder& operator=(const MenuCueRecorder&) = delete;

    // The cues queued since the last call, in order.
    std::vector<int32_t> Take() {
        std::vector<int32_t> heard;
        CSoundEffect_Manager& manager = SoundEffect_GetManager();
        for (const auto& play : manager.pending)
            for (const Cue& cue : known)
                if (play->element == cue.element) heard.push_back(cue.number);
        manager.ClearPending();
        return heard;
    }

private:
    struct Cue {
        CSoundEffect_Element* element;
        int32_t number;
    };
    std::vector<Cue> known;
};
