// The online menus' illustration switcher over the fighter's two picture
// slots (chara_picture.h): it reads a newly wanted fighter on its loader
// while the shown one stays, then lets the old one leave and the new one
// come in. One switcher serves the online menus; the game thread updates it
// once a frame, which also steps both pictures.
#pragma once
#include "online/ui/net_illust_switcher.h"

NetMenuIllustSwitcher& NetMenuPictures_Switcher();
// Game thread: the switcher's loader joined and the switcher idle again,
// then both picture slots reset (the wanted fighter is kept).
void NetMenuPictures_Reset();
