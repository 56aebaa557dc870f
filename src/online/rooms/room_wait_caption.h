// The room wait's connection caption: while this machine waits in its
// room's session for the next battle (the room wait scene), the caption at
// the foot of the screen says how the local member stands (alone, waiting
// for the other player, queued, ready). When the standing changes the old
// line hides and the new one shows; the line hides once the battle starts
// or the room ends. The texts are the online key table's, read on the
// first wait when the online menus have not read them.
//
// The next casual or rank match's pairing waits in its room the same way,
// outside the online scene over the last match's winner demo: the room's
// visit runs the caption's sequence there but the online scene that draws
// it is gone, so while the pairing's caption shows a line (not yet paired)
// this one shows that line, on the layer the flow gives, above the match's
// screens.
//
// Game thread only: the update once a frame after the room's session, the
// draw onto the frame's list before it goes to the screen.
#pragma once
#include <cstdint>

void NetRoomWaitCaption_Update();
// The line the next match's pairing shows while it waits for its opponent
// (0 once paired or over), and the layer it shows on over the match.
void NetRoomWaitCaption_SetPairingWait(int32_t message, int32_t layer);
void NetRoomWaitCaption_Draw();
// The caption shows the standing's line now (tests, logs).
bool NetRoomWaitCaption_ShowsLine();
// At shutdown, before the online resources go.
void NetRoomWaitCaption_Release();
