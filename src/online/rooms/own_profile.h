// What the other player of a casual or rank match sees of this player: the
// online profile's name and account as the lobby service names them, the
// player card's four parts, and the card's three info rows, each with what
// it shows (the choice the save keeps; a new save shows the rank points,
// the title and the recent results) and its values from this player's own
// statistics.
#pragma once
#include <cstdint>

struct NetOnlineData;

// Writes them into the record (the local online record for a match) and
// its header copy.
void NetOwnProfile_Refresh(NetOnlineData& record);

// The player's own four cards of the online card store, which the card
// beside the online top menu's list shows (one per list row kind): a copy
// of the local record refreshed as above, published into cards 0-3 as card
// kinds 8, 9, 10 and 12, each with the card's parts, rows, name and
// account, marked as the player's own and red when the player leaves too
// many matches unfinished; each ready at once from the part tables, else
// handed to the card loader. The local record itself stays as it is (the
// top menu's upload, the room's own profile and a match's pairing refresh
// it).
constexpr int32_t kNetOwnCards = 4;
void NetOwnProfile_PublishCards();
