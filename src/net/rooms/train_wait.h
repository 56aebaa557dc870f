// Waiting for an online opponent in training: while the search runs in the
// background, the wait watches it and the network link, slides a message
// window over the training screen when something happens (an opponent
// found, the search failed), watches for an idle player, and when the match
// is ready fades the screen out so that the online menus can start it.
//
// One process-wide record, stepped once a frame (NetTrainWait_Step) and
// drawn by the battle's draw (NetTrainWait_Draw). What it reads and steers
// of the online menus' processes, the battle and the screen comes through
// NetTrainWait_SetServices.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

enum NetTrainWaitState : int32_t {
    kTrainWaitOff = 0,
    kTrainWaitStarting = 1,
    kTrainWaitSearching = 2,
    kTrainWaitFading = 3,
    kTrainWaitMatchStarting = 4,
    kTrainWaitMatchStarted = 5,
    kTrainWaitRestarting = 6,
    kTrainWaitPaused = 7,
    kTrainWaitFailed = 8,
};

enum NetTrainWaitIdleStep : int32_t {
    kTrainIdleOff = 0,
    kTrainIdleNoticeDelay = 1,
    kTrainIdleWatch = 2,
    kTrainIdleLimit = 3,
    kTrainIdleWaitPause = 4,
    kTrainIdleDone = 5,
};

// The message window: hidden, showing (sliding in), hiding (sliding out).
struct NetTrainWaitWindow {
    int32_t state = 0;  // 0 hidden, 1 showing, 2 hiding
    std::array<const char*, 3> lines{};
    int32_t countdown = -1;  // frames before it hides; -1 no limit
    int32_t slide = 8;       // 0 shown .. 8 out of view
};

// The room processes' words that the wait reads and writes (the online
// menus own the processes).
struct NetTrainWaitProcesses {
    int32_t startState = 0;  // the battle-start process's state word
    int32_t startResult = 0;
    int32_t startError = 0;
    int32_t startStage = 0;
    std::array<int32_t, 3> entryRequests{};
    int32_t entryFirstWord = 0;
};

struct NetTrainWaitServices {
    std::function<int32_t()> linkState;     // non-zero: the link failed (3, 1 or 2)
    std::function<int32_t()> pollMatch;     // 0 waiting, 1 a match is ready, -1 ended without one
    std::function<bool()> entryIdle;        // the room entry process has no pending work
    std::function<bool()> cancelDisabled;   // the network manager's cancel-disabled byte
    std::function<void()> resetLinks;       // the network service's link reset
    std::function<void()> checkState;       // leave the joined room, match record status 4
    std::function<void()> restartSearch;    // the battle-start process searches again
    std::function<void()> closeDialogs;     // the common dialog closed
    std::function<void()> resetMatchingDialog;
    std::function<void(int32_t)> applyExitRequest;
    std::function<bool()> padActive;        // a direction or any button but 8 held
    std::function<bool()> padDecide;        // a decide button pressed this frame
    std::function<void(int32_t)> playSe;    // a "normal_se" element
    std::function<const char*(int32_t)> text;  // notice lines 0-2, failure texts 3-6
    std::function<void(int32_t frames)> startFade;
    std::function<bool()> stepFade;         // true once the fade has ended
    std::function<bool()> battlePaused;
    std::function<void(int32_t)> setNoticeWord;
    std::function<void(int32_t)> setTrainingMenuRequest;
    std::function<void(int32_t x, int32_t y, const char* text)> drawText;
    std::function<void()> drawFade;
};

struct NetTrainWait {
    int32_t state = kTrainWaitOff;
    int32_t noticeState = 0;  // 0 none, 1 shown and waiting, 2 accepted
    int32_t failureCode = 0;
    NetTrainWaitWindow window;
    int32_t idleStep = kTrainIdleOff;
    uint8_t accepted = 0;
    uint8_t shown = 0;
    int32_t delayCounter = 0;
    int32_t idleCounter = 0;
    uint8_t modeByte = 0;
};

extern NetTrainWait g_NetTrainWait;
extern NetTrainWaitProcesses g_NetTrainWaitProcesses;
// The process-wide failure word: non-zero sends the current scene back to
// the title.
extern int32_t g_NetAbortCode;

NetTrainWaitServices NetTrainWait_Services();
void NetTrainWait_SetServices(NetTrainWaitServices services);
void NetTrainWait_Start();
// A wait whose search is already under way when it starts (the online
// menus run it themselves): from starting straight to searching.
void NetTrainWait_BeginSearching();
void NetTrainWait_Reset();
void NetTrainWait_Step();
void NetTrainWait_Draw();
// Shows the opponent-found notice once; true once the player accepted it.
bool NetTrainWait_Notice();
void NetTrainWait_HideMessage();
void NetTrainWait_Suspend(bool wanted);
void NetTrainWait_Resume();
void NetTrainWait_SetMode(uint8_t modeByte, bool wanted);
void NetTrainWait_Fail(int32_t code);
void NetTrainWait_MatchStarted();
void NetTrainWait_ClearNotice();
