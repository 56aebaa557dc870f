// The online resource record's component steps: the pieces of the full
// online load that fill the other menu components (the player-board
// store's listed item cards, the stage background, the dot faces, the chat
// sounds, the avatars' draw priorities, the fighter's large picture), their
// releases at level 3, and what the releases at levels 0-2 let go of them.
// The online flow hands these to the record (online_res_services.h); steps
// whose components are not in the game yet do nothing. The picture step
// shows the fighter the illustration switcher wants
// (online/ui/net_illust_switcher.h), which the game thread sets before the
// load starts.
//
// Threads: a load's step runs on the loading thread and reads files only;
// whatever touches the game's screens is handed to the game thread through
// the record (CNetworkMenuResourceData::OnGameThread), in step order.
#pragma once
#include <cstdint>

class CNetworkMenuResourceData;

void NetMenuRes_LoadComponentStep(CNetworkMenuResourceData& record, int32_t code);
void NetMenuRes_ReleaseComponentStep(CNetworkMenuResourceData& record, int32_t code);
void NetMenuRes_ReleaseComponents(CNetworkMenuResourceData& record, int32_t level);
