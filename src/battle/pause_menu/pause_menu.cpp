/*
 * Steps a modal pause window from opening to a result code, then publishes the matching outcome
 * for the battle. BtlPauseMenu_Open creates the one menu held in g_module and starts its loader
 * thread; BtlPauseMenu_Step advances it through a phase machine in which a choice sets `action`
 * and closing turns that into `result`. Dialogs, settings screens and lesson panels run on top of
 * the menu, and `inputActive` is 0 while one of them holds the input. Settings and lesson or
 * replay state are reached through function tables, where an empty entry falls back to a default.
 */
#include "battle/pause_menu/pause_menu.h"

#include <algorithm>
#include <string>

#include "battle/pause_menu/pause_menu_items.h"
#include "files/ini_file.h"
#include "input/numpad_direction.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "scene/menu_sound.h"
#include "scene/option_page.h"
#include "scene/pad_set_screen.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_string.h"
#include "shell/hook_call.h"
#include "shell/play_modes.h"

namespace {

// The result a closing menu hands over for its action (1 for any other).
struct ActionResult {
    int32_t action;
    int32_t result;
};
// Looked up by StepClosing. An action added to kLeavingItems or kConfirmedActions also needs a row
// here, or the menu closes with result 1 and the battle simply resumes.
constexpr ActionResult kActionResults[] = {
    {kPauseItemExit, 2},           {kPauseItemCharaSelect, 3},      {kPauseItemSinglePlayMenu, 4},
    {kPauseItemRestart, 10},       {kPauseItemRetry, 101},          {kPauseItemNextChallenge, 102},
    {kPauseItemChallengeSelect, 103}, {kPauseItemViewDemo, 104},    {kPauseItemAssistOn, 105},
    {kPauseItemAssistOff, 106},    {kPauseItemAction23, 110},       {kPauseItemToTraining, 203},
    {kPauseItemNextRound, 205},    {kPauseItemPrevRound, 206},      {kPauseItemTakeOver, 210},
    {kPauseItemTakeOverEnd, 211},  {kPauseItemTakeOverRetry, 212},  {kPauseItemBothSidesStart, 213},
    {kPauseItemBothSidesEnd, 214}, {kPauseItemBothSidesRetry, 215},
};
constexpr int32_t kResultResume = 1;
// Also replaces a plain resume when the battle speed was changed; see WriteValues.
constexpr int32_t kResultRetry = 101;

// The outcome kind the battle reads for each result code. Codes 200, 201,
// 202 and 204 come from the battle's own callers, never from this menu.
struct ResultOutcome {
    int32_t result;
    int32_t outcome;
};
// Each result code needs a row: BtlPauseMenu_Step publishes nothing for a code that maps to
// kPauseOutcomeNone, so the outcome would never become ready.
constexpr ResultOutcome kResultOutcomes[] = {
    {1, kPauseOutcomeResume}, {2, kPauseOutcomeTitle}, {3, kPauseOutcomeCharaSelect},
    {4, kPauseOutcomeSinglePlayMenu}, {10, kPauseOutcomeRestart}, {101, 7}, {102, 8}, {103, 9}, {104, 10},
    {105, 11}, {106, 12}, {110, 14}, {203, 13}, {205, 17}, {206, 18}, {210, 19}, {211, 20}, {212, 21},
    {213, 22}, {214, 23}, {215, 24}, {200, 25}, {201, 26}, {202, 15}, {204, 16},
};

// The flags that decide an action as soon as the screen is dimmed, in the
// order they are tested.
struct AutomaticDecision {
    uint32_t flag;
    int32_t action;
};
// The first matching flag wins, so with both the retry and the view-demo flag set the action is
// kPauseItemRetry.
constexpr AutomaticDecision kAutomaticDecisions[] = {
    {kPauseFlagAssistRetryNow, kPauseItemTakeOverRetry}, {kPauseFlagDecide23Now, kPauseItemAction23},
    {kPauseFlagNextChallengeNow, kPauseItemNextChallenge}, {kPauseFlagRetryNow, kPauseItemRetry},
    {kPauseFlagViewDemoNow, kPauseItemViewDemo},
};

// Items that close the menu at once and leave the battle's flow to the
// result.
constexpr int32_t kLeavingItems[] = {
    kPauseItemToTraining,   kPauseItemRetry,         kPauseItemNextChallenge, kPauseItemAction23,
    kPauseItemNextRound,    kPauseItemPrevRound,     kPauseItemTakeOverEnd,   kPauseItemTakeOverRetry,
    kPauseItemBothSidesStart, kPauseItemBothSidesEnd, kPauseItemBothSidesRetry, kPauseItemViewDemo,
    kPauseItemAssistOn,     kPauseItemAssistOff,     kPauseItemTakeOver,
};

// The confirmations: the question, the action an ACCEPT carries out.
struct Confirmation {
    int32_t item;
    int32_t text;
    // May differ from the item: the replay-menu and net-exit items ask their own question but both
    // carry out kPauseItemExit, which gives result 2.
    int32_t action;
};
constexpr Confirmation kConfirmations[] = {
    {kPauseItemCharaSelect, kSysStrRetCharaSel, kPauseItemCharaSelect},
    {kPauseItemSinglePlayMenu, kSysStrRetSinglePlayMenu, kPauseItemSinglePlayMenu},
    {kPauseItemExit, kSysStrRetMainMenu, kPauseItemExit},
    {kPauseItemReplayMenu, kSysStrRetRepMenu, kPauseItemExit},
    {kPauseItemNetExit, kSysStrRetNetMenu, kPauseItemExit},
    {kPauseItemRestart, kSysStrRetRestart, kPauseItemRestart},
};
// Pending actions an accepted confirmation closes the menu with.
constexpr int32_t kConfirmedActions[] = {kPauseItemToTraining, kPauseItemCharaSelect, kPauseItemSinglePlayMenu,
                                         kPauseItemExit, kPauseItemRestart};

// Per-frame steps of menuAlpha. Rising takes 9 frames (8 * 30 = 240, then capped at 255). Falling
// takes 17, which matches the one close-asked frame plus the 16 closing frames, so the window
// reaches 0 on the last of them.
constexpr int32_t kAlphaRise = 30;
constexpr int32_t kAlphaFall = 15;
constexpr int32_t kSubScreenLayerStep = 3;

template <typename T, size_t N>
bool Contains(const T (&list)[N], int32_t value) {
    return std::find(list, list + N, value) != list + N;
}

// These three tables outlive any single menu: opening or destroying one leaves them as they were
// set.
BtlPauseMenuValues g_values;
BtlPauseLessonServices g_lesson;
BtlPauseReplayServices g_replay;

// `outcome` and `ready` stay readable after the menu is destroyed; BtlPauseMenu_Open resets them.
struct PauseMenuModule {
    std::unique_ptr<CBtlPauseMenu> menu;
    int32_t outcome = kPauseOutcomeNone;
    int32_t ready = 0;
};
PauseMenuModule g_module;

int32_t AskValue(int32_t (*query)()) { return Hook_Ask(query, 0); }

}  // namespace

