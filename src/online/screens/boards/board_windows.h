// The small fading pieces that frame the online ranking board and the replay
// board: the separator bar under the board's title, the ranking index window
// ("RankingWin_Index"), the two sort windows with their L1/R1 hints
// ("RankingWin_Sort", "ReplayBoardWin_Sort"), the replay list's backdrop
// ("Replay_Header", "Replay_Filter"), the player information backdrop
// ("Parts"), the quick fade window and the character illustration.
//
// Every window is a small state machine around one fade mover that runs the
// alpha from 0 to 255: 0 idle, 1 opening, 2 open, 3 closing, 4 closed. A
// close request is read only once the window is open, and closing plays the
// same mover back, so the fade-out mirrors the fade-in frame by frame. A
// closed window stays closed until it is opened again.
//
// The pattern animations of the windows live over the online menu pattern
// (grpdat/Network/new/network00.pat) and the replay pattern
// (grpdat/Network/new/replay00.pat); the online resource record builds and
// lets go of them as it loads and releases those patterns
// (NetBoardWindows_BuildOnMenuPattern and friends, below). A window whose
// animation is not built neither steps nor draws, so an owner that waits for
// it to open or close keeps waiting.
//
// Everything here runs on the game thread.
#pragma once
#include <cstdint>

#include "online/ui/pos_movers.h"
#include "sprite/pani_anime.h"

class CPaniData;

enum NetBoardFadeState : int32_t {
    kNetBoardFadeIdle = 0,
    kNetBoardFadeOpening = 1,
    kNetBoardFadeOpen = 2,
    kNetBoardFadeClosing = 3,
    kNetBoardFadeClosed = 4,
};

// The fade every window here runs: its state, its close request and the
// alpha mover (one that solves its speed).
struct NetBoardFade {
    // State 0, request cleared, mover cleared.
    void Reset();
    // The alpha from 0 to 255 in `steps` steps (curve 1); state 1.
    void Start(int32_t steps);
    // One frame: 1 steps the mover and is open once it has arrived; 2 turns
    // the fade back on a close request; 3 steps it back and is closed once
    // it is done.
    void Step();
    bool Showing() const { return state >= kNetBoardFadeOpening && state <= kNetBoardFadeClosing; }
    // The mover's position, truncated.
    int32_t Alpha() const { return int32_t(mover.pos); }

    int32_t state = kNetBoardFadeIdle;
    bool closeRequest = false;
    CPowPosMover mover;
};

// The separator bar under the board's title: 832 pixels of the icon sheet's
// line at (224, 152) on layer 102, fading in over 7 steps.
class NetFadeBar {
public:
    void Open();
    // Only while visible; the bar hides once it has closed.
    void Update();
    void Draw() const;
    void RequestClose() { fade.closeRequest = true; }
    void Reset();

    NetBoardFade fade;
    bool visible = false;
};

// The ranking board's index window: "RankingWin_Index" (network_ranking000)
// in a manager of its own, built over the registered menu pattern when the
// window opens, at (640, 100) on layer 100.
class NetPatternWindow {
public:
    // Builds the animation again over the registered pattern and fades in
    // over 7 steps; nothing without a registered pattern.
    void Open();
    // Both only while a pattern is registered; Update answers whether it ran.
    bool Update();
    void Draw();
    void RequestClose() { fade.closeRequest = true; }
    void Release();

    NetBoardFade fade;
    CPaniData_AnimeManager manager;
    bool loaded = false;
};

// The pattern data set the index window builds over (the loader registers
// the menu pattern); ClearData forgets it.
void NetRankingWindow_SetData(CPaniData* pattern);
void NetRankingWindow_ClearData();
bool NetRankingWindow_HasData();

// The two sort windows. Their animations live in one global manager per kind,
// built by the loader: the ranking sort window ("RankingWin_Sort",
// header_filter002, at (640, 360) with its hints at y 37) and the replay
// board's sort window ("ReplayBoardWin_Sort", network_replay000, at
// (640, 100) with its hints at y 89), both on layer 101.
enum class NetSortWindowKind : int32_t { Ranking, Replay };

