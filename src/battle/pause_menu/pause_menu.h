// The battle's pause menu: the window that holds a running battle for the
// player who paused and offers its items (back to the battle, the command
// list, the sound, button and keyboard settings, leaving for character
// select or the main menu, replay and lesson actions). Which items show
// depends on the menu kind; their labels, help lines and value lists come
// from "./System/str_jp/pausemenu.ini" (pause_menu_items.h).
//
// One menu exists at a time. The battle's pause pre-step opens it
// (BtlPauseMenu_Open), then each frame while the battle is held steps and
// draws it, destroys it once it has a result and reads the outcome:
//
//   phase 2 opening: the screen dims over 8 frames while a loader thread
//           builds the items; a loader that fails or builds nothing gives
//           phase 7
//   phase 3 the menu takes input (or a sub-screen or confirmation does)
//   phase 4 a close was asked; phase 5 the next frame
//   phase 5 closing: the dim lifts over 16 frames (or the screen goes black
//           when the choice leaves the battle), then the result is set
//   phase 7 loading failed: result 1 (back to the battle) at once
//
// The result codes and the outcome kinds they publish are tabled in
// pause_menu.cpp; the outcome kind is what the battle acts on.
#pragma once
#include <cstdint>
#include <memory>

#include "scene/command_view.h"
#include "scene/scene_dlg_item.h"
#include "scene/scene_menu_cursor.h"

class CSceneMessageDlg;
class CPadSetScreen;

// Menu kinds.
enum BtlPauseMenuKind : int32_t {
    kPauseKindVersus = 0,
    kPauseKindSingle = 1,
    kPauseKindReplayList = 2,
    kPauseKindReplayNet = 3,
    kPauseKindChallenge = 4,
    kPauseKindTutorial = 5,
    kPauseKindSkillTraining = 6,
    kPauseKindAssistList = 7,
    kPauseKindAssistNet = 8,
};

// Flag bits of the open parameters the menu reads (others are ignored).
enum BtlPauseFlag : uint32_t {
    kPauseFlagNoNextChallenge = 0x1,
    kPauseFlagNoViewDemo = 0x2,
    kPauseFlagNoAssistOn = 0x8,
    kPauseFlagNoAssistOff = 0x10,
    kPauseFlagNoRetry = 0x20,
    kPauseFlagNoNextRound = 0x40,
    kPauseFlagNoTakeOver = 0x80,
    kPauseFlagAssistRetryNow = 0x100,  // no items: decide the take-over retry at once
    kPauseFlagCursorOnItem = 0x400000,
    kPauseFlagDecide23Now = 0x800000,
    kPauseFlagNextChallengeNow = 0x1000000,
    kPauseFlagRetryNow = 0x4000000,
    kPauseFlagViewDemoNow = 0x8000000,
};

// Item ids (an item's section in pausemenu.ini is its key).
enum BtlPauseItemId : int32_t {
    kPauseItemContinue = 0,
    kPauseItemCommandList = 1,
    kPauseItemSoundSetting = 2,
    kPauseItemButtonSetting = 3,
    kPauseItemToTraining = 4,
    kPauseItemKeyboardSetting = 5,
    kPauseItemCharaSelect = 6,
    kPauseItemSinglePlayMenu = 7,
    kPauseItemExit = 8,
    kPauseItemReplayMenu = 9,
    kPauseItemNetExit = 10,
    kPauseItemRestart = 11,
    kPauseItemRetry = 12,
    kPauseItemChallengeRestart = 13,
    kPauseItemNextChallenge = 14,
    kPauseItemChallengeSelect = 15,
    kPauseItemBattleSpeed = 17,
    kPauseItemViewDemo = 18,
    kPauseItemAssistOn = 19,
    kPauseItemAssistOff = 20,
    kPauseItemInputDisplay = 22,
    kPauseItemAction23 = 23,
    kPauseItemNextRound = 24,
    kPauseItemPrevRound = 25,
    kPauseItemTakeOver = 26,
    kPauseItemTakeOverEnd = 27,
    kPauseItemTakeOverRetry = 28,
    kPauseItemBothSidesStart = 29,
    kPauseItemBothSidesEnd = 30,
    kPauseItemBothSidesRetry = 31,
};

enum BtlPausePhase : int32_t {
    kPausePhaseClosed = 0,
    kPausePhaseOpening = 2,
    kPausePhaseActive = 3,
    kPausePhaseCloseAsked = 4,
    kPausePhaseClosing = 5,
    kPausePhaseFailed = 7,
};

