// The current stage: loading stage n (its 3D scene into the scene view and
// its lookups into slots 0 and 1), what is loaded, and its release.
//
// A stage may load on a loader thread (the VS screen's): the scene file is
// read and its pictures decoded there; the textures are made on the game
// thread at the first draw (stage/fbx_scene_view.h).
#pragma once
#include <cstdint>
#include <string>

#include "stage/bg_list_entry.h"

// Loads stage n; false with nothing changed for n outside 0-99 or a stage
// the list lacks. True when the entry names a folder, whose scene
// "bg/<folder>/bg.fbx.bin" is read (a missing scene leaves the stage loaded
// without one).
bool BtlBg_LoadStage(int32_t n);
// The scene path a stage's folder gives, before ".bin" is appended.
std::string BtlBg_ScenePath(const char* folder);

int32_t BtlBg_GetCurrentStage();
bool BtlBg_IsStageLoaded();
bool BtlBg_HasCurrentStage();
// The current entry, or the built-in default entry while none is current.
const BgListEntry& BtlBg_GetCurrentEntry();
bool BtlBg_IsLoadedStage(int32_t n);
bool BtlBg_HasShadowLight();
int32_t BtlBg_GetShadowLightCount();

// The stage setting the battle and practice settings keep.
int32_t BtlBg_GetStageSetting();
void BtlBg_SetStageSetting(int32_t value);

// Makes the next of the loaded stage's pictures into its texture (game
// thread, after any loader thread finished): a load spreads them over its
// frames, one a call, so the battle's first drawn frame finds them made and
// a run that draws only now and then (a headless online side's screenshots)
// never holds a battle frame for them. False once none is left to make.
bool BtlBg_MakeNextTexture();

// Deletes the stage's scene and resets the scene view; no stage is current
// and its presentation must be prepared again.
void BtlBg_ReleaseScene();
// Everything of the stage: its lookups, presentation and scene.
void BtlBg_ReleaseStage();
