// The loader thread of the select screens: runs the battle-data load of the
// selection slots for a play kind while the screen keeps drawing.
#pragma once
#include <cstdint>

#include "charaselect/battle_data_load.h"
#include "scene/scene_resource_thread.h"

class CCharaSelLoadThread : public CSceneResourceThread {
public:
    ~CCharaSelLoadThread() override;
    void Body() override;

    int32_t playKind = 0;
    CharaSelLoadResult result;
};

// Starts a load; a loader that cannot start answers at once with a failure.
void CharaSelLoad_Start(CCharaSelLoadThread& loader, int32_t playKind);
// True once the load is over (joined); its result is then in `result`.
bool CharaSelLoad_Finished(CCharaSelLoadThread& loader);
