// The select cursor of the online menus that pick among boxes (the
// player-match create and search menus among them): three groups of movers
// that the owning menu sequences on and draws from as it likes; the cursor
// draws nothing itself. Group 1 glides, group 2 stands where the cursor was
// placed, group 3 is the open highlight.
//
// States: 0 cleared, 1 fading in, 2 shown, 3 closing, 4 re-placed, 5
// opening, 6 open, 7 closed. Nothing moves while the select cursor's shared
// sets are not active (the online resources' load activates them, empty).
// Game thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "online/ui/pos_movers.h"

enum NetSelectCursorState : int32_t {
    kNetSelectCleared = 0,
    kNetSelectFadingIn = 1,
    kNetSelectShown = 2,
    kNetSelectClosing = 3,
    kNetSelectReplaced = 4,
    kNetSelectOpening = 5,
    kNetSelectOpen = 6,
    kNetSelectClosed = 7,
};

struct NetCursorGroup {
    int32_t layer = 0;
    CPosMover x, y, alpha;

    void FadeIn();
    void FadeOut();
    void GlideX(int32_t to);
    void GlideY(int32_t to);
    void PlaceAt(int32_t atX, int32_t atY);
    void Update();
    void Reset();
    bool Arrived() const;
};

class NetSelectCursor {
public:
    // Groups 1 and 2 at (x, y) on layer 102, fading in.
    void Init(int32_t atX, int32_t atY);
    // Group 1 glides to (x, y), the highlight comes up there.
    void Open(int32_t atX, int32_t atY, int32_t atLayer);
    // Group 1 glides to (x, y), group 2 stands there, the highlight goes.
    void Retarget(int32_t atX, int32_t atY);
    // Groups 1 and 3 glide.
    void MoveToX(int32_t to);
    void MoveToY(int32_t to);
    // Groups 1 and 2 glide.
    void GlideX(int32_t to);
    void GlideY(int32_t to);
    void FadeIn();
    void FadeInHighlight();
    void RequestClose() { closeRequest = true; }
    void RequestCloseAll() { closeRequest = closeHighlight = true; }
    void SetState(int32_t value) { state = value; }
    void Update();
    void Clear();

    NetCursorGroup& Group(int32_t n) { return groups[size_t(n - 1)]; }

    int32_t state = kNetSelectCleared;
    bool closeRequest = false;
    bool closeHighlight = false;
    std::array<int32_t, 3> perMille{1000, 1000, 1000};
    std::array<NetCursorGroup, 3> groups;

private:
    // Group 1 and the other group glide in x or y.
    void GlidePair(int32_t second, bool inX, int32_t to);
    void UpdateMovers();
    bool AlphasAtRest() const;
};

void NetSelectCursor_ActivateSets();
void NetSelectCursor_ReleaseSets();