void NetRankingSortWindow_Load(CPaniData* pattern);
void NetRankingSortWindow_Unload();
void NetReplaySortWindow_Load(CPaniData* pattern);
void NetReplaySortWindow_Unload();
bool NetSortWindow_Loaded(NetSortWindowKind kind);
// The kind's animations, for tests.
const CPaniData_AnimeManager& NetSortWindow_Set(NetSortWindowKind kind);

class NetSharedPatternWindow {
public:
    explicit NetSharedPatternWindow(NetSortWindowKind kind) : kind_(kind) {}

    // Fades in over 7 steps.
    void Open();
    // Only while the kind's animation is built; answers whether it ran.
    bool Update();
    void RequestClose() { fade.closeRequest = true; }
    void Reset() { fade.Reset(); }
    NetSortWindowKind Kind() const { return kind_; }

    NetBoardFade fade;

private:
    NetSortWindowKind kind_;
};

// While the window's kind is built and the window shows: the L1 and R1 hints
// and the window's animation with the window's alpha.
void NetRankingSortWindow_Draw(const NetSharedPatternWindow& window);
void NetReplaySortWindow_Draw(const NetSharedPatternWindow& window);

// The replay list's backdrop over the replay pattern: "Replay_Header"
// (replay_listbg000, layer 19) and "Replay_Filter" (header_replay100,
// layer 20), drawn where they were painted.
void NetReplayHeader_Load(CPaniData* pattern);
void NetReplayHeader_Unload();
bool NetReplayHeader_Loaded();
void NetReplayHeader_Update();
void NetReplayHeader_Draw();
const CPaniData_AnimeManager& NetReplayHeader_Set();

// The quick fade window: a 3-step fade on layer 101 that also steps the
// shared animation manager its owners fill (manager D), while that manager is
// claimed.
class NetQuickFadeWindow {
public:
    // Only while manager D is claimed: the manager steps one frame in states
    // 1-3, then the fade; answers whether it ran.
    bool Update();
    void Open();
    // The same fade jumped to its end: the next update finds it open.
    void OpenShown();
    // OpenShown only while the alpha is 0.
    void OpenShownIfHidden();
    void RequestClose() { fade.closeRequest = true; }
    // Alpha 0, the mover finished, closed.
    void ForceClosed();
    void Reset();
    int32_t Alpha() const { return fade.Alpha(); }

    NetBoardFade fade;
    int32_t layer = 101;
};

// Manager D: claimed empty by the loader (what it held is let go first).
void NetQuickFadeWindow_ClaimManager();
void NetQuickFadeWindow_ReleaseManager();
bool NetQuickFadeWindow_ManagerClaimed();
CPaniData_AnimeManager& NetQuickFadeWindow_Manager();
// Manager E, which the board lists fill: claimed empty the same way.
void NetBoardAnimSlot_Claim();
void NetBoardAnimSlot_Release();
bool NetBoardAnimSlot_Claimed();
CPaniData_AnimeManager& NetBoardAnimSlot_Manager();

// The player information backdrop: "Parts" (network_playerinfo100) in its
// owner's manager, drawn where and on the layer the owner says. The manager
// is the backdrop's alone: a new load and a release let go of everything in
// it.
class NetPlayerInfoParts {
public:
    // Built again in the manager over the pattern.
    void Load(CPaniData_AnimeManager* owner, CPaniData* pattern);
    // Only when built.
    void Draw(int32_t x, int32_t y, int32_t layer);
    void Release();

    CPaniData_AnimeManager* manager = nullptr;
    bool loaded = false;
};

// Where the boards put their rows and columns.
constexpr int32_t NetBoardPos_A(int32_t n) { return 40 * n + 110; }
constexpr int32_t NetBoardPos_B(int32_t n) { return 40 * n + 92; }
constexpr int32_t NetBoardPos_C(int32_t n) { return 48 * n + 80; }
constexpr int32_t NetBoardPos_Fixed() { return 130; }

// The online resource record's part: over the menu pattern the index
// window's data set is registered, both sort windows are built and managers
// D and E are claimed; over the replay pattern the replay backdrop is built.
void NetBoardWindows_BuildOnMenuPattern(CPaniData* pattern);
void NetBoardWindows_ReleaseMenuPattern();