// Builds the item list off the game thread; the menu reads it only after
// the join.
class CBtlPauseMenu::Loader : public CSceneResourceThread {
public:
    explicit Loader(CBtlPauseMenu& owner) : menu(owner) {}
    // Joins here because Body writes through `menu` and into this object; neither may go away
    // while the thread runs.
    ~Loader() override { SceneResourceThread_Join(this); }
    void Body() override { built = menu.BuildItems(); }

    CBtlPauseMenu& menu;
    // Written by the thread, so it is read after the join in StepOpening.
    bool built = false;
};

void BtlPauseOpenParams_Init(BtlPauseOpenParams& params) { params = BtlPauseOpenParams{}; }

void BtlPauseMenu_SetValues(const BtlPauseMenuValues& values) { g_values = values; }
const BtlPauseMenuValues& BtlPauseMenu_Values() { return g_values; }
void BtlPauseMenu_SetLessonServices(const BtlPauseLessonServices& services) { g_lesson = services; }
const BtlPauseLessonServices& BtlPauseMenu_LessonServices() { return g_lesson; }
void BtlPauseMenu_SetReplayServices(const BtlPauseReplayServices& services) { g_replay = services; }
const BtlPauseReplayServices& BtlPauseMenu_ReplayServices() { return g_replay; }

// The play kind overrides the page: a tutorial battle gets kPauseKindTutorial whatever page was
// passed in.
int32_t BtlPauseMenu_KindFor(int32_t page, int32_t playKind) {
    if (playKind == kPlayKindTutorial) return kPauseKindTutorial;
    if (playKind == kPlayKindSkillTraining) return kPauseKindSkillTraining;
    return page;
}

