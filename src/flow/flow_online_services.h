// What the versus flow's scenes ask of the online menus, which sit above
// them: the network-mode banner at the top of the VS screen and the winner
// demo while the player still belongs to an online room. The online
// resources hand the table over at start-up; an empty entry does nothing.
#pragma once

struct FlowOnlineServices {
    // One frame of the banner: its icon stepped and the banner drawn when
    // the player's room or training wait calls for one.
    void (*bannerFrame)() = nullptr;
};
void FlowOnline_SetServices(const FlowOnlineServices& services);
const FlowOnlineServices& FlowOnline_Services();
