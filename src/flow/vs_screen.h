// The VS screen (scene 15): both fighters face each other in their colours
// with their names while the VS loader prepares the battle (vs_load_thread.h).
// It holds for a short while, which a human side may cut short with decide
// once the load is done, and then enters the battle (scene 1) with the
// fighters placed into pool slots 0 and 1 from the battle records.
//
// It is entered after character select loaded the battle data, and again
// from the winner demo for a rematch with the data kept.
//
// In single play the player's character talks before each fight: once the
// load is done the screen starts the stage's pre-battle talk (talk 40) and
// shows it in its place until it ends, then enters the battle. A character
// without such a talk goes on at once.
//
// The frame that enters the battle shows the now-loading screen, at once:
// the battle sets its round up on its own first frame, and this frame stays
// on the screen until that is done.
#pragma once
#include <cstdint>
#include <memory>

#include "flow/fighter_panel.h"
#include "flow/vs_load_thread.h"

class CSquirrel;

enum VsScreenPhase : int32_t {
    kVsPhaseIdle = 0,
    kVsPhaseLoading = 1,  // the loader runs
    kVsPhaseHolding = 2,  // loaded; the hold runs out or is skipped
    kVsPhaseDone = 3,     // the battle was entered
    kVsPhaseTalk = 4,     // loaded; the pre-battle talk plays
    kVsPhaseMessages = 9, // holding while a message sequence runs
};

// Frames the screen shows at the least (while not skipped), and frames
// before a skip is taken.
constexpr int32_t kVsHoldFrames = 150;
constexpr int32_t kVsSkipAfterFrames = 20;

class CScene_VsScreen {
public:
    CScene_VsScreen();
    ~CScene_VsScreen();
    CScene_VsScreen(const CScene_VsScreen&) = delete;
    CScene_VsScreen& operator=(const CScene_VsScreen&) = delete;

    // Entry: the set-up, the fighters shown and the loader started.
    void Start();
    void Update();
    // The VS screen while loading and holding, the now-loading screen once
    // the battle was entered.
    void Draw();
    void Release();

    int32_t phase = kVsPhaseIdle;
    int32_t frame = 0;

private:
    // Training loads through the screen without showing it: a black screen
    // until the loader is done, then straight into the battle.
    bool Quiet() const;
    // Loaded: the pre-battle talk of single play, or the hold.
    void AfterLoad();
    void EnterBattle();

    std::unique_ptr<CVSSLoadThread> loader_;
    FlowFighterPanel panels_[2];
};

// The battle set-up that comes with the VS screen in versus play: the
// replay recording of the match (unless a replay plays), then the battle rule
// from the game settings, which the win marks read.
void VsScreen_Setup();
// Scene 15, once a frame, drawn on the frame that enters the battle too. 1.
int32_t SceneVs_Step();
CScene_VsScreen& VsScreen_Scene();
void VsScreen_Release();
// The lesson modes' set-up (built after the screen): puts the chosen
// lesson's fighters into the selection slots, which the screen then loads
// anew, and answers the stage the lesson is fought on (below 0: the stage
// chosen with the fighters). Empty: lesson battles start as versus ones.
void VsScreen_SetLessonSetup(int32_t (*setup)());
// The player card (built after the screen) draws a side's card with its left
// edge at x under the fighters while the screen shows. Empty: no cards.
void VsScreen_SetSideCards(void (*draw)(int32_t side, int32_t x));
// The battle VM's "tSceneVS" table (the VS screen's script side, empty so
// far).
void SceneVS_Register(CSquirrel& vm);
