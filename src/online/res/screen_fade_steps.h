// How the online screens leave: the shared screen fade started to the fade
// colour over 12 frames on layer 1000, and the small fade step a screen
// embeds, which waits for a fade request, runs the fade and then covers the
// screen in black until the screen is gone.
#pragma once
#include <cstdint>

constexpr int32_t kNetScreenFadeFrames = 12;
constexpr int32_t kNetScreenFadeLayer = 1000;

// The shared screen fade (flow/scene_fade.h) from clear to the fade colour
// over 12 frames on layer 1000.
void NetMenu_StartScreenFade();
// The same fade on the layer the last fade used (the player-match root
// menu's).
void NetMenu_StartScreenFadeKeepingLayer();
// The fade's current colour over the whole screen on its layer.
void NetMenu_DrawScreenFade();
// Opaque black over the whole screen on layer 1000.
void NetMenu_DrawBlackCover();

// The states of the fade step and of the help boxes.
enum NetFadeState : int32_t {
    kNetFadeIdle = 0,
    kNetFadeOpening = 1,
    kNetFadeShown = 2,
    kNetFadeClosing = 3,
    kNetFadeClosed = 4,
    kNetFadeFading = 5,
    kNetFadeFaded = 6,
};

struct NetFadeStep {
    void Clear() { *this = NetFadeStep{}; }
    // Honoured in the shown state: the next update starts the screen fade.
    void RequestFade() { fadeRequest = true; }
    void SetOpening() { state = kNetFadeOpening; }
    void SetShown() { state = kNetFadeShown; }
    void SetClosing() { state = kNetFadeClosing; }
    void SetClosed() { state = kNetFadeClosed; }
    void SetFaded() { state = kNetFadeFaded; }
    // Opening becomes shown and closing closed; shown with a request starts
    // the fade; fading steps it until it ends (faded).
    void Update();
    // Fading: the fade's colour; faded: the black cover; else nothing.
    void Draw() const;

    int32_t state = kNetFadeIdle;
    bool fadeRequest = false;
};
