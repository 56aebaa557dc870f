// How scenes play a talk: Talk_Start (or one of the arcade starts), then once
// a frame Talk_Update and Talk_Draw until Talk_Update answers 1 (finished)
// or Talk_IsLoadError does, then Talk_Release. One engine serves every talk:
// the first start makes it, later starts reuse it, the release ends it.
#pragma once
#include <cstddef>
#include <cstdint>

class TalkEngine;

// The engine; null while none exists.
TalkEngine* Talk_Engine();

// Stops the music, makes the engine when there is none, unloads and resets
// it (releasing the talk actors) and records the caller's scene kind
// (Talk_IsTalkScene of the caller's scene).
void Talk_Start(int32_t sceneKind);
// Unloads and destroys the engine; nothing when there is none.
void Talk_Release();
// 0 without an engine; otherwise one frame, and 1 once the talk finished.
int32_t Talk_Update();
void Talk_Draw();
int32_t Talk_IsLoadError();

// The arcade talks of the talk side's character in the current game mode:
// each starts a talk of its kind from the first script that exists and
// answers 1, or releases the engine and answers 0 when none does.
// Talk 00 at the course's start; talk 40 before a stage's fight (40 with the
// stage position + 1, else 41 with the stage's talk value); talk 60 after it
// (60 with the stage position + stageOffset, else 61 with the talk value).
int32_t Talk_StartArcadeTalk00(int32_t sceneKind);
int32_t Talk_StartArcadeTalk40(int32_t sceneKind);
// The arcade mark of a VS screen reached from a talk: the winner demo that
// played the talk before the fight fought again marks it, and the VS screen
// of that fight takes it (always clearing it) and skips its own copy of the
// talk. The mark holds the stage it was made for, so a course given up at
// the continue leaves nothing for the next course's VS screen.
void Talk_MarkVsReachedFromTalk();
bool Talk_TakeVsReachedFromTalk();
int32_t Talk_StartArcadeTalk60(int32_t sceneKind, int32_t stageOffset);
// The ending talk 90 of the talk side's character (kind code 5, 7 in the
// boss-rush categories 6 and 7), its ending information recorded first. The
// talk goes on through the ending's staff roll and last pictures.
int32_t Talk_StartArcadeTalk90(int32_t sceneKind);
// After a talk left through its pause menu for character select (ending
// mode 7) or the main menu (8): switches to the title scene with entered
// value 10000 or 1 and answers 1; otherwise 0.
constexpr int32_t kTalkEnteredCharaSelect = 10000;
int32_t Talk_ApplyEndingChoice();
// The arcade script path of talk number (value -1: the form without one)
// for the talk side's character in the current category; false for a
// category without talk scripts.
bool Talk_BuildArcadePath(int32_t number, int32_t value, char* out, size_t capacity);

// A talk of a script of the caller's own (kind taken from its name).
int32_t Talk_StartScript(int32_t sceneKind, const char* path);

// Releases the battle objects 4-10 standing in talks as actors.
void TalkActor_ReleaseAll();

// A full-screen colour over everything (layer 999) until cleared; 0 none.
// "@TALK_IN@" clears it: a scene may cover its picture with it while the
// talk it starts is not ready to be seen.
void Talk_SetOverlay(uint32_t colour);
void Talk_ClearOverlay();
uint32_t Talk_Overlay();

// The battle's characters: a v whose low byte is 0 hides them, any other
// shows them ("@CHARA_VIEW@", the companion script).
void Talk_SetCharaHidden(int32_t v);
// A black 1280 x 720 rectangle on the layer at alpha (level mod 128) x 2.
void Talk_DrawDarkScreen(int32_t layer, int32_t level);
// Its colour: black, alpha (level mod 128) x 2.
constexpr uint32_t Talk_DarkScreenColour(int32_t level) { return uint32_t(level & 127) << 25; }