CBtlPauseMenu::CBtlPauseMenu() = default;

CBtlPauseMenu::~CBtlPauseMenu() { Release(); }

void CBtlPauseMenu::Init() {
    // Has to run before the fields are cleared: Release reads `action`, `inputActive` and
    // `hintOpen` to tell which lesson panels are still to be closed.
    Release();
    params = BtlPauseOpenParams{};
    layer = kPauseMenuLayer;
    player = -1;
    leaving = dim = menuVisible = menuAlpha = result = counter = action = cursor = scrollTop = 0;
    phase = kPausePhaseClosed;
    inputActive = 1;
}

// Needs `params` filled in, since the flags choose the path here and the loader thread reads the
// rest. Init comes first because its Release clears itemsLoaded; with that still set, BuildItems
// would return early and leave the list emptied here.
void CBtlPauseMenu::StartLoad() {
    loaderDone = 0;
    items.Clear();
    loader.reset();
    // The immediate take-over retry shows no items, so no thread is started and the list stays
    // empty.
    if (params.flags & kPauseFlagAssistRetryNow) {
        loaderDone = 1;
    } else {
        loader = std::make_unique<Loader>(*this);
        if (!SceneResourceThread_Start(loader.get())) {
            loader.reset();
            // The next Step turns this phase into result 1, so a thread that cannot start returns
            // the player to the battle.
            phase = kPausePhaseFailed;
            return;
        }
    }
    phase = kPausePhaseOpening;
    counter = 0;
    cursorAnim.SetType(kCursorItemPage);
    inputActive = 1;
}

// Runs on the loader thread, so the queries it makes through g_values and g_replay are called off
// the game thread. itemsLoaded is set last, which leaves a failed read free to be tried again.
bool CBtlPauseMenu::BuildItems() {
    if (itemsLoaded) return true;
    CIniFile ini;
    if (!ini.Load(kPauseMenuIniPath)) return false;
    PauseItemRules rules;
    rules.kind = params.kind;
    rules.flags = params.flags;
    rules.cancellable = params.cancellable;
    for (int32_t side = 0; side < 2; ++side) rules.playable[side] = Hook_Ask(g_values.sideCharaPlayable, true, side);
    rules.assistedSide = AskValue(g_values.takeOverSide);
    rules.bothSidesRunning = Hook_Ask(g_replay.bothSidesTakenOver, false);
    PauseItems_Build(ini, rules, items);
    itemsLoaded = 1;
    return true;
}

// Can be called repeatedly, as closing, Init and the destructor all do. It leaves `result`,
// `phase` and `action` alone, so a finished menu still holds its result afterwards.
void CBtlPauseMenu::Release() {
    CloseLessonScreens();
    // Joins the thread before the list it fills is released on the next line.
    loader.reset();
    items.Release();
    confirmDialog.reset();
    commandView.reset();
    if (settingsScreen) settingsScreen->Release();
    settingsScreen.reset();
    cursorAnim.animations.Release();
    loaderDone = itemsLoaded = 0;
}

// Gives -1 when no particular player paused; callers then accept any pad or fall back to pad 0.
int32_t CBtlPauseMenu::PlayerPad() const { return player >= 0 ? PlayerPad_Get(player) : -1; }

void CBtlPauseMenu::Step() {
    cursorAnim.Update();
    // Counts before the phase runs, so a phase entered with counter 0 sees 1 on its first step.
    ++counter;
    menuAlpha = menuVisible ? std::min(menuAlpha + kAlphaRise, 255) : std::max(menuAlpha - kAlphaFall, 0);
    switch (phase) {
    case kPausePhaseOpening: StepOpening(); return;
    case kPausePhaseActive: StepInput(); return;
    // Spends one frame between the choice and the closing fade. The counter restarts here, so the
    // fade has its full length whichever path asked for the close.
    case kPausePhaseCloseAsked:
        phase = kPausePhaseClosing;
        counter = 0;
        return;
    case kPausePhaseClosing: StepClosing(); return;
    case kPausePhaseFailed:
        result = kResultResume;
        Release();
        phase = kPausePhaseClosed;
        return;
    default: return;
    }
}

