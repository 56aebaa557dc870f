// The pause at the start of every update pass of a running fight: whether a
// player asks to pause (a press of the pause button, or a hold of it when the
// hold-to-pause option is on), the menu pause that then holds the battle,
// and what the battle does with the menu's result when it closes (resume,
// restart the round, back to character select).
//
// Three things hold the battle, reported as the pause kind in this order:
// 10 the online session's hold, 1 the replay player's seek, 100 a menu
// pause (the active word below). The menus themselves come through
// BtlPauseMenuServices; until a menu is handed over, the pause "menu" is a
// bare one that resumes when the player who paused presses pause again.
#pragma once
#include <cstddef>
#include <cstdint>

class DxDrawList;

// The menu pause: five words, all 0 at start. Saved in this order.
struct BtlMenuPause {
    int32_t active = 0;       // the menu pause now in force
    int32_t requested = 0;    // the menu pause asked for
    int32_t counter = 0;      // 0 when active changes, 1 when a request is withdrawn
    int32_t menuPlayer = 0;   // the side whose player opened the menu
    int32_t requestKind = 0;  // 1 while a request waits for the next pre-step
};
extern BtlMenuPause g_BtlMenuPause;

// Hold-to-pause: the side holding its pause button (-1 none), how long it
// has held (0 to 20), the count of the last hold let go early and whether a
// hold is forced to its end. Outside the battle state: it follows the local
// pads, not the simulation.
struct BtlPauseHold {
    int32_t side = -1;
    int32_t counter = 0;
    int32_t lastCount = 0;
    int32_t force = 0;
};
extern BtlPauseHold g_BtlPauseHold;

constexpr int32_t kPauseHoldFrames = 20;

// Menu results the battle acts on.
enum BtlPauseMenuResult : int32_t {
    kPauseResultResume = 0,
    kPauseResultCharaSelect = 3,
    kPauseResultTitle = 4,           // the title, which passes on to the main menu
    kPauseResultSinglePlayMenu = 5,  // the title, entered with kEnteredSinglePlayMenu
    kPauseResultRestartBattle = 6,   // the battle loaded again from its loading scene
    kPauseResultTutorial = 14,
    kPauseResultReenterScene = 15,   // the battle is set up again from its start
    kPauseResultRestartRound = 16,
    kPauseResultLeaveToCharaSelect = 254,
};
// The title's entered value that leads on to the single play menu (after a
// lesson, to the lesson ranking).
constexpr int32_t kEnteredSinglePlayMenu = 10000;

// The menus the pre-step opens and steps. An empty entry gives the bare
// pause: opening it does nothing more, its step answers a second press of
// the pause button by the player who paused with "resume".
struct BtlPauseMenuServices {
    // Opens the pause menu on `page` for `side`.
    void (*open)(int32_t page, int32_t side) = nullptr;
    // One frame of the open menu; it hands its result over through
    // BtlPause_SetMenuResult.
    void (*step)() = nullptr;
    // The menu's close step after a result was acted on.
    void (*close)() = nullptr;
    // The hold-to-pause option of the settings (none: off).
    bool (*holdToPauseOption)() = nullptr;
    // Training pauses into its own menu: opened for `side`, stepped and
    // closed as the pause menu is (none: the pause menu's entries).
    void (*openTraining)(int32_t side) = nullptr;
    void (*stepTraining)() = nullptr;
    void (*closeTraining)() = nullptr;
    // Training's two-button chord, which opens its menu as the pause button
    // does: true once per press of the chord by `side`.
    bool (*trainingChord)(int32_t side) = nullptr;
};
void BtlPauseMenu_SetServices(const BtlPauseMenuServices& services);
const BtlPauseMenuServices& BtlPauseMenu_Services();

