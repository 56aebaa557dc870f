// The light select (scene 42): the single-player menu has already chosen
// the player's character and colour; this scene only loads the battle data
// for it and an opponent, then goes on by the play request's kind: 0-3 to
// the arcade menu (scene 6), 4 to the VS screen (scene 15). A load that
// fails goes back to the single-player menu with the message in the log.
#pragma once
#include <cstdint>

#include "charaselect/load_thread.h"

// One side's request, 16 bytes: character, colour, a zero word and the
// colour variation word (0-3).
struct CharaSelectLiteEntry {
    int32_t chara = -1;
    int32_t color = 0;
    int32_t zero = 0;
    int32_t variation = 0;
};

struct CCharaSelectLite {
    int32_t side = 0;  // the player's side (0 when the side has no pad)
    CharaSelectLiteEntry entries[2];
    int32_t pads[2] = {};
    int32_t playKind = 0;

    void Reset() { *this = CCharaSelectLite{}; }
};
extern CCharaSelectLite g_CharaSelectLite;

// Kinds 0 to 3 play a run from the arcade menu; kind 4 is a lesson, whose
// battle the VS screen builds; 5 and 6 go to the arcade menu too.
constexpr int32_t kLiteKindVersus = 4;
constexpr int32_t kLiteKindLast = 6;

// The arcade loading record of scene 42: done once the load is over; result
// 4 when the VS screen follows.
struct ArcadeLoadingRecord {
    int32_t done = 0;
    int32_t result = 0;
    CCharaSelLoadThread loader;
};
extern ArcadeLoadingRecord g_ArcadeLoading;

// Scene 42, once a frame. 1.
int32_t ArcadeLoading_Step();
// Where scene 42 goes with the loader's result: 4 to the VS screen with its
// start words (1, 0), which build the battle anew; 0 to 6 otherwise to the
// arcade menu; any other result stays.
void ArcadeLoading_Leave(int32_t result);

// In a single-play mode, the selection slot of the side that did not start
// the mode gets colour 0 and character 14; answers 14, or -1 (nothing
// written) in any other play kind. Nothing in the game calls it: the light
// select above writes the CPU side's slot itself.
int32_t SinglePlay_PresetOtherSide();
