// What an online battle shows over the battle while its session waits on
// another machine: the waiting cover (a dimmed battle, which stays visible
// behind it; faded in only after its first 20 frames, so the short waits of a
// live match never show), and over it a connection line for each other party
// of the session, the now-loading indicator beside the first:
// "Connecting...", "Synchronizing..." with the handshake's progress, "Waiting
// for player N... S s" (or "the host" a watcher watches) with the whole
// seconds and a bar of the time left before the party counts as gone, or
// "Disconnected". The screen only reads the session's participant table; it
// changes nothing.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/draw_list.h"
#include "rollback/net_rollback.h"

// Over everything the battle draws (its stage and fighters use layers far
// above the now-loading screen's own online layer).
constexpr int32_t kOnlineWaitLayer = kDefaultDrawListLayers - 2;
constexpr int32_t kOnlineWaitTextLayer = kOnlineWaitLayer + 1;
constexpr int32_t kOnlineWaitBarWidth = 100;

// The line a participant shows while the session waits, and its bar in
// percent (-1: no bar). A running party shows nothing; the local player
// "Local Player". A watching machine's host entry shows as a party.
struct OnlineConnectionLine {
    std::string text;
    int32_t bar = -1;
};
OnlineConnectionLine OnlineWait_ConnectionLine(const NetRollbackSlot& slot, uint32_t nowMs);

void OnlineWaitScreen_Reset();
// Once a frame: whether the battle waited this frame. The cover starts over
// when a wait begins and is gone as soon as the battle moves again.
void OnlineWaitScreen_Update(bool waiting);
// 0 while the cover does not show yet, 255 once it has faded in.
int32_t OnlineWaitScreen_Alpha();
// Queues the cover and the connection lines onto the
// default draw list; the number of connection lines.
int32_t OnlineWaitScreen_Draw();