void CBtlPauseMenu::StepOpening() {
    // Over 8 frames: counter 1 gives 31, counter 4 gives 127 and counter 8 gives 255. The
    // take-over retry skips the fade, so it can be decided on the first step.
    dim = params.flags & kPauseFlagAssistRetryNow ? 255 : std::min(counter * 255 / kPauseOpenFrames, 255);
    if (loader) {
        // The dim keeps advancing while the thread works; a slow load holds the menu on the dimmed
        // screen until the list is ready.
        if (SceneResourceThread_IsRunning(loader.get())) return;
        SceneResourceThread_Join(loader.get());
        // An empty list counts as a failure, because the player would have nothing to choose.
        const bool built = loader->built && items.Count() > 0;
        loader.reset();
        loaderDone = 1;
        if (!built) {
            phase = kPausePhaseFailed;
            return;
        }
    }
    if (dim < 255) return;
    phase = kPausePhaseActive;
    counter = 0;
    menuVisible = 1;
    ApplyAutomaticDecision();
    if (params.flags & kPauseFlagCursorOnItem) {
        const int32_t index = SceneDlgItemList_IndexOfId(items, params.initialItemId);
        if (index >= 0) cursor = index;
    }
    // An automatic decision hides the window again within the same step, so menuAlpha never starts
    // to rise and the items are not shown.
    if (leaving) {
        phase = kPausePhaseCloseAsked;
        menuVisible = 0;
    }
    // Done here on the game thread once the list is complete, so the value items show the settings
    // in force as the menu appears.
    ReadValues();
    const int32_t pad = PlayerPad();
    if (g_MenuPadInput && pad >= 0) g_MenuPadInput->ResetRepeat(pad);
}

void CBtlPauseMenu::ApplyAutomaticDecision() {
    for (const AutomaticDecision& decision : kAutomaticDecisions) {
        if (!(params.flags & decision.flag)) continue;
        action = decision.action;
        leaving = 1;
        return;
    }
}

// Selects the current setting in each value item. An item that this menu kind did not build is not
// found and is skipped.
void CBtlPauseMenu::ReadValues() {
    const struct {
        int32_t id;
        int32_t value;
    } values[] = {{kPauseItemBattleSpeed, AskValue(g_values.battleSpeed)},
                  {kPauseItemChallengeRestart, AskValue(g_values.challengeRestart)},
                  {kPauseItemInputDisplay, AskValue(g_values.inputDisplay)},
                  {kPauseItemTakeOver, AskValue(g_values.takeOverSide)}};
    for (const auto& v : values) {
        // Outside the replay list the take-over item keeps the selection it was built with.
        if (v.id == kPauseItemTakeOver && params.kind != kPauseKindReplayList) continue;
        if (SceneDlgItem* item = SceneDlgItemList_FindById(items, v.id)) SceneDlgItem_SelectValue(*item, v.value);
    }
}

// Stores the value items' selections. It must run after `result` is set, which it may change, and
// before Release frees the items it reads.
void CBtlPauseMenu::WriteValues() {
    if (const SceneDlgItem* speed = SceneDlgItemList_FindById(items, kPauseItemBattleSpeed)) {
        const int32_t value = SceneDlgItem_GetValue(*speed);
        // Written only on a real change, because a changed speed can also turn the result into a
        // retry.
        if (value != AskValue(g_values.battleSpeed)) {
            Hook_Call(g_values.setBattleSpeed, value);
            // Continuing after a speed change gives 101 instead of 1, which publishes outcome 7. A
            // choice that already leaves, such as character select with 3, keeps its own result.
            if (result == kResultResume) result = kResultRetry;
        }
    }
    const struct {
        int32_t id;
        void (*write)(int32_t);
    } writes[] = {{kPauseItemChallengeRestart, g_values.setChallengeRestart},
                  {kPauseItemInputDisplay, g_values.setInputDisplay},
                  {kPauseItemTakeOver, g_values.setTakeOverSide}};
    // Unlike the speed, these are written back even when unchanged.
    for (const auto& w : writes)
        if (const SceneDlgItem* item = SceneDlgItemList_FindById(items, w.id))
            Hook_Call(w.write, SceneDlgItem_GetValue(*item));
}

