// The VS screen's part in an online lobby match: it drives the match's ready
// handshake so that both machines leave their VS screens for the battle
// together, and shows the connection grade to the opponent. Without such a
// match (offline, a room match whose room drives its own handshake, or a
// machine that watches) the screen goes on as it would.
#pragma once

// The screen opened: the handshake begins to wait for the peer (a phase the
// peer announced before this screen opened still counts).
void NetVsReady_Open();
// Each frame the screen holds after loading: phase one may go out; phase
// two once the screen wants the battle. True when the battle may begin.
bool NetVsReady_Step(bool wantsBattle);
// The grade to the opponent, at the bottom of the screen.
void NetVsReady_Draw();
