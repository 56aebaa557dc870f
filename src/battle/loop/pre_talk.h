// The talk before a stage's fight in single play: when the player's
// character has one for the course position (script 50, else 51 with the
// stage's talk value), the battle opens on it. The stage stands behind the
// talk; once it ends the round starts over in place and the round call
// follows (the round opening's phases 7, 8, 11 and 9).
#pragma once
#include <cstdint>

// Single play of the normal course (no network, no attract battle), in the
// stage's first round, with a talk script for the player's character.
bool BtlRoundFlow_NeedsPreTalk();
// Starts the talk; false when it could not (the opening tries again).
bool BtlPreTalk_Start();
// The player skipped through the talk.
bool BtlPreTalk_Skipped();
// One frame of the talk; true once it ended (or could not load, or no talk
// runs), the talk engine released then. A talk left through its pause menu
// for character select or the main menu switches to that scene, and so does
// a talk that ended with a result that skips the fight.
bool BtlPreTalk_Step();

// What a talk's result makes of the fight behind it. 0xFF: the player's
// side has won the stage without fighting (its course marked cleared) and
// the next stage's VS screen follows; 0x100: the VS screen, marked as
// reached from a talk; 0x102: the VS screen; 0x101: the ending (its entry
// step 19). Any other result leaves the fight to be fought.
enum BtlPreTalkResult : int32_t {
    kPreTalkStageWon = 0xFF,
    kPreTalkToVsScreen = 0x100,
    kPreTalkToEnding = 0x101,
    kPreTalkToNextVs = 0x102,
};
constexpr int32_t kPreTalkEndingEntry = 19;
// Acts on the result; true when the battle is left for another scene.
bool BtlPreTalk_ApplyResult(int32_t result);
void BtlPreTalk_Draw();
// Silences the talk's voices and sounds (the round restarts under it).
void BtlPreTalk_StopSounds();
