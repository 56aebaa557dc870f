// The super-move black-out: the fighters' scripts queue cut-in requests
// (g_BtlCutInList); once a frame the black-out steps them, picks the one
// shown, plays the cut-in background ("bg00") behind the fighters while a
// super's black-out holds, and the "finish" flash ("spfinish_00") when the
// round flow asks for it. It also owns three fixed fade slots (kinds 100,
// 101, 102) that the fade natives fill. The stage dims by its darkness, and
// objects marked for it vanish while the screen is fully dark.
//
// The black-out's words live in the list's drawer words, its two
// animations in the list's animations and its slots behind the list's
// held requests, so the list's snapshot block carries all of it.
#pragma once
#include <array>
#include <cstdint>

#include "chara/effects/cut_in.h"
#include "sprite/pani_anime.h"

class DxDrawList;

enum BtlCutInKind : int32_t {
    kCutInKindSuper = 0,     // the black-out with the cut-in background
    kCutInKindHalf = 1,      // at most half dark, no background
    kCutInKindSlotFirst = 100,
    kCutInKindStageSlot = 102,  // the slot that also dims the stage
    kCutInKindOverride = 255,   // shown over every other request
};

// The program's one black-out: its pattern data and its three slots.
struct BtlCutInBlackOut {
    CPaniData background;
    std::array<BtlCutInRequest, 3> slots;
};
extern BtlCutInBlackOut g_BtlCutInBlackOut;

constexpr const char* kCutInPatternFile = "./grpdat/cutinBG/cutinBG00.pat";
// The black-out's layers sit just above the stage (250 and below) and
// under the fighters and effects (256 on), so a super's fighter shows in
// front of its cut-in background.
constexpr int32_t kCutInBasePriority = 251;

// Loads "./grpdat/cutinBG/cutinBG00.pat" (missing: the background stays
// empty, the full-screen layers still work) and builds both animations.
void BtlCutIn_Load();
void BtlCutIn_Release();
// Before each battle: empty queue, nothing shown, the request count back
// to 0, animations hidden, the slots done, the flash words 0.
void BtlCutIn_Reset();
// A copy of the request joins the queue, drawn at the base priority.
void BtlCutIn_Enqueue(const BtlCutInRequest& request);
// The requests of `side` end: a held one keeps at most 30 hold frames, one
// that has not reached its hold skips it.
void BtlCutIn_EndBySource(int32_t side);
// The same for the slot of kind 100 to 102.
void BtlCutIn_EndSlot(int32_t kind);
// Copies the request's timing, colour and level into the slot of its kind.
void BtlCutIn_SetSlot(const BtlCutInRequest& request);
// The queue index of the request shown, -1 for none: lower kinds win, 255
// outright, and among equal kinds the later of two equally strong ones.
int32_t BtlCutIn_SelectCurrent();
// Another queued request (another serial) of the same kind and phase.
bool BtlCutIn_HasRival(const BtlCutInRequest& request);
// Another queued request (any, for none) of kind 0 or 255.
bool BtlCutIn_HasBlocking(const BtlCutInRequest* request);
void BtlCutIn_PlayFinish();
void BtlCutIn_SetBackgroundVisible(bool visible);
void BtlCutIn_HideAll();
void BtlCutIn_SetFlash(int32_t index, int32_t value);
// The first positive flash word's index into `index`; false when none.
bool BtlCutIn_AnyFlash(int32_t* index);
// Once a frame in update passes.
void BtlCutIn_Update();
// Queues the black-out layers, the background and the flash. Reads only.
void BtlCutIn_Draw(DxDrawList* list);
// 0 (not darkened) to 1: the shown request and every running slot.
float BtlCutIn_GetDarkness();
// The same with only the stage slot of the slots.
float BtlCutIn_GetStageDarkness();
// The words the update keeps: frames of the shown request's fade-in, the
// frames the black-out has held, the black layer's alpha behind the
// background.
int32_t BtlCutIn_HoldCounter();
int32_t BtlCutIn_BackgroundAlpha();
// Hands the fade slots over to the fade natives.
void BtlCutIn_InstallServices();
