/*
 * Keeps one offer object and ties it to the lobby's messages and the room's frame. Install
 * registers TakeOffer, which filters each offer before opening; RoomStep advances it and, on the
 * first false Update, logs the answer and resets, making room for another offer.
 */
#include "online/rooms/postmatch/owner_grant_room.h"

#include "net/dialog/net_common_dialog.h"
#include "online/rooms/owner_offer.h"
#include "platform/os/log.h"

namespace {

NetOwnerGrantRequest g_grant;

void TakeOffer(int32_t fromMember, int32_t ownerMember) {
    if (!g_grant.Accepts(fromMember, ownerMember)) {
        if (g_grant.state != kOwnerGrantIdle)
            Log_Line("owner grant: member %d offers the owner's role while an offer is open; kept the first",
                     fromMember);
        else
            Log_Line("owner grant: member %d, who does not own the room (member %d does), offers its role; "
                     "nothing opens",
                     fromMember, ownerMember);
        return;
    }
    Log_Line("owner grant: the room's owner (member %d) offers this member its role", fromMember);
    g_grant.Open(fromMember);
}

}  // namespace

void NetOwnerGrant_Install() { NetLobby_SetOwnerOfferReceiver(TakeOffer); }

void NetOwnerGrant_RoomStep(bool inputAllowed) {
    if (g_grant.state == kOwnerGrantIdle) return;
    // Kept from before Update, so that the change from offer to answer is logged on one frame
    // alone.
    const int32_t was = g_grant.state;
    if (g_grant.Update(inputAllowed)) {
        if (was == kOwnerGrantOffer && g_grant.state == kOwnerGrantAnswer)
            Log_Line("owner grant: the offer is read; its answer dialog opens");
        return;
    }
    Log_Line("owner grant: the offer of member %d is answered %s", g_grant.sender, g_grant.accepted ? "yes" : "no");
    g_grant.Reset();
}

void NetOwnerGrant_Draw() { g_grant.Draw(); }

void NetOwnerGrant_Reset() {
    // The request's own Reset releases its window but leaves the common dialog open, so a reset in
    // mid-answer closes that here first.
    if (g_grant.dialogOpen) NetCommonDlg_Close();
    g_grant.Reset();
}

const NetOwnerGrantRequest& NetOwnerGrant_Window() { return g_grant; }
