// What character select calls of subsystems built after it. Handed over
// whole with CharaSel_SetServices; an empty entry does nothing and answers
// its documented default.
#pragma once
#include <cstdint>

struct CharaSelCockpitRequest {
    int32_t playKind = 0;
    int32_t chara[2] = {-1, -1};
    int32_t color[2] = {0, 0};
};

struct CharaSelServices {
    // On the battle-data loader thread, once both sides' data loaded: create
    // the battle cockpit for the play kind, load it and give each side its
    // portrait (character and colour). Empty: no cockpit.
    void (*prepareCockpit)(const CharaSelCockpitRequest& request) = nullptr;
    // Whether stage number n (1-99) exists in the stage table. Empty: none.
    bool (*stageExists)(int32_t stage) = nullptr;
    // The scene that follows the select screen once the battle data loaded
    // for the play kind (the VS screen, story select, the online hand-over).
    // Empty: the battle, scene 1.
    int32_t (*nextScene)(int32_t playKind) = nullptr;
};

void CharaSel_SetServices(const CharaSelServices& services);
const CharaSelServices& CharaSel_Services();
