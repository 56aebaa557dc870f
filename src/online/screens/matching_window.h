// The small message window that slides in at the lower right while the
// online menus wait for something (a matching partner, a peer's answer, a
// room request): a title line and an optional second line on the online
// window frame ("network_matchwin000" for two lines, 001 for one).
//
// NetMatchingWindow owns copies of its texts and its own load of the online
// pattern file; its mover times the opening and closing (1280 to 848 over 5
// frames and back) while the drawing slides in over 8 frames from x 1227 to
// 860. Kind 0 closes by itself 180 frames after it is shown, kind 1 on
// RequestClose, any other kind stays until Clear.
// States: 0 idle, 1 opening, 2 shown, 3 closing, 4 closed.
//
// NetMatchTextWindow points at texts that live elsewhere (the online text
// tables), draws on layer 1034 over the online menus' shared pattern data
// and closes after a frame count; the casual and rank match rooms' training
// wait shows it while the player trains and waits for an opponent.
// States: 0 idle, 1 shown, 2 sliding out.
#pragma once
#include <cstdint>
#include <string>

#include "online/ui/pos_movers.h"
#include "sprite/pani_anime.h"

constexpr int32_t kNetMatchingWindowX = 860;
constexpr int32_t kNetMatchingWindowY = 496;
constexpr int32_t kNetMatchingWindowTravel = 420;
constexpr int32_t kNetMatchingWindowRevealSteps = 8;
constexpr int32_t kNetMatchingWindowShownFrames = 180;
constexpr int32_t kNetMatchTextWindowLayer = 1034;
// Titles longer than this move left by 6 pixels a character.
constexpr int32_t kNetMatchingTitleChars = 40;

enum NetMatchingWindowState : int32_t {
    kNetMatchWinIdle = 0,
    kNetMatchWinOpening = 1,
    kNetMatchWinShown = 2,
    kNetMatchWinClosing = 3,
    kNetMatchWinClosed = 4,
};

// The window's x for a reveal count (1-8) and a title of that many
// characters once its replace words are put in.
int32_t NetMatchingWindow_X(int32_t revealCount, int32_t titleChars);
// The displayed characters of a title once the system replace words are put
// in; 0 when that leaves no text.
int32_t NetMatchingWindow_TitleChars(const char* title);

class NetMatchingWindow {
public:
    NetMatchingWindow() { Clear(); }
    ~NetMatchingWindow() { Release(); }
    NetMatchingWindow(const NetMatchingWindow&) = delete;
    NetMatchingWindow& operator=(const NetMatchingWindow&) = delete;

    // A null title or body leaves that text empty.
    void Open(int32_t withKind, const char* withTitle, const char* withBody, int32_t onLayer);
    // One frame; true while opening, shown, closing or closed.
    bool Update();
    // The drawing of a frame.
    void Step();
    void DrawIfVisible();
    void RequestClose() { closeRequest = 1; }
    void ForceShown();
    void StartClose();
    void ForceClosed();
    void Clear();
    void Release();

    int32_t state = kNetMatchWinIdle;
    int32_t kind = 0;
    CDestinationMover mover;
    int32_t waitCounter = 0;
    std::string title;
    std::string body;
    int32_t layer = 0;
    uint8_t shown = 0;
    uint8_t closeRequest = 0;
    uint8_t visible = 0;
    int32_t revealCount = 0;
    CPaniData patterns;
    CPaniData_AnimeManager animations;
    CPaniData_Anime* twoLineFrame = nullptr;
    CPaniData_Anime* oneLineFrame = nullptr;

private:
    void ReleaseFrames();
};

class NetMatchTextWindow {
public:
    NetMatchTextWindow() { Reset(); }
    NetMatchTextWindow(const NetMatchTextWindow&) = delete;
    NetMatchTextWindow& operator=(const NetMatchTextWindow&) = delete;

    // duration: frames before it slides out (-1 or below: until
    // RequestClose); it first needs 4 frames to slide in.
    void OpenText(const char* withTitle, const char* withLineA, const char* withLineB, int32_t duration);
    // The three waiting texts of the training wait, with no time limit.
    void OpenWaiting();
    // The notice of an online mode kind (19, 20, 22 or 24, any other the
    // fourth), for 300 frames.
    void OpenByKind(int32_t modeKind);
    void Step();
    void RequestClose();
    // flag 1 draws line B as the second line, any other line A.
    void Draw(int32_t flag);
    void Reset();

    int32_t state = 0;
    const char* title = nullptr;
    const char* lineA = nullptr;
    const char* lineB = nullptr;
    int32_t timer = 0;
    int32_t slide = 0;
    CPaniData_AnimeManager animations;
    CPaniData_Anime* twoLineFrame = nullptr;
    CPaniData_Anime* oneLineFrame = nullptr;
};

extern NetMatchingWindow g_NetMatchingWindow;
extern NetMatchTextWindow g_NetMatchTextWindow;
