// The --replay FILE run (FILE relative to the folder the game started in):
// the game starts as always, and once its wake-up is
// over it plays the replay file as the replay menu does (the VS screen, then
// the battle) and ends the run when the playback ends. A file that is cut,
// damaged or names what this game does not have is refused with the reason
// before anything plays.
#pragma once
#include <string>

// Exit statuses of the run: every round played with every state hash equal
// to the recording's (0), the file refused (a damaged hash trailer too), a
// hash that differed, and every round played with no hash to compare (a
// replay without hashes proves nothing either way).
constexpr int kExitReplayRefused = 4;
constexpr int kExitReplayMismatch = 5;
constexpr int kExitReplayUnchecked = 6;

void ReplayRun_Request(const std::string& path);
bool ReplayRun_Requested();
// The exit status the run earned (0 before it ended).
int ReplayRun_ExitStatus();
// Once a frame (the replay subsystem's frame hook): starts the playback when
// the wake-up is over, and ends the run once the playback is over.
void ReplayRun_FrameStep();
