/*
 * Wraps a row's plain values in the player reference the shared icon-and-id drawing takes, marking
 * it present because DrawRow has already checked that.
 */
#include "online/res/list_menu/list_row_player.h"

#include "online/ui/net_player_text.h"

void NetListRow_DrawPlayer(int32_t x, int32_t y, int32_t platformKind, int32_t platformType, uint64_t accountId,
                           bool dim, int32_t layer) {
    NetPlayerRef player;
    player.present = true;
    player.platformKind = platformKind;
    player.platformType = platformType;
    player.idRef.present = true;
    player.idRef.accountId = accountId;
    player.idRef.dim = dim;
    NetMenu_DrawPlatformIconAndId(x, y, player, 0xFF, layer);
}
