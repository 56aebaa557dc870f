// Small shared pieces of the online windows: the fade item, which fades a
// window's piece in over 7 frames and out again, and the now-loading cover
// the online menus put over everything while they wait.
//
// Fade item states: 0 idle, 1 fading in, 2 shown, 3 fading out, 4 done. A
// close request while it still fades in takes effect once it is shown.
#pragma once
#include <cstdint>

#include "online/ui/pos_movers.h"

class NetFadeItem {
public:
    // State 0, inactive, no request, the fader reset.
    void Clear();
    // Cleared, then fading in from alpha 0.
    void Open();
    void Update();
    void RequestClose() { closeRequested = true; }
    // The fader runs back now; fading out.
    void BeginClose();
    // Done at once.
    void Finish();
    int32_t Alpha() const { return int32_t(fader.pos); }

    int32_t state = 0;
    bool active = false;
    bool closeRequested = false;
    CPowPosMover fader;
};

// The online layer of the now-loading cover while the menus wait.
constexpr int32_t kNetStatusAnimeLayer = 900;
// The cover restarted on the layer, its "data" animation on it too.
void NetMenu_SetStatusAnimeValue(int32_t layer);
void NetMenu_UpdateStatusAnime();
void NetMenu_DrawStatusAnime();
