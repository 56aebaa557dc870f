// What the other players of a match or a room see of this player: the
// online profile's name and account as the lobby service names them, the
// player card's four parts, and the card's three info rows, each with what
// it shows (the choice the save keeps; a new save shows the rank points,
// the title and the recent results) and its values from this player's own
// statistics.
#pragma once

// Writes them into the local online record and its header copy.
void NetOwnProfile_Refresh();