// Outcome kinds the battle acts on (the ones the battle knows by name).
enum BtlPauseOutcome : int32_t {
    kPauseOutcomeNone = -1,
    kPauseOutcomeResume = 0,
    kPauseOutcomeCharaSelect = 3,
    kPauseOutcomeTitle = 4,
    kPauseOutcomeSinglePlayMenu = 5,
    kPauseOutcomeRestart = 6,
    // The lesson operations: retry, the next lesson, the lesson chosen in
    // the lesson menu, the demonstration, the take-over demonstration on and
    // off, and the switch to training.
    kPauseOutcomeLessonRetry = 7,
    kPauseOutcomeLessonToTraining = 13,
    // The replay operations: the next and previous round, and the take-over
    // of a side (start, end, retry) and of both sides (start, end, retry).
    kPauseOutcomeReplayNextRound = 17,
    kPauseOutcomeReplayPrevRound = 18,
    kPauseOutcomeTakeOver = 19,
    kPauseOutcomeTakeOverEnd = 20,
    kPauseOutcomeTakeOverRetry = 21,
    kPauseOutcomeBothSidesStart = 22,
    kPauseOutcomeBothSidesEnd = 23,
    kPauseOutcomeBothSidesRetry = 24,
};

constexpr int32_t kPauseMenuLayer = 752;
constexpr int32_t kPauseMenuBattleLayer = 920;
constexpr int32_t kPauseMenuRows = 17;
constexpr int32_t kPauseOpenFrames = 8;
constexpr int32_t kPauseCloseFrames = 16;
constexpr const char* kPauseMenuIniPath = "./System/str_jp/pausemenu.ini";

struct BtlPauseOpenParams {
    int32_t kind = kPauseKindVersus;
    uint32_t flags = 0;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
    int32_t cancellable = 1;
    int32_t initialItemId = 0;
};
void BtlPauseOpenParams_Init(BtlPauseOpenParams& params);

// What the menu reads of the rest of the game: whether a side's active
// character is playable (the take-over items), and the settings its value
// items show and write back. Empty entries: every character playable, every
// value 0 and nothing written.
struct BtlPauseMenuValues {
    bool (*sideCharaPlayable)(int32_t side) = nullptr;
    int32_t (*battleSpeed)() = nullptr;
    void (*setBattleSpeed)(int32_t value) = nullptr;
    int32_t (*challengeRestart)() = nullptr;
    void (*setChallengeRestart)(int32_t value) = nullptr;
    int32_t (*inputDisplay)() = nullptr;
    void (*setInputDisplay)(int32_t value) = nullptr;
    int32_t (*takeOverSide)() = nullptr;
    void (*setTakeOverSide)(int32_t value) = nullptr;
};
void BtlPauseMenu_SetValues(const BtlPauseMenuValues& values);
const BtlPauseMenuValues& BtlPauseMenu_Values();

// What the menu asks of the lessons (built after the battle) in a lesson
// battle: the lesson menu the challenge select opens over the pause menu,
// the lesson's hint panel, the lesson's flags for the items, and the lesson
// operations the menu's results stand for. Empty entries: the challenge
// select and the hint do nothing, the flags are 0, lesson results resume.
struct BtlPauseLessonServices {
    void (*openMenu)(int32_t layer) = nullptr;
    // 0 while open; 1 once a lesson was chosen; -1 closed without one.
    int32_t (*stepMenu)() = nullptr;
    void (*drawMenu)() = nullptr;
    void (*closeMenu)() = nullptr;
    // Whether the lesson has a hint; the panel, stepped until it answers 1
    // (closed), drawn and closed.
    bool (*hasHint)() = nullptr;
    void (*openHint)(int32_t layer) = nullptr;
    int32_t (*stepHint)() = nullptr;
    void (*drawHint)() = nullptr;
    void (*closeHint)() = nullptr;
    uint32_t (*flags)() = nullptr;
    // Carries a lesson outcome (kPauseOutcomeLessonRetry and on) out on the
    // running lesson.
    void (*act)(int32_t outcome) = nullptr;
};
void BtlPauseMenu_SetLessonServices(const BtlPauseLessonServices& services);
const BtlPauseLessonServices& BtlPauseMenu_LessonServices();
// What the menu asks of the replay player (built after the battle) while a
// replay plays: the kind and flags its pause opens with, whether a
// take-over drives both sides, and the replay operations the menu's results
// stand for. Empty entries: the battle's own kind, one side, replay results
// resume.
struct BtlPauseReplayServices {
    // Fills the kind and flags of a replay's pause; false outside a replay.
    bool (*params)(BtlPauseOpenParams& params) = nullptr;
    bool (*bothSidesTakenOver)() = nullptr;
    // Carries a replay outcome (kPauseOutcomeReplayNextRound and on) out.
    void (*act)(int32_t outcome) = nullptr;
};
void BtlPauseMenu_SetReplayServices(const BtlPauseReplayServices& services);
const BtlPauseReplayServices& BtlPauseMenu_ReplayServices();
// The menu kind of a lesson battle's pause (the tutorial's or the
// missions'), or `page` outside the lesson battles.
int32_t BtlPauseMenu_KindFor(int32_t page, int32_t playKind);

