// What follows the online menus: the exit request the top machine leaves
// when it ends, applied by the online scene (and by the title) to choose the
// next scene.
#pragma once
#include <cstdint>

enum NetMenuExitKind : int32_t {
    kNetExitNone = 0,
    kNetExitTitle = 11,
};

struct NetMenuExitRequest {
    int32_t kind = kNetExitNone;
};

void NetMenuExit_Clear(NetMenuExitRequest& request);
void NetMenuExit_SetTitle(NetMenuExitRequest& request);

// The next scene for the request: the title (which goes straight on to the
// main menu) for kind 11; nothing for none.
int32_t NetMenu_ApplyExitRequest(const NetMenuExitRequest& request);
