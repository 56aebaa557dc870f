// The end of a single-player run: game over (scene 18), game clear (19) and
// the unlock notices that follow a clear (20). Each loads what it shows on a
// background loader while the now-loading screen runs (load state 0 start,
// 1 waiting, 2 loaded), then runs its script or notice until it is done,
// and never ends while either side's credit entry is active.
#pragma once
#include <cstdint>
#include <memory>

#include "scene/scene_resource_thread.h"
#include "script/scene_script.h"
#include "sound/sound_effect_element.h"

enum SceneLoadState : int32_t {
    kSceneLoadStart = 0,
    kSceneLoadWaiting = 1,
    kSceneLoadDone = 2,
};

// Game-clear kinds: 1 and 2 skip the presentation.
enum GameClearKind : int32_t {
    kGameClearNormal = 0,
    kGameClearToTitle = 1,
    kGameClearToTitleHub = 2,
};

constexpr int32_t kGameEndBgm = 83;
constexpr int32_t kUnlockItemCount = 4;

// The items won during the run, and the notices still to show.
struct UnlockNotices {
    uint8_t unlocked[kUnlockItemCount] = {};
    uint8_t notices[kUnlockItemCount] = {};
    int32_t pending = 0;
};
extern UnlockNotices g_UnlockNotices;

struct CScene_GameOver {
    SqSceneScript script;
};
struct CScene_GameClear {
    SqSceneScript script;
    std::unique_ptr<CSoundEffect_Element> voice;
};
extern CScene_GameOver g_SceneGameOver;
extern CScene_GameClear g_SceneGameClear;

// The scripts and their calls. A load answers whether the script loaded.
bool SceneGameOver_Load();
void SceneGameOver_Init();
bool SceneGameClear_Load();
void SceneGameClear_Init();
void SceneGameClear_Update();
// Each: "Finalize" when loaded, then the script released (and the game
// clear's voice freed).
void SceneGameOver_Finalize();
void SceneGameClear_Finalize();

// The loaders of scenes 20, 19 and 18; each reports status 1.
class COpenSecCharResourceThread : public CSceneResourceThread {
public:
    ~COpenSecCharResourceThread() override { SceneResourceThread_Join(this); }
    void Body() override;
};
class CGameClearResourceThread : public CSceneResourceThread {
public:
    ~CGameClearResourceThread() override { SceneResourceThread_Join(this); }
    void Body() override;
};
class CGameOverResourceThread : public CSceneResourceThread {
public:
    ~CGameOverResourceThread() override { SceneResourceThread_Join(this); }
    void Body() override;
};

// One scene's loading record.
struct SceneLoadRecord {
    int32_t state = kSceneLoadStart;
    int32_t counter = 0;
};

int32_t SceneProc_GameOver();
int32_t SceneProc_GameClear();
int32_t SceneProc_UnlockNotice();

// The scripts finalised and every record back to its start (process start,
// the release of every scene, tests).
void SceneGameEnd_Reset();
