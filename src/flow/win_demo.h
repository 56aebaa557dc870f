// The winner demo (scene 12), where a decided battle goes: the winner stands
// in its colour with its name and the result ("1P WINS", or "DRAW"), then a
// post-match menu offers a rematch (the same fighters in the same colours,
// through the VS screen, with the battle data kept), character select or
// the main menu (both with the battle data released; the main menu through
// the title, which passes straight on), and, after a recorded match, saving
// its replay (the menu stays open, the entry reports how the save went). A
// human side moves the cursor with up and
// down and takes an entry with decide; when both sides are CPU the menu
// picks character select by itself after a while, so a demo keeps going.
// An online room battle's demo opens no menu: it goes back into its room.
// In a single-play run the result leads on along the run in place of the
// menu (flow/arcade_result.h). In single play a talk comes first: the talk side's fighter's talk after
// the fight (talk 60) when it won; when it lost, the talk before the fight
// it fights again (talk 40), or its course's start talk (talk 00) after the
// course's first fight.
#pragma once
#include <cstdint>

#include "flow/arcade_result.h"
#include "flow/fighter_panel.h"

class CSquirrel;

// The demo's layers: its back panel, and its texts and menu above it. What
// an online match shows over the demo (its question, its next pairing)
// stands above the texts.
constexpr int32_t kWinDemoBackLayer = 690;
constexpr int32_t kWinDemoTextLayer = 760;

enum WinDemoPhase : int32_t {
    kWinDemoIdle = 0,
    kWinDemoShowing = 1,  // the result alone
    kWinDemoMenu = 2,     // the post-match menu is open
    kWinDemoDone = 3,     // the next scene was entered
    kWinDemoTalk = 4,     // a talk plays before the result
    kWinDemoContinue = 5, // a single-play run's continue countdown
};

// What the post-match menu chose (0 before a choice).
enum PostMatchChoice : int32_t {
    kPostMatchNone = 0,
    kPostMatchRematch = 1,
    kPostMatchCharaSelect = 2,
    kPostMatchMainMenu = 3,
    kPostMatchSaveReplay = 4,
};
extern int32_t PostMatchChoiceKind;

// Frames the result shows before the menu opens, and frames after which a
// menu without a human side takes its choice.
constexpr int32_t kWinDemoMenuAfterFrames = 90;
constexpr int32_t kWinDemoAutoChoiceFrames = 240;

class CScene_WinDemo {
public:
    // Entry: the winner and result from the battle's round state.
    void Start();
    void Update();
    void Draw();
    void Release();

    int32_t phase = kWinDemoIdle;
    int32_t frame = 0;
    int32_t winner = -1;  // side 0 or 1, -1 for a draw
    int32_t cursor = 0;   // the menu entry under the cursor (a PostMatchChoice - 1)
    int32_t entries = 0;  // 3, or 4 with "Save replay"
    // The replay save: 0 not asked, 1 written, -1 failed.
    int32_t replaySaved = 0;
    // Showing the gallery's demo (g_GalleryDemoRequest) rather than a match's.
    bool fromGallery = false;

private:
    bool HasHumanSide() const;
    // Starts the single-play talk of the result; true when one plays.
    bool StartTalk() const;
    void StepMenu();
    void Choose(int32_t choice);
    // Once the result has shown: a single-play run goes on its way, anything
    // else opens the menu.
    void AfterResult();
    // The gallery's demo: shown, skipped with decide, then back to scene 44;
    // a forced return to the title frees the waiting gallery first.
    void StepGalleryDemo();

    FlowFighterPanel panel_;
    CArcadeContinue continue_;
};

// Winner demos seen in play, per character (0-27) and demo (0-127); the
// gallery offers only the demos seen. Kept in the winner-demo flag table,
// two of its rows per character, so the system save keeps them. A character
// or demo out of range reads false and is never set.
constexpr int32_t kWinDemoSeenCharas = 28;
constexpr int32_t kWinDemoSeenDemos = 128;
bool WinDemoSeen_Get(int32_t chara, int32_t demo);
void WinDemoSeen_Set(int32_t chara, int32_t demo);

// A winner demo the gallery's sound player asks scene 12 to show in place
// of a match's result. The demo itself (winner, stage, kind, number) is in
// g_WinDemoState. While `active`, scene 12 shows the demo and goes back to
// the gallery (scene 44) without an entered value, leaving `pending` set so
// that the gallery's player, which stayed alive, picks up where it was.
struct GalleryDemoRequest {
    bool active = false;
    bool pending = false;
    // The row's name, shown over the demo (the gallery's text).
    const char* name = nullptr;
    // Frees the waiting gallery when the demo is abandoned for the title.
    void (*releaseGallery)() = nullptr;
};
extern GalleryDemoRequest g_GalleryDemoRequest;

// Scene 12, once a frame. 1.
int32_t SceneWinDemo_Step();
CScene_WinDemo& WinDemo_Scene();
void SceneWinDemo_Release();
// The fight's battle data, cockpit and combo pictures released, as the
// scene leaves for anything but a rematch.
void SceneWinDemo_ReleaseBattle();
// The battle VM's "tSceneWinDemo" table (the winner demo's script side,
// empty so far).
void SceneWinDemo_Register(CSquirrel& vm);
