// The room wait's connection caption: while this machine waits in its
// room's session for the next battle (the room wait scene), the caption at
// the foot of the screen says how the local member stands (alone, waiting
// for the other player, queued, ready). When the standing changes the old
// line hides and the new one shows; the line hides once the battle starts
// or the room ends. The texts are the online key table's, read on the
// first wait when the online menus have not read them.
//
// The next casual or rank match's pairing waits in its room the same way,
// outside the online scene over the last match's winner demo: while the
// flow says it waits (not yet paired), the caption shows on the layer the
// flow gives, above the match's screens.
//
// Game thread only: the update once a frame after the room's session, the
// draw onto the frame's list before it goes to the screen.
#pragma once
#include <cstdint>

void NetRoomWaitCaption_Update();
// Whether the next match's pairing waits for its opponent now, and the
// layer its caption shows on; false once paired or over.
void NetRoomWaitCaption_SetPairingWait(bool waiting, int32_t layer);
void NetRoomWaitCaption_Draw();
// At shutdown, before the online resources go.
void NetRoomWaitCaption_Release();
