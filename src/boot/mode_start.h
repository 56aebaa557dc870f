// Starting a game mode: the one operation every menu calls to start single
// play, versus, training or the tutorial, the mode list of scene 4 that maps
// a chosen key text to a mode or a scene, and the small helpers the scene
// procedures share (the music volume reset, the any-decide test, the demo
// and music queries, a side's reset, the arcade credit set-up).
#pragma once
#include <cstdint>

#include "shell/play_modes.h"
#include "shell/scene_state.h"

// Records the play type and mode and, with go set, switches to the mode's
// first scene: story select for CsStory, scene 40 for the tutorial, else
// character select (entered value 90 for entry kind 1). A play type above 6
// only sets the side word and clears the player names. Always 1.
int32_t SceneProc_StartMode(int32_t side, int32_t playType, int32_t value, int32_t mode, uint8_t go,
                            int32_t kind, int32_t entryKind);
// The versus set-up without a scene change.
void SceneProc_VersusSetup(int32_t side);

// Scene 4: the mode list, and what a chosen key text starts. Always 1.
int32_t MainMenuSelect();
// Acts on one key text of the list as a decision by side would.
void MainMenu_StartByKey(const char* key, int32_t side);
// The key text of a mode name of the command line ("arcade": single play as
// "NormalBattle", "versus", "cvc", "training" as the title's quick training,
// "tutorial"); null for a name it does not know.
const char* ModeStart_KeyOfName(const char* name);
// The names ModeStart_KeyOfName knows, for messages.
const char* ModeStart_Names();
// The key text of a demo name of the command line ("arcade": arcade with
// both sides played by the CPU); null for a name it does not know.
const char* ModeStart_DemoKeyOfName(const char* name);

// demoPlay 0 (and the sound layer told), then the music and the sound
// effects at the settings' volumes (sound/sound_settings.h).
void MusicVolumeReset();
// Sets demoPlay and tells the sound layer, which mutes the music and the
// sound effects during demos unless the attract-sound option is on.
void SceneState_SetDemoPlay(int32_t value);

// True when the credit object saw an input, or any pad pressed a button of
// its sub-button mask or decide this frame.
bool SceneProc_IsAnyDecidePressed();
// Whether an attract demo plays: demoPlay in scenes 1, 10-18 and 24-30; in
// the title, whether neither side has entered; otherwise false.
bool SceneProc_IsDemoPlay();
// The music is heard: the attract-sound option is on or no demo plays.
bool SceneProc_IsBgmAudible(const SceneState& state);
// A side's battle info reset and its pad unassigned.
void SceneProc_ResetSide(int32_t side);
// Scene 53's set-up: the credit play state reset, the total-time clock
// restarted, counters, name entry, voices, "normal_se" and music stopped,
// the arcade flag set and both sides' pads unassigned.
void SceneProc_ArcadeCreditSetup();

// The scenes' return-to-title check: allows leaving for this frame and, when
// the scene must go back to the title, goes there; true when it left.
bool SceneProc_ReturnToTitleCheck();

// Start values (process start; tests).
void ModeStart_Reset();
