// Starting lesson battles from outside the tutorial scene: a character's
// missions loaded by the tutorial loader in the mission run kind, with the
// mission menu (character select in skill training, the single-player
// menu's lesson row) or without it
// (training's "to mission mode", which goes on with the lesson under the
// kept cursor); and the VS screen's set-up of every lesson battle.
#pragma once
#include <cstdint>

// The request of the callers that start missions (character select, the
// single-player menu, training): layer 999, run kind 1.
// The player's character is written into the tutorial manager.
void Missions_BeginLoad(int32_t chara, int32_t overlay, uint8_t skipMenu);
// One frame of the loader; its result (0 running, 1 a mission chosen or
// the menu skipped, 2 left). An ended load releases the loader's screen
// and keeps the set.
int32_t Missions_StepLoad();
void Missions_DrawLoad();
// A load left half-way (the menu went, the game returns to the title): the
// worker joined, the loader and every lesson set released.
void Missions_AbandonLoad();

// The lesson modes' part of the VS screen: the chosen lesson's fighters set
// into the selection slots (a rebuild is forced); the stage the lesson is
// fought on, the one chosen in the lesson menu.
int32_t Lesson_VsScreenSetup();

// Character select's and training's mission hooks and the VS screen's lesson
// set-up.
void LessonStart_InstallHooks();