class CBtlPauseMenu {
public:
    CBtlPauseMenu();
    ~CBtlPauseMenu();
    CBtlPauseMenu(const CBtlPauseMenu&) = delete;
    CBtlPauseMenu& operator=(const CBtlPauseMenu&) = delete;

    // Every state field cleared; cancellable and inputActive 1.
    void Init();
    // Builds the items on a loader thread (or none with the take-over retry
    // flag) and enters the opening.
    void StartLoad();
    // The item list from pausemenu.ini for this menu's kind, flags and
    // cancellable; runs once. False when the file cannot be read.
    bool BuildItems();
    void Step();
    void Draw();
    // Joins the loader and frees the items and every open sub-screen.
    void Release();

    int32_t itemsLoaded = 0;
    int32_t loaderDone = 0;
    BtlPauseOpenParams params;
    int32_t layer = kPauseMenuLayer;
    int32_t player = -1;
    int32_t leaving = 0;
    int32_t dim = 0;
    int32_t menuVisible = 0;
    int32_t menuAlpha = 0;
    int32_t inputActive = 1;
    int32_t result = 0;
    int32_t phase = kPausePhaseClosed;
    int32_t counter = 0;
    int32_t action = 0;
    int32_t cursor = 0;
    int32_t scrollTop = 0;
    SceneDlgItemList items;
    SceneMenuCursor cursorAnim;

    // The settings screen open over the menu; null while none is.
    CPadSetScreen* SettingsScreen() const { return settingsScreen.get(); }

private:
    class Loader;

    void StepOpening();
    void StepInput();
    void StepClosing();
    void Decide(SceneDlgItem& item);
    void MoveCursor(int32_t step);
    void OpenConfirmation(int32_t itemId);
    void OpenSubScreen(std::unique_ptr<CPadSetScreen> screen);
    void StepSubScreens();
    void ApplyAutomaticDecision();
    void ReadValues();
    void WriteValues();
    int32_t PlayerPad() const;
    void DrawWindow();
    // The lesson menu (the challenge select) and the hint panel over the
    // menu, while they are open.
    void StepLessonScreens();
    void CloseLessonScreens();
    bool hintOpen = false;

    std::unique_ptr<Loader> loader;
    std::unique_ptr<CSceneMessageDlg> confirmDialog;
    std::unique_ptr<CCommandView> commandView;
    std::unique_ptr<CPadSetScreen> settingsScreen;
};

// The module: one menu behind a pointer, and its outcome.
void BtlPauseMenu_Open(int32_t player, const BtlPauseOpenParams& params);
// One frame of the menu; once its result is set, the outcome it maps to is
// published. With no menu, outcome 0 (resume) is published.
void BtlPauseMenu_Step();
void BtlPauseMenu_Draw();
// Releases and deletes a menu that has its result: 1 when it did.
int32_t BtlPauseMenu_DestroyIfDone();
void BtlPauseMenu_Destroy();
bool BtlPauseMenu_IsOpen();
// The open menu, null when none (for tests and the drawing of overlays).
CBtlPauseMenu* BtlPauseMenu_Get();
int32_t BtlPauseMenu_GetOutcome();
bool BtlPauseMenu_IsOutcomeReady();
void BtlPauseMenu_SetOutcome(int32_t outcome);
// The outcome kind of a result code; kPauseOutcomeNone for a code the menu
// does not know.
int32_t BtlPauseMenu_OutcomeOf(int32_t resultCode);
