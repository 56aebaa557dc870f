// The win and lose words that rise over a fighter's side of the room after
// a room battle. The animations are shared, one set per kind and side, built
// over the online menu pattern ("network_ef_win%03d", "network_ef_lose%03d"):
//
// | step | frames             | frames each (of 60)  |
// |------|--------------------|----------------------|
// | 1    | 000                | 25                   |
// | 2    | 001, 002, 003, 004 | 10                   |
// | 3    | 004                | 10000 (held)         |
// | 4    | label "END"        |                      |
// | 5    | 004, 005           | 10                   |
// | 6    | end tag, stopped   |                      |
//
// A launcher (NetPopupMain) starts one side's win or lose effect at an x
// (y 478, layer 62), reports it running for 80 frames and draws it; after
// that it stays on its held frame until its owner stops drawing or hides it.
// Nothing here goes to "END".
//
// Game thread only.
#pragma once
#include <cstdint>

class CPaniData;

constexpr int32_t kPopupNone = 0;
constexpr int32_t kPopupWin = 1;
constexpr int32_t kPopupLose = 2;
constexpr int32_t kPopupY = 478;
constexpr int32_t kPopupLayer = 62;
constexpr int32_t kPopupFrames = 80;

// Both sides' sets (the previous ones released first); null: nothing built.
void NetEffects_BuildWin(CPaniData* pattern);
void NetEffects_BuildLose(CPaniData* pattern);
void NetEffects_ReleaseWin();
void NetEffects_ReleaseLose();
bool NetEffects_WinLoaded();
bool NetEffects_LoseLoaded();

enum NetPopupPartState : int32_t { kPopupIdle = 0, kPopupRunning = 1, kPopupEnded = 2 };

struct NetPopupPart {
    int32_t state = kPopupIdle;
    int32_t side = 0;
    int32_t x = 0, y = 0;
    int32_t layer = 0;
    int32_t timer = 0;
};

struct NetPopupMain {
    int32_t kind = kPopupNone;
    NetPopupPart win;
    NetPopupPart lose;

    // Clears the record and, for kind 1 or 2 with its set built, starts the
    // side's effect at x. Any other kind, or a set not built, leaves it idle.
    void Open(int32_t openKind, int32_t side, int32_t x);
    // True while the effect runs (its 80 frames); false once ended, idle or
    // for a set not built.
    bool Update();
    void Draw() const;
    // The effect from its start again, where it was opened.
    void Restart();
    // That kind's animation of that side made invisible.
    static void Hide(int32_t hideKind, int32_t side);
};