void CBtlPauseMenu::StepClosing() {
    // Falls from 255 to 0 over 16 frames; counter 4 gives 255 - 63 = 192.
    dim = 255 - counter * 255 / kPauseCloseFrames;
    if (counter < kPauseCloseFrames) return;
    // Stays at resume for an action without a table row, such as kPauseItemContinue. A non-zero
    // result is what marks the menu as done for BtlPauseMenu_Step and BtlPauseMenu_DestroyIfDone.
    result = kResultResume;
    for (const ActionResult& entry : kActionResults)
        if (entry.action == action) result = entry.result;
    WriteValues();
    Release();
    phase = kPausePhaseClosed;
    counter = 0;
}

// Moves with wrap-around and scrolls so that the neighbour in the direction of travel stays
// visible. Disabled items are not skipped; StepInput refuses to decide them instead.
void CBtlPauseMenu::MoveCursor(int32_t step) {
    const int32_t count = items.Count();
    if (count <= 0) return;
    // Adding count keeps the remainder non-negative: going up from 0 in a list of 20 gives (0 - 1
    // + 20) % 20 = 19.
    cursor = (cursor + step + count) % count;
    if (count <= kPauseMenuRows || cursor == 0) {
        scrollTop = 0;
    } else if (cursor == count - 1) {
        // The wrap to the end lands here: 20 items and 17 rows give scrollTop 3, showing items 3
        // to 19.
        scrollTop = count - kPauseMenuRows;
    } else if (step < 0 && cursor - 1 < scrollTop) {
        scrollTop = cursor - 1;
    } else if (step > 0 && cursor + 1 > scrollTop + kPauseMenuRows - 1) {
        // With 20 items, moving down from 15 to 16 gives scrollTop 1, so rows 1 to 17 show and
        // item 17 is visible below the cursor.
        scrollTop = cursor + 2 - kPauseMenuRows;
    }
    MenuSound_Play(kMenuSoundMove);
}

void CBtlPauseMenu::OpenConfirmation(int32_t itemId) {
    for (const Confirmation& confirmation : kConfirmations) {
        if (confirmation.item != itemId) continue;
        confirmDialog = std::make_unique<CSceneMessageDlg>();
        confirmDialog->SetButtons(kDlgButtonsAcceptCancel);
        confirmDialog->SetMessage(SysString_Get(confirmation.text));
        // Without a pausing player the main-menu returns take every pad; the
        // replay menu's only the first.
        const int32_t pad = PlayerPad();
        if (pad >= 0) confirmDialog->SetInputPlayer(0, pad);
        else confirmDialog->SetInputPlayer(itemId == kPauseItemReplayMenu ? 0 : 1, 0);
        confirmDialog->layer = confirmDialog->textLayer = layer + kSubScreenLayerStep;
        confirmDialog->Open();
        // Only pending for now: StepInput closes the menu with it on ACCEPT and clears it
        // otherwise. menuVisible is left at 1, so the menu stays visible behind the question.
        action = confirmation.action;
        inputActive = 0;
        return;
    }
}

// Takes ownership of the screen, hides the menu and stops its input; StepSubScreens restores both
// once the screen reports done.
void CBtlPauseMenu::OpenSubScreen(std::unique_ptr<CPadSetScreen> screen) {
    if (settingsScreen) return;
    settingsScreen = std::move(screen);
    settingsScreen->layer = layer + kSubScreenLayerStep;
    settingsScreen->StartLoad();
    inputActive = menuVisible = 0;
}

