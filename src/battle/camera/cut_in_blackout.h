// The super-move black-out as far as the battle needs it before the cut-in
// backgrounds exist: the queue of cut-in requests (g_BtlCutInList) is
// emptied before each battle, stepped once a frame (a request that has run
// its course leaves the queue), and tells how dark the screen is: the
// strongest black-out of the requests still running, 0 with none.
#pragma once

// Empties the queue; no request is shown.
void BtlCutIn_Reset();
// Steps every queued request in order and drops the finished ones; the
// first request still running is the one shown (none: -1).
void BtlCutIn_Update();
// 0 (not darkened) to 1 (black).
float BtlCutIn_GetDarkness();
