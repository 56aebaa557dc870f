// The continue countdown (scene 13): the script "./grpdat/Continue/
// continue.txt" shows it in the shared scene VM under "CScene_Continue",
// with its functions in the table "SceneContinueFunc"; this code feeds it
// the credit object's count, plays the count voices and sounds, and decides
// when the scene may end. The post-match flow runs the same countdown inside
// its own scene through SceneContinue_Init and SceneContinue_Step.
#pragma once
#include <cstdint>
#include <memory>

#include "script/scene_script.h"
#include "sound/sound_effect_element.h"

enum ContinueState : int32_t {
    kContinueCounting = 0,
    kContinueChosen = 1,
    kContinueTimeOver = 10,
};

struct CScene_Continue {
    // The countdown value last announced; -1 none.
    int32_t lastCount = -1;
    SqSceneScript script;
    int32_t state = kContinueCounting;
    // 1 while the script is loaded.
    int32_t loaded = 0;
    // The character whose voices are loaded; below 0 none.
    int32_t voiceChara = -1;
    std::unique_ptr<CSoundEffect_Element> voiceCount;     // "4100", the first count
    std::unique_ptr<CSoundEffect_Element> voiceTimeOver;  // "4102"
};
extern CScene_Continue g_SceneContinue;

constexpr const char* kContinueScript = "./grpdat/Continue/continue.txt";
constexpr const char* kContinueClass = "CScene_Continue";
constexpr const char* kContinueTable = "SceneContinueFunc";
constexpr int32_t kContinueBgm = 82;

// Releases the script, then loads it (and, with a voice character, its three
// voices; "4101" goes into the shared voice slot). 0 when the script does
// not load: nothing is called by name then.
int32_t SceneContinue_Load();
// The script's "Initialize", the continue music and sound, the first voice
// prepared; then the credit object's countdown for the side. 1.
int32_t SceneContinue_Init(int32_t side);
// One frame of the countdown; nonzero when the scene may end.
int32_t SceneContinue_Step(int32_t side);
// The player continued: the continue call (outside normal battles) and the
// script told. 1.
int32_t SceneContinue_DoContinue();
int32_t SceneContinue_Render();
void SceneContinue_SetVoiceChara(int32_t chara);
int32_t SceneContinue_InitDecisionWindow();
int32_t SceneContinue_GetDecisionCount();
int32_t SceneContinue_GetState();
// Hands the count to the script's "SetCount".
void SceneContinue_ShowCount(int32_t count);
// When loaded: the script's "Finalize", the script released, the music
// stopped and the voices freed; 1 then, else 0.
int32_t SceneContinue_Finalize();

// The shared current-voice slot (the continue call lives there): stopped
// and deleted.
void SceneVoice_StopCurrent();
void SceneVoice_SetCurrent(std::unique_ptr<CSoundEffect_Element> voice);
CSoundEffect_Element* SceneVoice_Current();
// A voice element loaded from format with the character's short name for
// both "%s" (the element stays empty of sound when the file is missing).
std::unique_ptr<CSoundEffect_Element> SceneVoice_Load(const char* format, const char* name);

// Scene 13. When the countdown may end it goes to game over, or, when the
// player continued, on with the run from character select.
int32_t SceneProc_Continue();

// Start values (process start; tests).
void SceneContinue_Reset();
