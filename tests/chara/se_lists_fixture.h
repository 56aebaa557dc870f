// Sound-effect lists for natives that play sounds: silent elements that
// every play queues, and what was queued, as "list:index".
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "sound/sound_effect_manager.h"

// Lists of silent elements (twelve unless asked); element n of the l-th list
// carries the user parameter 100 x l + n.
inline void AddSilentSeLists(std::initializer_list<const char*> names, int32_t elements = 12) {
    int32_t l = 0;
    for (const char* name : names) {
        CSEff_ElementList* list = SoundEffect_GetManager().AddList(name);
        for (int32_t n = 0; list && n < elements; ++n) {
            std::unique_ptr<CSoundEffect_Element> element = CSoundEffect_Element::Create(&SoundEffect_GetManager());
            element->userParam = 100 * l + n;
            element->type = 1;  // overlaps itself: every play queues
            list->SetElement(n, std::move(element));
        }
        ++l;
    }
}

inline void DropSeLists() {
    SoundEffect_GetManager().ClearPending();
    SoundEffect_GetManager().DropLists();
}

inline std::vector<std::string> QueuedSe() {
    CSoundEffect_Manager& manager = SoundEffect_GetManager();
    std::vector<std::string> out;
    for (const auto& play : manager.pending) {
        const auto& elements = manager.lists[size_t(play->listIndex)]->elements;
        for (size_t n = 0; n < elements.size(); ++n)
            if (elements[n].get() == play->element)
                out.push_back(manager.lists[size_t(play->listIndex)]->name + ":" + std::to_string(n));
    }
    return out;
}
