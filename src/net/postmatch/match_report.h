// The report of a finished online match started from the command line,
// until the online menus and the post-match scene report their own: the
// match counted, the match variables and the online data sent to the
// player's cloud records and the five scores of the match to the boards,
// once. The finish notices are not exchanged on this path (the peer's link
// carries no handler for them yet): the uploads start at once, as they do
// when a player leaves a session.
//
// What the five uploads hold here (the post-match scene will fill its own):
// upload 0 the points of the character played on its board (the character
// number), upload 1 the best points of all characters, upload 2 the rank
// points, upload 3 all wins, upload 4 the best win streak; the details carry
// the match kind 1, the two characters, the rank level, the player's name,
// the frame-rate grade and the colour of the character played.
#pragma once
#include <cstdint>

#include "net/postmatch/score_uploads.h"

class NetManager;

NetMatchResult NetMatchReport_Result(int32_t ownChara, int32_t opponentChara, const char* name);
// Starts the report (a second call for the same match does nothing).
void NetMatchReport_Begin(NetManager& manager, uint64_t localId, int32_t ownChara, int32_t opponentChara);
// Once a frame after the match: true once the report has finished, or when
// none was begun.
bool NetMatchReport_Step();
void NetMatchReport_Reset();