// The halted flag: network hold, replay seek or a requested menu pause.
// Makes the active word follow the requested one first.
bool BtlPause_UpdateState();
// Asks for the menu pause (flag set) or withdraws the request.
void BtlPause_Request(int32_t flag);
// A pause asked for from outside the battle's own frame: set here, taken by
// the scene switcher before the next scene step (Scene_PausePoll). 0 at
// start; not part of the battle state.
extern uint8_t g_BtlPendingPause;
void BtlPause_SetPending();
// When the pending byte is 1: clears it and requests the menu pause
// (requested 1, counter 0), applying it at once; an online battle only
// drops it, as it takes no menu pause. True when it paused.
bool Scene_PausePoll();
// Requests the pause for `side` unless the network holds the battle or a
// menu pause is already in force without a replay seek.
void BtlPause_RequestForPlayer(int32_t side);
void BtlPause_Release();
void BtlPause_Clear();
// Opens the menu for `side` unless one is open (training opens its menu so
// when a dummy recording is full).
void BtlPause_OpenMenuFor(int32_t side);
// The open menu's result: acted on by the next pre-step.
void BtlPause_SetMenuResult(int32_t code);
// Whether the round lets a player pause now: not during a talk, not before
// the round call has run, not while the opening's fade is not full, not
// while the round finishes and not while anything holds the battle.
bool BtlPause_CanPause();
// Whether `side` asks to pause this frame (held: the button held, else
// pressed), as the play kind allows.
bool BtlPause_TestSideButton(int32_t side, bool held);
bool BtlPause_IsPauseButton(int32_t side, bool held);
// The option is on and the play is local versus (players or CPU).
bool BtlPause_HoldEnabled();
// Queues the hold gauge: who pauses ("PLAYER n PAUSE", the system word of
// the game's language, in the system font) and a bar filling over `total`
// frames. Nothing below 4 frames of total; returns whether it drew.
bool BtlPause_DrawHoldGauge(DxDrawList* list, int32_t side, int32_t held, int32_t total);
// The per-frame step; returns whether the hold gauge was drawn.
bool BtlPause_PreStep();
// The exit request 254: the battle leaves for the scene the menu chose
// (character select, the title, the loading scene), character select when
// no menu chose one.
void BtlPause_LeaveBattle();
// Leaves the running battle for `scene` (entered with `entered`) at the end
// of this update, as the pause menu's ways out do.
void BtlPause_LeaveFor(int32_t scene, int32_t entered);

// A check the pause menu polls each frame until it first succeeds (a
// loader finished, a dialog answered): done stays set from then on.
struct BtlPauseCheck {
    int32_t done = 0;
    bool (*check)(void* context) = nullptr;
    void* context = nullptr;
};
// Sets done once the check succeeds (a check that is missing never does);
// answers 1, as a per-frame callback that keeps running.
int32_t BtlPauseCheck_Poll(BtlPauseCheck& record);

// The six words a pause menu opens with; the second is the flag word.
struct BtlPauseMenuArgs {
    int32_t words[6] = {0, 0, 0, 0, 1, 0};
    int32_t& Flags() { return words[1]; }
};
bool BtlPauseMenuArgs_HasFlag(const BtlPauseMenuArgs& args, int32_t bits);
void BtlPauseMenuArgs_Copy(BtlPauseMenuArgs& args, const BtlPauseMenuArgs& from);

// The coin and credit display over single play and the lessons: shown in the
// lessons and missions, and in single play's score attack, time attack,
// survival and story (played or chosen); hidden otherwise (and while a pause menu
// of single play is open).
struct BtlCreditServices {
    void (*show)(int32_t on) = nullptr;
};
void BtlCredit_SetServices(const BtlCreditServices& services);
void BtlCredit_UpdateVisible();
// The credit events of training and the lessons: kinds 1 to 5 count into an
// accumulator that raises event 1 at each 10; kinds 6 to 9 raise events 2,
// 3, 4 and 9; kind -1 raises the second event 2; anything else clears the
// accumulator and the event. Nothing counts while the battle is halted or
// while `running` is set. Each pass that draws nothing counts kind -1.
struct BtlCreditEvents {
    int32_t accumulator = 0;
    int32_t event = 0;
    int32_t secondEvent = 0;
};
extern BtlCreditEvents g_BtlCreditEvents;
void BtlCredit_Count(int32_t kind, int32_t running);

// The five words, big-endian: 20 bytes (0 when the buffer is short).
constexpr size_t kBtlPauseSnapshotBytes = 20;
size_t BtlPause_Save(uint8_t* out, size_t room);
size_t BtlPause_Load(const uint8_t* in, size_t size);
