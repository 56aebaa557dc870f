// Scene 3, the title: on entry it puts the game back into its resting state,
// then runs the title script ("./grpdat/Title/title.txt", the table
// "Scene_TitleFunc" in the scene VM, drawing through "tPAni"), shows the key
// guide, waits for decide or START (the main menu) or SELECT (the game
// closes), and hands over to the next scene from a small result code after a
// 16-frame fade to black. TitleReturnValue and PendingStartRequest
// (shell/scene_state.h) make it pass straight on without showing itself.
#pragma once
#include <cstdint>
#include <memory>

#include "script/scene_script.h"
#include "sound/sound_effect_element.h"

enum TitleStateId : int32_t {
    kTitleIdle = 0,
    kTitleStart = 1,
    kTitleLoading = 2,
    kTitleRunning = 3,
    kTitleLeaving = 4,
};

enum TitleResult : int32_t {
    kTitleResultNone = 0,
    kTitleResultDebugList = 1,
    kTitleResultMainMenu = 2,
    kTitleResultVersus = 3,
    kTitleResultAttract = 4,
    kTitleResultReplays = 5,
    kTitleResultSingleMenu = 6,
    kTitleResultSingle = 7,
    kTitleResultTraining = 8,
    kTitleResultClose = 9,
};

constexpr int32_t kTitleLeaveFrames = 16;
constexpr int32_t kTitleIdleLimit = 1800;
constexpr int32_t kTitleCallFrame = 30;
constexpr int32_t kTitleStartSe = 168;
// Entered values that leave at once: the replay list or online menus, and
// the single-player menu.
constexpr int32_t kTitleEnteredReplays = 100;
constexpr int32_t kTitleEnteredSingleMenu = 10000;
constexpr int32_t kTitleEnteredKeepMusic = 2;
constexpr int32_t kTitleReturnKeepMusic = 10;
// The key guide ends at x 1240 on y 688, over the script's picture.
constexpr int32_t kTitleGuideRight = 1240;
constexpr int32_t kTitleGuideY = 688;
constexpr int32_t kTitleGuideLayer = 21;

// The title call: waiting for its frame, speaking, ended (the music starts
// on the next frame), done.
enum TitleVoiceState : int32_t {
    kTitleVoiceWaiting = 0,
    kTitleVoicePlaying = 1,
    kTitleVoiceEnded = 255,
    kTitleVoiceDone = 256,
};
// The title call of a system voice, and of the plain voice when the chosen
// one has none.
constexpr const char* kTitleCallVoice = "./se/mainmenu_se/%s/sys_010_s_0600";
constexpr const char* kTitleCallFallback = "system";

struct TitleSceneState {
    int32_t state = kTitleIdle;
    int32_t stateFrames = 0;
    int32_t scriptLoaded = 0;
    int32_t finalized = 1;
    int32_t result = kTitleResultNone;
    int32_t idleFrames = 0;
    int32_t leaveFrames = 0;
    int32_t voiceState = kTitleVoiceWaiting;
    std::unique_ptr<CSoundEffect_Element> voice;
    SqSceneScript script;
};
extern TitleSceneState g_TitleScene;

// Scene 3's function. Always 1.
int32_t TitleScene_Step();
void Title_SetResult(int32_t result, bool withSound);
// The key guide's text in a language (0-8), in that language's code page.
const char* Title_KeyGuide(int32_t language);
// Ends the title run: the script's "Finalize" and its release (once).
void Title_Finalize();

// What the online layer tells the title's hand-over. Online play runs
// while online, roomBattle or either matchFlags entry is set.
struct TitleOnlineView {
    int32_t online = 0;
    int32_t roomBattle = 0;  // a room match started its battle
    int32_t matchFlags[2] = {};
    int32_t battleState = 0;  // the network battle's state word
    int32_t returnFlag = 0;   // the online menus asked to be returned to
    int32_t linkState = 0;    // 4: the link is closing
    int32_t exitValue = 0;    // 1: the online menus want an exit request
    bool waitingForJoin = false;
};
// The online menus fill these when they start; without them the title runs
// offline and the online layer takes no part in the hand-over.
struct TitleOnlineServices {
    void (*view)(TitleOnlineView* out) = nullptr;
    // Closes a link in state 4 (to 5).
    void (*closeLink)() = nullptr;
    // The online menus' exit request of kind 4, applied.
    void (*requestExit)() = nullptr;
};
void TitleScene_SetOnlineServices(const TitleOnlineServices& services);
// The online layer's part of the hand-over: kNone when it takes no part,
// kWait when the link is being closed this frame (the hand-over follows on
// a later frame), else the scene it hands over to.
enum TitleOnlineStep : int32_t { kTitleOnlineNone = 0, kTitleOnlineWait = 1, kTitleOnlineHandOver = 2 };
TitleOnlineStep Title_OnlineStep(const TitleOnlineView& view);
// The scene the online hand-over goes to: the online menus, or the VS
// screen of a room match's next battle that the players chose to play on.
int32_t Title_OnlineScene(const TitleOnlineView& view, int32_t postMatchChoice);

void TitleScene_Register();
// Start values (tests).
void TitleScene_Reset();
// The developer's way into the scene list (scene 4): the next dispatch of
// the title, whatever the player chose, takes the debug-list result once.
void TitleScene_RequestDebugList(bool request);