// Carries out the item under the cursor; StepInput has already checked that it is enabled. The
// confirm sound at the end is reached only if something happened, so a refused item or a plain
// value item stays silent.
void CBtlPauseMenu::Decide(SceneDlgItem& item) {
    const int32_t id = item.id;
    if (id == kPauseItemTakeOver) {
        const SceneDlgItem* side =
            item.currentIndex >= 0 && item.currentIndex < int32_t(item.entries.size())
                ? item.entries[size_t(item.currentIndex)].get()
                : nullptr;
        // The take-over item is also a value list, so the side selected in it must be enabled too.
        // That side is handed over by WriteValues when the menu closes.
        if (!side || !side->enabled) return;
    }
    if (id == kPauseItemContinue) {
        action = kPauseItemContinue;
        phase = kPausePhaseCloseAsked;
        counter = 0;
        menuVisible = 0;
    } else if (id == kPauseItemCommandList) {
        if (commandView) return;
        // The paused player's fighter's moves.
        commandView = std::make_unique<CCommandView>();
        // The pad index falls back to 0 when no player owns the pause, since PlayerPad then gives
        // -1.
        commandView->StartOverBattle(player, std::max(PlayerPad(), 0), layer + kSubScreenLayerStep, 0);
        inputActive = menuVisible = 0;
    } else if (id == kPauseItemSoundSetting) {
        OpenSubScreen(std::make_unique<CPadSetScreen>(kOptionPageSound));
    } else if (id == kPauseItemButtonSetting) {
        OpenSubScreen(std::make_unique<CPadSetCS>(std::max(PlayerPad(), 0)));
    } else if (id == kPauseItemKeyboardSetting) {
        OpenSubScreen(std::make_unique<CKeyboardSetCS>());
    } else if (Contains(kLeavingItems, id)) {
        action = id;
        leaving = 1;
        phase = kPausePhaseCloseAsked;
        counter = 0;
        menuVisible = 0;
    } else if (std::any_of(std::begin(kConfirmations), std::end(kConfirmations),
                           [id](const Confirmation& c) { return c.item == id; })) {
        OpenConfirmation(id);
    } else if (id == kPauseItemChallengeSelect && g_lesson.openMenu) {
        g_lesson.openMenu(layer + 3);
        action = id;
        inputActive = menuVisible = 0;
    } else {
        return;
    }
    MenuSound_Play(kMenuSoundConfirm);
}

// Handles a finished confirmation or the pad, not both in one frame, so the press that answered
// the dialog is not read again by the menu. Sub-screens step last, so one that closes now returns
// input to the menu from the next frame.
void CBtlPauseMenu::StepInput() {
    if (!inputActive && confirmDialog && confirmDialog->finished) {
        const bool accepted = confirmDialog->result == kDlgResultAccepted;
        confirmDialog.reset();
        inputActive = 1;
        // Both conditions are needed: a cancelled dialog, or an action missing from the list,
        // returns to the menu with the pending action dropped.
        if (accepted && Contains(kConfirmedActions, action)) {
            phase = kPausePhaseCloseAsked;
            counter = 0;
            menuVisible = 0;
        } else {
            action = 0;
        }
    } else if (inputActive) {
        PadState pad;
        if (player >= 0) PadState_GetPlayerPad(pad, player, 0);
        else PadState_GetAnyPad(pad);
        SceneDlgItem* item = items.At(cursor);
        const bool decide = item && item->enabled && PadState_CheckDecide(pad, kPadTestPressed);
        // A menu that is not cancellable ignores both buttons, but its continue item, if present,
        // can still be decided.
        const bool close = params.cancellable &&
                           (PadState_CheckSubButton(pad, kPadTestPressed) || PadState_CheckCancel(pad, kPadTestPressed));
        const int32_t direction = pad.dir.newDir;
        const bool lessonKind = params.kind == kPauseKindTutorial || params.kind == kPauseKindSkillTraining;
        // Tested before decide and close, so in a frame with several presses the hint wins.
        if (lessonKind && PadState_CheckBack(pad) && g_lesson.openHint && Hook_Ask(g_lesson.hasHint, false)) {
            // In a lesson the back button shows the lesson's hint.
            g_lesson.openHint(layer + kSubScreenLayerStep);
            hintOpen = true;
            inputActive = menuVisible = 0;
            MenuSound_Play(kMenuSoundConfirm);
        } else if (decide) {
            Decide(*item);
        } else if (close) {
            action = kPauseItemContinue;
            phase = kPausePhaseCloseAsked;
            counter = 0;
            menuVisible = 0;
            MenuSound_Play(kMenuSoundBack);
        } else if (direction == kDirUp || direction == kDirDown) {
            MoveCursor(direction == kDirUp ? -1 : 1);
        } else if (item && item->kind == kDlgItemValueList && !item->entries.empty() &&
                   (direction == kDirLeft || direction == kDirRight)) {
            const int32_t count = int32_t(item->entries.size());
            // Wraps both ways: with 3 entries, left from index 0 gives (0 - 1 + 3) % 3 = 2. The
            // setting itself is not written until the menu closes.
            item->currentIndex = (item->currentIndex + (direction == kDirLeft ? -1 : 1) + count) % count;
            MenuSound_Play(kMenuSoundMove);
        }
    }
    StepSubScreens();
}

