// The fighters' input of a frame: once per battle frame, before the update
// passes, every live fighter takes its key state from the pad of its side or
// from the CPU opponent, and its owner's input history records it.
//
// The key state is as the fighter sees it (6 is towards the way it faces);
// the history holds the stick as seen from the screen (6 is right), so that
// a command check can read it with whichever facing it needs.
#pragma once
#include <cstdint>

class CHARA_DATA;
class PLAYER_DATA;

// Every fighter's input of this frame. Nothing while the battle is halted;
// while no round runs only the histories grow.
void BtlInput_UpdateAll();

// Pushes the owner's current key state into its history. With mode 1 the
// newest entry is first dropped when it lasted less than two frames: the
// frame's input is being read a second time.
void BtlInput_PushHistory(PLAYER_DATA& owner, int32_t mode);

// The training side the CPU opponent plays against: -1 except in single play
// outside survival, then the training tools' dummy-control value.
int32_t BtlInput_GetTrainingSide();

// The pad that drives a fighter: its side's, or in the single-pad modes with
// the side swapped the other side's.
int32_t BtlInput_PadSide(const CHARA_DATA& fighter);
