/*
 * Runs the battle-data load on a scene resource thread, which is joined before its result is
 * reported ready.
 */
#include "charaselect/load_thread.h"

// Joined here because Body writes `result`, which is destroyed right after this destructor's body.
CCharaSelLoadThread::~CCharaSelLoadThread() { SceneResourceThread_Join(this); }

void CCharaSelLoadThread::Body() { result = CharaSel_LoadBattleData(playKind); }

void CharaSelLoad_Start(CCharaSelLoadThread& loader, int32_t playKind) {
    CharaSel_ReleaseBattleData();
    loader.playKind = playKind;
    loader.result = {};
    if (!SceneResourceThread_Start(&loader)) loader.result.message = "the loader could not start";
}

bool CharaSelLoad_Finished(CCharaSelLoadThread& loader) {
    if (SceneResourceThread_IsRunning(&loader)) return false;
    SceneResourceThread_Join(&loader);
    return true;
}
