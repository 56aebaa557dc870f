// The battle scene (scene 1): once per displayed frame the scene switcher
// calls BtlProc_Loop, which runs the battle passes of the frame. A local
// battle runs one full pass (update, draw, present); online the rollback
// session runs one update-only pass per simulated frame and the loop adds a
// draw pass and a present pass. Each pass is BtlProc_Step: the pre-step, the
// round set-up on the first update after the scene was entered, and the
// battle frame. The loop does no pacing: the game thread's frame step keeps
// 60 frames a second. Around the passes it serves the training mode's state
// save and load, the replay player's fast view and the online sync time-out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/loop/battle_proc_state.h"

// The rollback feed's answer while it waits for the peer.
constexpr int32_t kFeedWaiting = 0x7FFFFFFF;
// Its answer when the frames it ran are not to be drawn (a watcher catching
// up with its host): the display frame has no draw pass.
constexpr int32_t kFeedUndrawn = 0x7FFFFFFE;

// Scene 1: one displayed frame. 1, or 0 when a pass reported -1 (none does).
int32_t BtlProc_Loop();
// One pass; always 0.
int32_t BtlProc_Step(uint8_t update, uint8_t draw, uint8_t present);
int32_t BtlProc_PreStep(const BtlFrameRequest& request);
// The round set-up of the first update pass after the scene was entered.
int32_t BtlProc_Create();
// Leaves the battle; mode 1 also stops the battle music.
void BtlProc_EndBattle(int32_t mode);
// Releases the battle's resources; full frees the loaded parts too.
void BtlProc_ReleaseResources(bool full, int32_t mode);

// Serves a pending training save or load. A save that does not fit the
// buffer fails and leaves the previous save (if any) loadable.
void BtlProc_ServeTrainingState();
// The room of the training state buffer: 1 MiB, or less for tests that need
// a save that does not fit (0 or more than 1 MiB gives 1 MiB). Drops the
// buffers and what they held.
void BtlProc_SetTrainingStateRoom(size_t bytes);
// Counts a waiting pass of the online feed and, when the wait reached the
// network mode's limit, sets the end code once; true when the time-out
// fired on this pass.
bool BtlProc_CheckSyncTimeout();
void BtlProc_ResetSyncWait();

// Start values (process start; tests).
void BtlProc_Reset();
