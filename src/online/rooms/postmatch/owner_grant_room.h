// The room's one owner-grant window (owner_grant_request.h) over the lobby:
// the lobby's message pass hands an owner's offer here (owner_offer.h),
// which opens the window only when the offer came from the room's owner and
// no other offer is open; the room's screen steps and draws it once a frame.
// When the answer dialog has closed, the window goes back to idle and the
// answer (yes or no) is logged: the offer has no answer message to the
// owner. While it shows, it has the pad as the room screen's own windows do.
// Game thread only.
#pragma once
#include "online/rooms/postmatch/owner_grant_request.h"

// Makes this window the lobby's receiver of owner offers.
void NetOwnerGrant_Install();
// One frame in the room; inputAllowed is false while another window of the
// room takes the pad.
void NetOwnerGrant_RoomStep(bool inputAllowed);
void NetOwnerGrant_Draw();
void NetOwnerGrant_Reset();
const NetOwnerGrantRequest& NetOwnerGrant_Window();
