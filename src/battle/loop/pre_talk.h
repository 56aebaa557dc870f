// The talk before a stage's fight in single play: when the player's
// character has one for the course position (script 50, else 51 with the
// stage's talk value), the battle opens on it. The stage stands behind the
// talk; once it ends the round starts over in place and the round call
// follows (the round opening's phases 7, 8, 11 and 9).
#pragma once

// Single play of the normal course (no network, no attract battle), in the
// stage's first round, with a talk script for the player's character.
bool BtlRoundFlow_NeedsPreTalk();
// Starts the talk; false when it could not (the opening tries again).
bool BtlPreTalk_Start();
// The player skipped through the talk.
bool BtlPreTalk_Skipped();
// One frame of the talk; true once it ended (or could not load, or no talk
// runs), the talk engine released then. A talk left through its pause menu
// for character select or the main menu switches to that scene.
bool BtlPreTalk_Step();
void BtlPreTalk_Draw();
// Silences the talk's voices and sounds (the round restarts under it).
void BtlPreTalk_StopSounds();