void CBtlPauseMenu::StepLessonScreens() {
    // This pair of values stands for an open lesson menu; there is no separate flag, so code that
    // changes `action` or `inputActive` must keep that meaning.
    if (action == kPauseItemChallengeSelect && !inputActive && g_lesson.stepMenu) {
        const int32_t chosen = g_lesson.stepMenu();
        if (chosen > 0) {
            // A lesson was chosen: the menu closes for it.
            leaving = 1;
            phase = kPausePhaseCloseAsked;
            counter = 0;
        } else if (chosen < 0) {
            // Closed without a choice: clearing the action matters, as closing later would
            // otherwise look up the challenge-select result.
            action = 0;
            inputActive = menuVisible = 1;
        }
        if (chosen != 0) Hook_Call(g_lesson.closeMenu);
    }
    // With no stepHint service the default 1 counts as closed, so the menu cannot get stuck behind
    // the panel.
    if (hintOpen && Hook_Ask(g_lesson.stepHint, 1)) {
        Hook_Call(g_lesson.closeHint);
        hintOpen = false;
        inputActive = menuVisible = 1;
    }
}

// Called from Release, so a menu destroyed while a lesson panel is open does not leave that panel
// behind.
void CBtlPauseMenu::CloseLessonScreens() {
    if (action == kPauseItemChallengeSelect && !inputActive) Hook_Call(g_lesson.closeMenu);
    if (hintOpen) Hook_Call(g_lesson.closeHint);
    hintOpen = false;
}

void CBtlPauseMenu::StepSubScreens() {
    StepLessonScreens();
    if (confirmDialog) confirmDialog->Update();
    if (commandView) {
        commandView->Update();
        if (commandView->done) {
            commandView.reset();
            inputActive = menuVisible = 1;
        }
    }
    if (settingsScreen) {
        settingsScreen->Update();
        if (settingsScreen->IsDone()) {
            settingsScreen->Release();
            settingsScreen.reset();
            inputActive = menuVisible = 1;
        }
    }
}

int32_t BtlPauseMenu_OutcomeOf(int32_t resultCode) {
    for (const ResultOutcome& entry : kResultOutcomes)
        if (entry.result == resultCode) return entry.outcome;
    return kPauseOutcomeNone;
}

// Replaces a menu that is still open; the old one's destructor joins its loader and closes its
// screens.
void BtlPauseMenu_Open(int32_t player, const BtlPauseOpenParams& params) {
    g_module.ready = 0;
    g_module.outcome = kPauseOutcomeNone;
    g_module.menu = std::make_unique<CBtlPauseMenu>();
    CBtlPauseMenu& menu = *g_module.menu;
    // Init resets layer, player and params, so it comes before they are assigned, and StartLoad
    // follows because it reads them.
    menu.Init();
    menu.layer = kPauseMenuBattleLayer;
    menu.player = player;
    menu.params = params;
    menu.StartLoad();
}

void BtlPauseMenu_Step() {
    CBtlPauseMenu* menu = g_module.menu.get();
    // Publishing resume without a menu keeps a battle that waits for an outcome from being held
    // with nothing to answer it.
    if (!menu) {
        BtlPauseMenu_SetOutcome(kPauseOutcomeResume);
        return;
    }
    menu->Step();
    // Zero means still running. The finished menu is kept until BtlPauseMenu_DestroyIfDone, and
    // stepping it again publishes the same outcome.
    if (menu->result == 0) return;
    const int32_t outcome = BtlPauseMenu_OutcomeOf(menu->result);
    if (outcome != kPauseOutcomeNone) BtlPauseMenu_SetOutcome(outcome);
}

void BtlPauseMenu_Draw() {
    if (g_module.menu) g_module.menu->Draw();
}

int32_t BtlPauseMenu_DestroyIfDone() {
    if (!g_module.menu || g_module.menu->result == 0) return 0;
    g_module.menu.reset();
    return 1;
}

// Drops the menu whatever its phase, without publishing an outcome.
void BtlPauseMenu_Destroy() { g_module.menu.reset(); }

bool BtlPauseMenu_IsOpen() { return g_module.menu != nullptr; }
CBtlPauseMenu* BtlPauseMenu_Get() { return g_module.menu.get(); }
int32_t BtlPauseMenu_GetOutcome() { return g_module.outcome; }
bool BtlPauseMenu_IsOutcomeReady() { return g_module.ready != 0; }

void BtlPauseMenu_SetOutcome(int32_t outcome) {
    g_module.outcome = outcome;
    g_module.ready = 1;
}
