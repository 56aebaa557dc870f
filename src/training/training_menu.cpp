/*
 * Runs the training pause menu from opening to one result code. A loader thread builds the pages;
 * after that Step advances the fades and slides every frame and acts on the current phase:
 * opening, active, close asked, closing, released. Choices go through DoAction, which opens a
 * picker, dialog or sub-screen, or notes a pendingAction and asks for the close. StepClosing turns
 * that action into the result and stores the values. The module functions at the end own the
 * single menu, destroy it once it is released and keep its result until it is taken.
 */
#include "training/training_menu.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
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
#include "sound/bgm_player.h"
#include "stage/stage_load.h"
#include "training/list_picker.h"
#include "training/training_settings.h"

namespace {

TrainingMenuServices g_services;

constexpr int32_t kBoundRows = kTrainingBoundRows;
constexpr int32_t kSlideFull = 100;
constexpr int32_t kPageSlideFull = 1000;
constexpr int32_t kRowSlideStep = 25;
constexpr int32_t kRestartSavedState = 10;
constexpr int32_t kRestartKeep = 8;
// quickRestart holds -1 for no choice, this value once the sub button has been seen up, and 0 or
// more for a chosen restart position.
constexpr int32_t kWaitStartRelease = -2;
constexpr int32_t kButtonSquare = 0;
constexpr int32_t kButtonTriangle = 1;
constexpr int32_t kButtonR1 = 4;
constexpr int32_t kButtonL1 = 5;
constexpr int32_t kButtonSelect = 9;
constexpr uint32_t kShoulderMask = 0xF0;  // buttons 4-7

// Settings the menu reads and writes itself (offsets of the record).
constexpr int32_t kOffsetStateDisable = 0x09C;  // the second gauge row
constexpr int32_t kOffsetGaugeRows = 0x098;
constexpr int32_t kOffsetSlotInUse = 0x064;
constexpr int32_t kOffsetBoundEnabled = 0x310;
constexpr int32_t kOffsetAppliedRestart = 0x364;
constexpr int32_t kOffsetRankStandby = 0x380;
constexpr int32_t kClearedWords = 5;

// Index counts 4-byte words from the offset, so Word(0x310, 2) reads the setting at 0x318.
int32_t Word(int32_t offset, int32_t index) { return TrainingSettings_Get(offset + 4 * index); }
void SetWord(int32_t offset, int32_t index, int32_t value) { TrainingSettings_Set(offset + 4 * index, value); }

bool Between(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }


bool ButtonPressed(const PadState& pad, int32_t button) {
    return PadState_AnyInMask(pad, 1u << button, kPadTestPressed) != 0;
}
bool ButtonHeld(const PadState& pad, int32_t button) { return PadState_AnyInMask(pad, 1u << button, kPadTestHeld) != 0; }

// Gives a direction only in a frame in which the pad reports a change. The 0 of other frames
// matches none of the direction tests in UpdateInput.
int32_t NewDirection(const PadState& pad) { return pad.dir.Changed() ? pad.dir.newDir : 0; }

// The confirmations: the question for each action.
struct Confirmation {
    int32_t action;
    int32_t text;
};
// DoAction looks up the question here by action. The exit rows have different questions, but
// DoAction stores kTrItemExit as the pending action for each of them.
constexpr Confirmation kConfirmations[] = {
    {kTrItemCharaSelect, kSysStrRetCharaSel},     {kTrItemDeleteSlot, kSysStrDelDummySlot},
    {kTrItemDamageDisp, kSysStrDefaultDamageDisp}, {kTrItemAllDefault, kSysStrDefaultAllItem},
    {kTrItemPageDefault, kSysStrDefaultItem},      {kTrItemExit, kSysStrRetMainMenu},
    {kTrItemCasualExit, kSysStrRetCasualMatchMenu}, {kTrItemNetExit, kSysStrRetRankMatchMenu},
    {kTrItemPlayerMatchExit, kSysStrRetNetRoom},   {kTrItemCharaChange, kSysStrRetChangeChara},
};

struct ActionResult {
    int32_t action;
    int32_t result;
};
// Searched by ResultOfAction after it has dealt with the restart row and the slot rows. An action
// that is not listed ends in kTrainingResultResume.
constexpr ActionResult kActionResults[] = {
    {kTrItemExit, kTrainingResultExit},
    {kTrItemCharaSelect, kTrainingResultCharaSelect},
    {kTrItemStateLoad, kTrainingResultRestart},
    {kTrItemSlotAction, kTrainingResultDummySlot},
    {kTrItemCharaChange, kTrainingResultCharaChange},
    {kTrItemMission, kTrainingResultMission},
    {kTrItemSettingsRestart, kTrainingResultSettingsRestart},
    {kTrItemStateSave, kTrainingResultStateSave},
    {kTrItemStateSaveAlt, kTrainingResultStateSave},
};
// Actions that store the restart choice before the menu hands its result.
constexpr int32_t kRestartChoiceFirst[] = {kTrItemExit, kTrItemCharaSelect, kTrItemCharaChange, kTrItemMission};

// Ids whose value is not a stored setting (their default is 0).
constexpr int32_t kNoSetting[] = {0, 4, 5, 6, 7, 8, 10, 56, 57, 61, 85, 86, 87, 94};
constexpr int32_t kDefaultOne[] = {14, 25, 26, 27, 58, 67, 68, 69, 117};

// The quick restart position of a held direction.
int32_t QuickRestartOf(int32_t direction) {
    // A nonzero word here rules out the saved state: up-right then gives 0 instead of 10, and a
    // neutral stick gives 0 instead of 8 when the stored restart setting is 10.
    const bool stateLocked = TrainingSettings_Get(kOffsetStateDisable) != 0;
    switch (direction) {
    case kDirDownLeft: return 3;
    case kDirDown: return 0;
    case kDirDownRight: return 4;
    case kDirLeft: return 1;
    case kDirRight: return 2;
    case kDirUpLeft: return 6;
    case kDirUp: return 5;
    case kDirUpRight: return stateLocked ? 0 : kRestartSavedState;
    default:
        return stateLocked && TrainingSettings_Get(kTrainingRestartOffset) == kRestartSavedState ? 0 : kRestartKeep;
    }
}

PadState PlayerPadState(int32_t player) {
    PadState pad;
    PadState_GetPlayerPad(pad, player, 0);
    return pad;
}

// The order fixes the indices of charaValuesAtOpen: StepOpening fills that array and DoAction
// compares it in this same order.
constexpr int32_t kCharaRows[4] = {kTrItemChara1P, kTrItemChara2P, kTrItemStage, kTrItemMusic};

}  // namespace

// Builds the pages off the game thread; the menu reads them only after the
// join.
class CBtlTrainingMenu::Loader : public CSceneResourceThread {
public:
    explicit Loader(CBtlTrainingMenu& owner) : menu(owner) { tag = kSceneLoaderTagTraining; }
    // Joining here means that destroying the loader waits for Body to end, so the thread cannot go
    // on writing into a menu whose pages are being released.
    ~Loader() override { SceneResourceThread_Join(this); }
    void Body() override { built = menu.BuildItemsOnce(); }

    CBtlTrainingMenu& menu;
    bool built = false;
};

void TrainingMenu_SetServices(const TrainingMenuServices& services) { g_services = services; }
const TrainingMenuServices& TrainingMenu_Services() { return g_services; }

bool TrainingItem_InList(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool TrainingItem_IsCharaRow(int32_t id) { return Between(id, kTrItemChara1P, kTrItemStage) || id == kTrItemMusic; }
// Callers use -1 as the test for "not a slot row", so one call both classifies an id and gives its
// index. TrainingItem_BoundIndex works the same way for ids 30 to 34.
int32_t TrainingItem_SlotIndex(int32_t id) { return Between(id, 72, 81) ? id - kTrItemDummySlot : -1; }
int32_t TrainingItem_BoundIndex(int32_t id) { return Between(id, 30, 34) ? id - kTrItemBoundMove : -1; }
bool TrainingItem_IsCommandRow(int32_t id) {
    return Between(id, 0, 10) || Between(id, 36, 57) || id == 61 || id == 67 || Between(id, 85, 95) || id == 113 ||
           id == 115;
}

// The bound switches, bound delays and slot selections live in the settings record rather than in
// menu items. A change to them is stored at once and does not wait for the values to be applied on
// closing.
int32_t TrainingMenu_BoundEnabled(int32_t row) { return Word(kOffsetBoundEnabled, row); }
void TrainingMenu_SetBoundEnabled(int32_t row, int32_t value) { SetWord(kOffsetBoundEnabled, row, value); }
int32_t TrainingMenu_BoundDelay(int32_t row) { return Word(kTrainingBoundDelayOffset, row); }
int32_t TrainingMenu_SlotSelected(int32_t slot) { return Word(kTrainingSlotSelectedOffset, slot); }
void TrainingMenu_SetSlotSelected(int32_t slot, int32_t value) { SetWord(kTrainingSlotSelectedOffset, slot, value); }

// The numbers follow the character page's settings, where 2 is the stage and 4 the music; 3 and
// unknown rows give 0.
int32_t TrainingMenu_BattleValue(int32_t row) {
    switch (row) {
    case 0:
    case 1: return g_BtlPlayerRecords[row].chara;
    case 2: return BtlBg_GetCurrentStage();
    case 4: return Bgm_GetBattleNo();
    default: return 0;
    }
}

CBtlTrainingMenu::CBtlTrainingMenu() = default;

CBtlTrainingMenu::~CBtlTrainingMenu() { Release(); }

int32_t CBtlTrainingMenu::LoadValues() {
    topRow = previousTopRow = rowSlide = page = pageSlide = 0;
    return 1;
}

void CBtlTrainingMenu::ResetState(const uint32_t* flags) {
    result = phase = counter = cursorRow = previousCursorRow = 0;
    fade = cover = windowAlpha = visible = leaving = arcadeStyle = 0;
    openFrames = lifeFrames = idleFrames = pendingAction = 0;
    std::fill(std::begin(boundValuesAtOpen), std::end(boundValuesAtOpen), 0);
    // holdStart begins at 1 so that UpdateQuickRestart watches the pad from the first step.
    // UpdateInput ends that watch once the window is fully shown or hidden.
    coverUp = inputActive = holdStart = 1;
    quickRestart = -1;
    openFlags = flags ? *flags : 0;
}

// A forced menu builds no pages and shows no window. It passes through the opening and closing
// phases only to carry out a restart, so code that needs items has to ask this first.
bool CBtlTrainingMenu::IsForced() const { return (openFlags & (kTrainingOpenQuickRestart | kTrainingOpenRestartNow)) != 0; }

void CBtlTrainingMenu::Open() {
    loaderDone = 0;
    for (SceneDlgItemList& items : pageItems) items.Clear();
    phase = kTrainingPhaseOpening;
    counter = 0;
    inputActive = 1;
    if (IsForced()) return;
    loader = std::make_unique<Loader>(*this);
    // When the thread cannot start, the failed phase makes the next Step set the resume result and
    // release the menu.
    if (!SceneResourceThread_Start(loader.get())) {
        loader.reset();
        phase = kTrainingPhaseFailed;
    }
}

void CBtlTrainingMenu::Release() {
    // The loader goes first: its destructor joins the thread, which may still be filling the pages
    // that the loop below clears.
    loader.reset();
    for (int32_t p = 0; p < kTrainingPageCount; ++p) {
        pageItems[p].Release();
        pageRows[p].clear();
        headingIndex[p] = -1;
    }
    confirmDialog.reset();
    commandView.reset();
    if (settingsScreen) settingsScreen->Release();
    settingsScreen.reset();
    // The picker is global and outlives the menu. Without the reset, a pending choice could be
    // read by the next menu that opens.
    ListPicker_Reset();
    cursorAnim.animations.Release();
    loaderDone = itemsLoaded = 0;
}

// Searches every page and gives null for an id that was not built, which includes all ids in a
// forced menu.
SceneDlgItem* CBtlTrainingMenu::FindItem(int32_t id) const {
    for (const SceneDlgItemList& items : pageItems)
        if (SceneDlgItem* item = SceneDlgItemList_FindById(items, id)) return item;
    return nullptr;
}

int32_t CBtlTrainingMenu::GetItemValue(int32_t id) const {
    const SceneDlgItem* item = FindItem(id);
    if (!item) return 0;
    // A number item keeps its value directly in currentIndex, while other items are asked for the
    // value of their selected entry. A missing item reads as 0, so a caller that must tell the two
    // apart calls FindItem as well.
    return item->kind == kDlgItemNumber ? item->currentIndex : SceneDlgItem_GetValue(*item);
}

bool CBtlTrainingMenu::SetItemValue(int32_t id, int32_t value) {
    SceneDlgItem* item = FindItem(id);
    if (!item) return false;
    if (item->kind == kDlgItemNumber) item->currentIndex = value;
    else SceneDlgItem_SelectValue(*item, value);
    return true;
}

const char* CBtlTrainingMenu::GetEntryText(int32_t id) const {
    const SceneDlgItem* item = FindItem(id);
    if (!item || item->currentIndex < 0 || item->currentIndex >= int32_t(item->entries.size())) return "";
    return item->entries[size_t(item->currentIndex)]->text.c_str();
}

// The cursor counts the rows in pageRows, and each of those holds an index into the page's item
// list. Null comes back when the cursor is outside the rows, for example on a page with none.
SceneDlgItem* CBtlTrainingMenu::CurrentItem() const {
    const std::vector<int32_t>& rows = pageRows[size_t(page)];
    if (cursorRow < 0 || cursorRow >= int32_t(rows.size())) return nullptr;
    return pageItems[page].At(rows[size_t(cursorRow)]);
}

bool CBtlTrainingMenu::IsDisabled(int32_t id) const {
    // Conditions read the live item values, not the stored settings, so a row changes its state as
    // soon as the row it depends on is altered.
    const auto v = [this](int32_t of) { return GetItemValue(of); };
    const bool replay = v(kTrItemRepType) == 1;
    const bool status34 = v(kTrItemEnemyStatus) == 3 || v(kTrItemEnemyStatus) == 4;
    // For slots and bound rows, "disabled" means that their own switch is off. These two checks
    // come before the switch because they cover id ranges.
    if (const int32_t slot = TrainingItem_SlotIndex(id); slot >= 0) return TrainingMenu_SlotSelected(slot) == 0;
    if (const int32_t row = TrainingItem_BoundIndex(id); row >= 0) return TrainingMenu_BoundEnabled(row) == 0;
    switch (id) {
    // Item 37 being nonzero shuts out the saved state in the three cases from here on: it cannot
    // be restarted from, saved or loaded.
    case kTrItemRestart: return v(kTrItemRestart) == kRestartSavedState && v(37) != 0;
    case kTrItemStateSave: return v(37) != 0;
    case kTrItemStateLoad: return v(37) != 0 || !Hook_Ask(g_services.stateSaved, false);
    case kTrItemSurgeMode: return Between(v(kTrItemTugMode), 0, 2);
    case kTrItemEnemyStatus:
    case kTrItemAllBoundRecovery: return replay;
    case kTrItemEnemyDefense: return replay || status34;
    case kTrItemEnemyDefType:
    case kTrItemGuardShieldHit: return replay || status34 || v(kTrItemEnemyDefense) == 0;
    case kTrItemThrowRecovery: return replay || v(kTrItemEnemyStatus) == 4;
    case kTrItemAirRecovery:
    case kTrItemDownRecovery:
    // The separate recovery rows count only while the all-bound row is at -1, its default; a value
    // of 0 or more there overrides them.
    case kTrItemQuickRecovery: return replay || v(kTrItemAllBoundRecovery) >= 0;
    case kTrItemGuardShield: return replay || v(kTrItemEnemyStatus) == 4 || v(kTrItemEnemyDefense) == 0;
    case kTrItemCpuLevel: return replay || v(kTrItemEnemyStatus) != 3;
    case kTrItemRepType: return v(kTrItemRepType) != 0 && v(37) != 0;
    case kTrItemTugStart1P: return TrainingItem_InList(v(kTrItemTugMode), {2, 4, 7});
    case kTrItemTugStart2P: return TrainingItem_InList(v(kTrItemTugMode), {1, 3, 6});
    case kTrItemExgStart1P:
    case kTrItemExgStart2P: return v(kTrItemExgMode) != 0;
    default: return false;
    }
}

int32_t CBtlTrainingMenu::GetDefaultValue(int32_t id) const {
    // The two id lists are tried before the switch, so an id added to one of them never reaches
    // its case below.
    if (std::find(std::begin(kNoSetting), std::end(kNoSetting), id) != std::end(kNoSetting)) return 0;
    if (std::find(std::begin(kDefaultOne), std::end(kDefaultOne), id) != std::end(kDefaultOne)) return 1;
    switch (id) {
    case kTrItemTugMode: return 3;
    case kTrItemAllBoundRecovery: return -1;
    case kTrItemCpuLevel: return 2;
    // The character, stage and music rows default to what the battle has now. For them, "differs
    // from the default" therefore means "differs from the running battle".
    case kTrItemChara1P: return TrainingMenu_BattleValue(0);
    case kTrItemChara2P: return TrainingMenu_BattleValue(1);
    case kTrItemStage: return TrainingMenu_BattleValue(2);
    case kTrItemMusic: return TrainingMenu_BattleValue(4);
    default: return 0;
    }
}

int32_t CBtlTrainingMenu::GetDefaultIndex(int32_t id) const {
    const SceneDlgItem* item = FindItem(id);
    if (!item) return -1;
    const int32_t bound = TrainingItem_BoundIndex(id);
    // A bound row goes back to the value it had when the menu opened, since its moves depend on
    // the character. The result is the position of the entry whose id equals that value, or -1
    // when no entry has it.
    const int32_t value = bound >= 0 ? boundValuesAtOpen[bound] : GetDefaultValue(id);
    for (size_t i = 0; i < item->entries.size(); ++i)
        if (item->entries[i]->id == value) return int32_t(i);
    return -1;
}

bool CBtlTrainingMenu::IsValueChanged(const SceneDlgItem& item) const {
    if (TrainingItem_BoundIndex(item.id) >= 0) return false;
    return GetItemValue(item.id) != GetDefaultValue(item.id);
}

bool CBtlTrainingMenu::IsQuickRestartOn() const { return GetItemValue(kTrItemQuickRestartSet) == 1 || IsForced(); }

int32_t CBtlTrainingMenu::Step() {
    cursorAnim.Update();
    ++counter;
    ++lifeFrames;
    if (inputActive) ++openFrames;
    const bool forced = IsForced();
    const int32_t g = forced ? 8 : 5;
    // Fades rise at twice the speed at which they fall. Normally d is 255 / 10 = 25, so a full
    // rise by 50 takes 6 frames and a full fall 11; forced menus use 255 / 16 = 15.
    const int32_t d = 255 / (forced ? 16 : 10);
    // In a forced menu a cover already above 200 keeps rising through phases 4 to 6, although
    // BeginClose has dropped coverUp, so it does not lift before the restart.
    const bool coverRises = coverUp || (forced && Between(phase, 4, 6) && cover > 200);
    cover = coverRises ? std::min(cover + 2 * d, 255) : std::max(cover - d, 0);
    windowAlpha = visible ? std::min(windowAlpha + 2 * d, 255) : std::max(windowAlpha - d, 0);
    const int32_t pageStep = kPageSlideFull / g;
    // The slide moves towards 0 from either side and stops there. A normal step of 1000 / 5 = 200
    // ends a page slide in 5 frames, a forced one of 125 in 8.
    pageSlide = pageSlide > 0 ? std::max(pageSlide - pageStep, 0) : std::min(pageSlide + pageStep, 0);
    rowSlide = rowSlide > 0 ? std::max(rowSlide - kRowSlideStep, 0) : std::min(rowSlide + kRowSlideStep, 0);
    // This runs before the phase is handled, so that UpdateInput can act in the same frame on a
    // choice made here.
    UpdateQuickRestart();
    switch (phase) {
    case kTrainingPhaseOpening: StepOpening(); break;
    case kTrainingPhaseActive: UpdateInput(); break;
    // The closing phase starts one frame later with the counter at 0, so its first step sees 1.
    case kTrainingPhaseCloseAsked:
        phase = kTrainingPhaseClosing;
        counter = 0;
        break;
    case kTrainingPhaseMission:
        // BeginClose set the counter to 0 and Step has just raised it, so 1 marks the first frame
        // of this phase and the lesson begins once. Closing follows when the lesson step answers
        // true.
        if (counter == 1) Hook_Call(g_services.lessonBegin, g_BtlPlayerRecords[g_BtlModeInfo.humanSide & 1].chara);
        if (Hook_Ask(g_services.lessonStep, true)) {
            phase = kTrainingPhaseClosing;
            counter = 0;
        }
        break;
    case kTrainingPhaseFailed: result = kTrainingResultResume; break;
    case kTrainingPhaseClosing: StepClosing(); break;
    default: break;
    }
    // While closing, result stays 0 until StepClosing has finished the fade. Release then frees
    // the contents, but the object keeps its phase and result for TrainingMenu_Step to read.
    if ((phase == kTrainingPhaseClosing || phase == kTrainingPhaseFailed) && result != 0) {
        Release();
        phase = kTrainingPhaseReleased;
        counter = 0;
    }
    return 1;
}

void CBtlTrainingMenu::StepOpening() {
    const int32_t g = IsForced() ? 8 : 5;
    // The loader may take longer than g frames, so the fade is capped. With g = 5 it grows by 51 a
    // frame.
    fade = std::min(counter * 255 / g, 255);
    if (!IsForced() && !loaderDone) {
        if (!loader || SceneResourceThread_IsRunning(loader.get())) return;
        // The thread has to be joined before built and the pages are read; until it stops running,
        // this method returns early every frame.
        SceneResourceThread_Join(loader.get());
        const bool built = loader->built;
        loader.reset();
        loaderDone = 1;
        const bool anyRows = std::any_of(std::begin(pageRows), std::end(pageRows),
                                         [](const std::vector<int32_t>& rows) { return !rows.empty(); });
        if (!built || !anyRows) {
            phase = kTrainingPhaseFailed;
            return;
        }
    }
    // A quick loader does not shorten the opening: at least g frames pass before input is taken.
    if (counter < g) return;
    phase = kTrainingPhaseActive;
    counter = 0;
    if (!IsForced()) {
        LoadValues();
        if (cursorRow >= RowCount(page)) page = cursorRow = 0;
        // These snapshots are taken after LoadValues, so a later difference is a change made while
        // the menu was open. DoAction compares the gauge and character values on closing, and
        // GetDefaultIndex uses the bound ones.
        for (int32_t row = 0; row < kBoundRows; ++row) boundValuesAtOpen[row] = GetItemValue(kTrItemBoundMove + row);
        for (int32_t i = 0; i < kTrainingGaugeRows; ++i) gaugeValuesAtOpen[i] = GetItemValue(kTrItemGauge + i);
        for (int32_t i = 0; i < 4; ++i) charaValuesAtOpen[i] = GetItemValue(kCharaRows[i]);
        visible = 1;
    }
    FixScroll();
    // A step of 0 does not move the value; it brings the current list row's index into the range
    // of its entries.
    ChangeValue(0);
    holdStart = 1;
    const int32_t pad = PlayerPad_Get(player);
    // Repeat timing starts afresh, so a direction held since before the menu opened does not run
    // through the rows. A negative pad number means that there is no pad to reset.
    if (g_MenuPadInput && pad >= 0) g_MenuPadInput->ResetRepeat(pad);
    cursorAnim.layer = layer + 1;
    cursorAnim.SetType(kCursorItemPage);
}

void CBtlTrainingMenu::StepClosing() {
    const int32_t n = IsForced() ? 1 : 10;
    // At counter 5 of 10 the fade is 255 - 127 = 128, and it reaches 0 at 10. A forced menu closes
    // in a single frame.
    fade = 255 - std::min(counter, n) * 255 / n;
    if (counter < n) return;
    result = ResultOfAction();
    // A forced menu has no items to take values from, so it stores just the restart choice.
    if (IsForced()) ApplyRestartChoice();
    else ApplyValues();
    fade = windowAlpha = 0;
}

int32_t CBtlTrainingMenu::ResultOfAction() const {
    const int32_t action = pendingAction;
    // The same row gives two results: quickRestart is 0 or more when a held direction made the
    // choice, and negative when the player chose the row in the menu.
    if (action == kTrItemRestart) return quickRestart >= 0 ? kTrainingResultQuickRestart : kTrainingResultRestart;
    if (TrainingItem_SlotIndex(action) >= 0) return kTrainingResultDummySlot;
    for (const ActionResult& entry : kActionResults)
        if (entry.action == action) return entry.result;
    return kTrainingResultResume;
}

void CBtlTrainingMenu::TakeRestartChoice() {
    quickRestart = GetItemValue(kTrItemRestart);
    ApplyRestartChoice();
}

// Notes the action and starts the fade-out, but leaves the result to StepClosing. DoAction
// replaces the phase after this call for a lesson, which must run before the closing starts.
void CBtlTrainingMenu::BeginClose(int32_t action) {
    pendingAction = action;
    phase = kTrainingPhaseCloseAsked;
    counter = 0;
    visible = 0;
    coverUp = 0;
    if (std::find(std::begin(kRestartChoiceFirst), std::end(kRestartChoiceFirst), action) !=
        std::end(kRestartChoiceFirst))
        TakeRestartChoice();
    // Loading a state is carried out as a restart at the saved-state position.
    if (action == kTrItemStateLoad) quickRestart = kRestartSavedState;
    // Choosing a slot also marks it as selected, so its row does not show as disabled when the
    // menu is next opened.
    if (const int32_t slot = TrainingItem_SlotIndex(action); slot >= 0) {
        TrainingSettings_Set(kOffsetSlotInUse, slot);
        TrainingMenu_SetSlotSelected(slot, 1);
    }
}

void CBtlTrainingMenu::UpdateQuickRestart() {
    if (!holdStart) return;
    if (IsForced()) {
        if (quickRestart == -1) visible = 0;
        // The immediate restart ignores the stick and takes position 0. Otherwise the direction is
        // read again every frame while holdStart lasts, so the last one held during the opening
        // counts.
        if (openFlags & kTrainingOpenRestartNow) quickRestart = 0;
        else quickRestart = QuickRestartOf(PlayerPadState(player).dir.dir);
        return;
    }
    if (!arcadeStyle || !Between(phase, kTrainingPhaseOpening, kTrainingPhaseActive)) return;
    const PadState pad = PlayerPadState(player);
    if (quickRestart == -1) {
        // The sub button must be seen up once before a press counts; a press still held from
        // before the menu opened therefore starts no restart.
        if (!PadState_CheckSubButton(pad, kPadTestHeld)) quickRestart = kWaitStartRelease;
    } else if (quickRestart == kWaitStartRelease && PadState_CheckSubButton(pad, kPadTestPressed)) {
        quickRestart = QuickRestartOf(pad.dir.dir);
    }
}

void CBtlTrainingMenu::ReadPickerChoice() {
    ListPicker& picker = g_ListPicker;
    if (!picker.resultPending) return;
    // Clearing the flag first makes sure that a result is used once, even when there is no current
    // item to take it.
    picker.resultPending = 0;
    SceneDlgItem* item = CurrentItem();
    if (!item) return;
    const int32_t chosen = picker.chosen;
    const int32_t bound = TrainingItem_BoundIndex(item->id);
    // Mode 1 is the delay picker: its choice is a number of frames for the row under the cursor,
    // not an entry of that row. The cursor cannot have moved, because the pad is blanked for the
    // menu while the picker is open.
    if (bound >= 0 && picker.mode == 1) {
        SetWord(kTrainingBoundDelayOffset, bound, chosen);
    } else {
        SceneDlgItem_SelectIndex(*item, chosen);
        // Picking a move switches the bound row on and picking value 0 switches it off. A
        // cancelled picker leaves the switch alone.
        if (bound >= 0 && !picker.cancelled) TrainingMenu_SetBoundEnabled(bound, GetItemValue(item->id) != 0);
    }
}

void CBtlTrainingMenu::UpdateInput() {
    ++idleFrames;
    if (holdStart && (windowAlpha == 255 || !visible)) holdStart = 0;
    // The picker steps before its inputs are written further down, so it acts on the pad of the
    // frame before. Its result is fetched right after the step that produces it.
    ListPicker_Step();
    ReadPickerChoice();
    // A quick restart takes precedence over all other input. When the quick restart row is off,
    // the choice is dropped and the menu goes on from the next frame.
    if (quickRestart >= 0) {
        if (IsQuickRestartOn()) DoAction(kTrItemRestart, true, false);
        else quickRestart = -1;
        return;
    }
    if (inputActive) {
        PadState pad = PlayerPadState(player);
        if (g_ListPicker.open) {
            g_ListPicker.inputs = ListPickerInputs{NewDirection(pad), PadState_CheckDecide(pad, kPadTestPressed) != 0,
                                                   PadState_CheckCancel(pad, kPadTestPressed) != 0,
                                                   ButtonPressed(pad, kButtonSquare)};
            // The picker has received its inputs, and the menu works on with an empty pad so that
            // one press does not act on both.
            pad = PadState{};
        }
        const bool start = PadState_CheckSubButton(pad, kPadTestPressed) != 0;
        const bool select = ButtonPressed(pad, kButtonSelect);
        // START and SELECT also count as decide here, which is why HandleRowButtons has to test
        // them before the plain decide.
        const bool decide = PadState_CheckDecide(pad, kPadTestPressed) || start || select;
        const bool cancel = PadState_CheckCancel(pad, kPadTestPressed) != 0;
        const bool triangle = ButtonPressed(pad, kButtonTriangle);
        const bool square = ButtonPressed(pad, kButtonSquare);
        const bool r1 = ButtonPressed(pad, kButtonR1);
        const bool l1 = ButtonPressed(pad, kButtonL1);
        const int32_t direction = NewDirection(pad);
        const bool sideways = direction == kDirLeft || direction == kDirRight;
        const int32_t side = direction == kDirLeft ? -1 : 1;
        // Pressing one shoulder button while the other is held goes to the first page. This must
        // be tested before the single press, which would otherwise turn a page; 100 is a marker,
        // not a distance.
        if ((r1 && ButtonHeld(pad, kButtonL1)) || (l1 && ButtonHeld(pad, kButtonR1))) {
            ChangePage(100);
        } else if (r1 || l1) {
            ChangePage(r1 ? 1 : -1);
        } else if (sideways && PadState_AnyInMask(pad, kShoulderMask, kPadTestHeld)) {
            ChangePage(side);
        } else if (decide || cancel || triangle || square) {
            HandleRowButtons(decide, cancel, start, select, triangle, square);
        } else if (direction == kDirUp || direction == kDirDown) {
            MoveCursor(direction == kDirUp ? -1 : 1);
        } else if (sideways) {
            ChangeValue(side);
            // The on/off switch of a bound row follows its value, as it does after the picker: 0
            // turns the row off.
            if (const SceneDlgItem* item = CurrentItem(); item && TrainingItem_BoundIndex(item->id) >= 0)
                TrainingMenu_SetBoundEnabled(TrainingItem_BoundIndex(item->id), GetItemValue(item->id) != 0);
        }
    } else {
        // Without menu input, either the battle is being viewed, a sub-screen is up or a question
        // is pending. The two steps check for themselves which case applies.
        StepScreenView();
        StepConfirmation();
    }
    StepSubScreens();
}

void CBtlTrainingMenu::HandleRowButtons(bool decide, bool cancel, bool start, bool select, bool triangle,
                                        bool square) {
    SceneDlgItem* item = CurrentItem();
    // With no item the id is -1, which is neither a slot nor a bound row, so cancel and START
    // still work on an empty page.
    const int32_t id = item ? item->id : -1;
    const int32_t bound = TrainingItem_BoundIndex(id);
    const int32_t slot = TrainingItem_SlotIndex(id);
    const bool recorded = slot >= 0 && Hook_Ask(g_services.dummySlotFrames, 0, slot) > 0;
    if (triangle) {
        if (slot >= 0) {
            if (recorded) DoAction(kTrItemDeleteSlot, false, false);
        } else if (item && (item->kind == kDlgItemValueList || item->kind == kDlgItemGaugeList) &&
                   item->entries.size() >= 2) {
            // The picker is offered from two entries up, as one entry leaves nothing to choose.
            // Bound rows pass 0 as the jump index and other rows -1.
            OpenListPicker(id, bound >= 0 ? 0 : -1);
        }
    } else if (cancel) {
        DoAction(kTrItemClose, false, true);
    } else if (start) {
        DoAction(kTrItemClose, true, false);
    } else if (bound >= 0 && square) {
        TrainingMenu_SetBoundEnabled(bound, TrainingMenu_BoundEnabled(bound) ? 0 : 1);
        MenuSound_Play(kMenuSoundMove);
    } else if (bound >= 0 && (decide || select)) {
        // Bound rows take SELECT here as well, so on them it opens the delay list and does not
        // reach the branch below that hides the menu.
        OpenDelayPicker(id);
    } else if (slot >= 0 && square) {
        if (recorded) {
            TrainingMenu_SetSlotSelected(slot, TrainingMenu_SlotSelected(slot) ? 0 : 1);
            MenuSound_Play(kMenuSoundMove);
        }
    } else if (select) {
        DoAction(kTrItemViewScreen, false, false);
    } else if (item && (decide || square)) {
        DoAction(id, false, false);
    }
}

// The menu is hidden to view the battle: cancel or START close it, decide
// or SELECT show it again.
void CBtlTrainingMenu::StepScreenView() {
    if (phase != kTrainingPhaseActive || visible || coverUp || windowAlpha > 0) return;
    // Sub-screens hide the menu too and read the pad themselves; without this check, cancelling
    // one would also close the menu behind it.
    if (confirmDialog || commandView || settingsScreen) return;
    const PadState pad = PlayerPadState(player);
    if (PadState_CheckCancel(pad, kPadTestPressed)) DoAction(kTrItemClose, false, true);
    else if (PadState_CheckSubButton(pad, kPadTestPressed)) DoAction(kTrItemClose, true, false);
    else if (PadState_CheckDecide(pad, kPadTestPressed) || ButtonPressed(pad, kButtonSelect))
        DoAction(kTrItemViewScreen, false, false);
}

void CBtlTrainingMenu::StepConfirmation() {
    if (confirmDialog && confirmDialog->finished) {
        const bool accepted = confirmDialog->result == kDlgResultAccepted;
        // The dialog's answer was copied just above, because the dialog is destroyed here. Input
        // goes back to the menu whatever the answer was.
        confirmDialog.reset();
        inputActive = 1;
        const int32_t action = pendingAction;
        if (!accepted) {
            // A refused action has to be forgotten: a character change left pending could later be
            // carried out by the last block of this method.
            pendingAction = 0;
            return;
        }
        switch (action) {
        case kTrItemCharaSelect:
        case kTrItemExit:
        case kTrItemCharaChange:
            BeginClose(action);
            leaving = 1;
            break;
        case kTrItemDeleteSlot:
            if (const SceneDlgItem* item = CurrentItem(); item && TrainingItem_SlotIndex(item->id) >= 0)
                ClearDummySlot(TrainingItem_SlotIndex(item->id));
            AddDummySlotRows(nullptr);
            break;
        case kTrItemDamageDisp: Hook_Call(g_services.resetDamageDisplay); break;
        case kTrItemAllDefault:
            for (int32_t p = 0; p < kTrainingPageCount; ++p) ResetPage(p);
            ResetSceneRows(-1);
            // Delays and the cleared words have no menu item of their own, so ResetPage cannot
            // reach them. The close that follows restarts the battle with the new settings.
            for (int32_t row = 0; row < kBoundRows; ++row) SetWord(kTrainingBoundDelayOffset, row, 0);
            for (int32_t w = 0; w < kClearedWords; ++w) SetWord(kTrainingClearedWordsOffset, w, 0);
            BeginClose(kTrItemSettingsRestart);
            break;
        case kTrItemPageDefault:
            ResetPage(page);
            ResetSceneRows(-1);
            break;
        default: break;
        }
        return;
    }
    // Reached when DoAction turned a plain close into a character change. No dialog was opened, so
    // the pending action alone tells this step to begin the close.
    if (!confirmDialog && !commandView && !settingsScreen && pendingAction == kTrItemCharaChange &&
        phase == kTrainingPhaseActive) {
        BeginClose(kTrItemCharaChange);
        leaving = 1;
    }
}

void CBtlTrainingMenu::StepSubScreens() {
    // A finished dialog is not removed here; StepConfirmation does that on the next frame, after
    // reading its answer.
    if (confirmDialog) confirmDialog->Update();
    if (commandView) {
        commandView->Update();
        if (commandView->done) {
            commandView.reset();
            visible = inputActive = 1;
        }
    }
    if (settingsScreen) {
        settingsScreen->Update();
        if (settingsScreen->IsDone()) {
            settingsScreen->Release();
            settingsScreen.reset();
            visible = inputActive = 1;
        }
    }
}

void CBtlTrainingMenu::MoveCursor(int32_t step) {
    const int32_t rows = RowCount(page);
    if (rows <= 0) return;
    previousCursorRow = cursorRow;
    previousTopRow = topRow;
    const int32_t moved = cursorRow + step;
    const bool wrapped = moved < 0 || moved >= rows;
    // Adding rows keeps the remainder from going negative: from row 0 of 12, a step of -1 gives
    // (-1 + 12) % 12 = 11.
    cursorRow = (moved + rows) % rows;
    // Has to be set before FixScroll, which reads its sign to decide at which edge the cursor
    // should stand.
    rowSlide = step < 0 ? -kSlideFull : kSlideFull;
    idleFrames = 0;
    rememberedRow[page] = cursorRow;
    FixScroll();
    // A wrap slides the page in from the side it came round to.
    if (wrapped && rows > kTrainingVisibleRows) {
        previousTopRow = topRow - step;
        previousCursorRow = cursorRow - step;
    }
    MenuSound_Play(kMenuSoundMove);
}

void CBtlTrainingMenu::FixScroll() {
    const int32_t rows = RowCount(page);
    if (cursorRow < 0 || cursorRow >= rows) cursorRow = 0;
    if (rows <= kTrainingVisibleRows) {
        topRow = 0;
        return;
    }
    // No scrolling is needed while at least one row is visible on both sides of the cursor.
    if (cursorRow >= topRow + 1 && cursorRow <= topRow + kTrainingVisibleRows - 2) return;
    // Moving up puts the cursor on the second visible row, moving down on the last but one. If 10
    // rows were visible, moving down to row 9 would give topRow 1. The clamp below lets the cursor
    // reach the outer rows at the ends of the list.
    topRow = rowSlide < 0 ? cursorRow - 1 : cursorRow - (kTrainingVisibleRows - 2);
    topRow = std::clamp(topRow, 0, rows - kTrainingVisibleRows);
}

void CBtlTrainingMenu::ChangePage(int32_t step) {
    if (step == 100) {
        page = 0;
        rowSlide = kSlideFull;
    } else {
        page = (page + step + kTrainingPageCount) % kTrainingPageCount;
        pageSlide = step < 0 ? -kPageSlideFull : kPageSlideFull;
    }
    // Each page comes back at the row it was left on. The scroll position is not remembered, so it
    // is worked out again from 0.
    cursorRow = previousCursorRow = rememberedRow[page];
    topRow = previousTopRow = 0;
    FixScroll();
    // Making both equal prevents a scroll movement from being drawn on top of the page change.
    previousTopRow = topRow;
    MenuSound_Play(kMenuSoundMove);
}

void CBtlTrainingMenu::ChangeValue(int32_t step) {
    SceneDlgItem* item = CurrentItem();
    if (!item) return;
    if (item->kind == kDlgItemValueList || item->kind == kDlgItemGaugeList) {
        const int32_t count = int32_t(item->entries.size());
        if (count == 0) return;
        const int32_t before = item->currentIndex;
        // The second remainder handles steps below 0: with 4 entries, going left from index 0
        // gives (-1 + 4) % 4 = 3. A list with one entry stays where it is and makes no sound.
        item->currentIndex = ((item->currentIndex + step) % count + count) % count;
        if (item->currentIndex != before) MenuSound_Play(kMenuSoundMove);
        // This row's index goes into the settings immediately, unlike the values that wait for the
        // menu to close.
        if (item->id == kTrItemRankStandbyStop) TrainingSettings_Set(kOffsetRankStandby, item->currentIndex);
    } else if (item->kind == kDlgItemNumber && step != 0) {
        // Number items run from 0 to max and wrap at both ends; currentIndex is the number itself.
        int32_t value = item->currentIndex + step;
        if (value > item->max) value = 0;
        if (value < 0) value = item->max;
        item->currentIndex = value;
        MenuSound_Play(kMenuSoundMove);
    }
}

void CBtlTrainingMenu::ResetPage(int32_t forPage) {
    // A negative argument stands for the page being shown.
    const int32_t p = forPage < 0 ? page : forPage;
    const SceneDlgItemList& items = pageItems[p];
    for (int32_t i = 0; i < items.Count(); ++i) {
        SceneDlgItem& item = *items.At(i);
        if (item.kind == kDlgItemHeading) continue;
        SetItemValue(item.id, GetDefaultValue(item.id));
        // Slot selections and bound switches are stored outside the items, so setting the item's
        // value would leave them on.
        if (const int32_t slot = TrainingItem_SlotIndex(item.id); slot >= 0) TrainingMenu_SetSlotSelected(slot, 0);
        if (const int32_t row = TrainingItem_BoundIndex(item.id); row >= 0) TrainingMenu_SetBoundEnabled(row, 0);
        if (item.id == kTrItemRankStandbyStop) TrainingSettings_Set(kOffsetRankStandby, item.currentIndex);
    }
}

// Puts the restart position back to 0 in every place that holds it: the quick choice, the menu
// row, the stored setting and the applied one. If one were left at the saved state, it would
// contradict gauge settings that rule the saved state out.
void CBtlTrainingMenu::ResetRestartForGauge() {
    quickRestart = 0;
    SetItemValue(kTrItemRestart, 0);
    TrainingSettings_Set(kTrainingRestartOffset, 0);
    TrainingSettings_Set(kOffsetAppliedRestart, 0);
}

void CBtlTrainingMenu::DoAction(int32_t action, bool silent, bool cancelSound) {
    bool fromClose = false;
    // A plain close turns into a restart when a gauge row was moved, or into a character change
    // when a character, stage or music row was. If both happened, the gauge restart is taken.
    if (action == kTrItemClose) {
        bool gaugesChanged = false;
        for (int32_t i = 0; i < kTrainingGaugeRows; ++i)
            gaugesChanged |= FindItem(kTrItemGauge + i) && GetItemValue(kTrItemGauge + i) != gaugeValuesAtOpen[i];
        // A row changed when it differs from the battle's value and was moved
        // since the menu opened: a battle value the row does not offer (a
        // stage outside the select order) is no change the player made.
        bool charaChanged = false;
        const bool skipCharaCheck = Hook_Ask(g_services.netWaitMatch, 0) != 0 && Hook_Ask(g_services.netState, 0) == 1;
        for (int32_t i = 0; i < 4 && !skipCharaCheck; ++i) {
            const int32_t value = GetItemValue(kCharaRows[i]);
            charaChanged |= FindItem(kCharaRows[i]) && value != GetDefaultValue(kCharaRows[i]) &&
                            value != charaValuesAtOpen[i];
        }
        if (gaugesChanged || charaChanged) {
            action = gaugesChanged ? kTrItemSettingsRestart : kTrItemCharaChange;
            fromClose = true;
            // A close that became something else plays the confirm sound, even when it came from
            // START.
            silent = false;
        }
    }
    // Deciding on any gauge row means restarting with the current settings.
    if (Between(action, kTrItemGauge, kTrItemSettingsRestart)) action = kTrItemSettingsRestart;
    if (TrainingItem_InList(action, {kTrItemRestart, kTrItemStateSave, kTrItemStateLoad}) && IsDisabled(action)) return;
    if (action == kTrItemSettingsRestart && IsDisabled(action)) return;
    const int32_t slot = TrainingItem_SlotIndex(action);
    if (action == kTrItemClose || action == kTrItemSlotAction) {
        pendingAction = action;
        phase = kTrainingPhaseCloseAsked;
        counter = 0;
        visible = coverUp = 0;
        if (!silent) MenuSound_Play(cancelSound ? kMenuSoundBack : kMenuSoundConfirm);
        return;
    }
    if (TrainingItem_InList(action, {kTrItemRestart, kTrItemStateSave, kTrItemSettingsRestart})) {
        // Applies when a close became a gauge restart and item 37 is on, because the saved state
        // may then no longer be used.
        if (fromClose && GetItemValue(37) != 0) ResetRestartForGauge();
        BeginClose(action);
    } else if (action == kTrItemStateLoad) {
        BeginClose(action);
        leaving = 1;
    } else if (action == kTrItemCommandList) {
        OpenCommandView();
    } else if (action == kTrItemSoundSetting) {
        OpenSubScreen(std::make_unique<CPadSetScreen>(kOptionPageSound));
    } else if (action == kTrItemControllerSetting) {
        OpenSubScreen(std::make_unique<CPadSetCS>(std::max(PlayerPad_Get(player), 0)));
    } else if (action == kTrItemKeyboardSetting) {
        OpenSubScreen(std::make_unique<CKeyboardSetCS>());
    } else if (action == kTrItemViewScreen) {
        if (visible) {
            // Hiding goes on to the confirm sound at the end of the method, while showing the menu
            // again returns without one.
            Hide();
        } else {
            visible = coverUp = inputActive = 1;
            return;
        }
    } else if (action == kTrItemMission) {
        BeginClose(action);
        // Replaces the phase that BeginClose has just set, so the lesson runs first and Step moves
        // on to closing when it is over.
        phase = kTrainingPhaseMission;
    } else if (TrainingItem_BoundIndex(action) >= 0 || slot >= 0 || action == kTrItemStateSaveAlt) {
        BeginClose(action);
    } else if (TrainingItem_IsCharaRow(action) || action == kTrItemCharaChange) {
        if (fromClose) {
            // The player asked to close, so no question is put. With input off, the next
            // UpdateInput reaches StepConfirmation, which begins the close.
            pendingAction = kTrItemCharaChange;
            inputActive = 0;
        } else {
            OpenConfirmation(kSysStrRetChangeChara, kTrItemCharaChange);
        }
    } else if (Between(action, kTrItemExit, kTrItemPlayerMatchExit)) {
        for (const Confirmation& c : kConfirmations)
            if (c.action == action) OpenConfirmation(c.text, kTrItemExit);
    } else if (TrainingItem_InList(action, {kTrItemCharaSelect, kTrItemDeleteSlot, kTrItemDamageDisp, kTrItemAllDefault,
                              kTrItemPageDefault})) {
        for (const Confirmation& c : kConfirmations)
            if (c.action == action) OpenConfirmation(c.text, action);
    } else if (action == kTrItemResetItem) {
        SetItemValue(kTrItemResetItem, GetDefaultValue(kTrItemResetItem));
    } else {
        // Rows without an action of their own end here, before the confirm sound.
        return;
    }
    if (!silent) MenuSound_Play(kMenuSoundConfirm);
}

void CBtlTrainingMenu::Hide() {
    visible = coverUp = inputActive = 0;
}

void CBtlTrainingMenu::OpenConfirmation(int32_t text, int32_t action) {
    confirmDialog = std::make_unique<CSceneMessageDlg>();
    confirmDialog->SetButtons(kDlgButtonsAcceptCancel);
    confirmDialog->SetMessage(SysString_Get(text));
    if (arcadeStyle) confirmDialog->SetKeyGuide("");
    // The pad lookup can give a negative number, which is raised to pad 0.
    confirmDialog->SetInputPlayer(0, std::max(PlayerPad_Get(player), 0));
    confirmDialog->layer = confirmDialog->textLayer = layer + 1;
    confirmDialog->Open();
    pendingAction = action;
    inputActive = 0;
}

void CBtlTrainingMenu::OpenSubScreen(std::unique_ptr<CPadSetScreen> screen) {
    // One settings screen at a time: a second one passed in is destroyed on return.
    if (settingsScreen) return;
    settingsScreen = std::move(screen);
    settingsScreen->layer = layer + 1;
    settingsScreen->StartLoad();
    Hide();
}

// The command list of the fighters in the battle, over the hidden menu.
void CBtlTrainingMenu::OpenCommandView() {
    if (commandView) return;
    commandView = std::make_unique<CCommandView>();
    // Training shows either side's list; the pause menu its own side's.
    commandView->StartOverBattle(player, std::max(PlayerPad_Get(player), 0), layer + 1,
                                 g_BtlModeInfo.playKind == kPlayKindTraining ? 1 : 0);
    Hide();
}

void CBtlTrainingMenu::OpenListPicker(int32_t id, int32_t jumpIndex) {
    const SceneDlgItem* item = FindItem(id);
    if (!item || g_ListPicker.open) return;
    std::vector<std::string> texts;
    // An entry without text is shown as "*", so its line in the list is not blank.
    for (const auto& entry : item->entries) texts.push_back(entry->text.empty() ? "*" : entry->text);
    ListPicker_SetEntries(std::move(texts));
    ListPicker_SetTitle(item->text.c_str());
    g_ListPicker.layer = layer + 1;
    ListPicker_Open(item->currentIndex, 0);
    g_ListPicker.jumpIndex = jumpIndex;
    MenuSound_Play(kMenuSoundConfirm);
}

void CBtlTrainingMenu::OpenDelayPicker(int32_t id) {
    const int32_t bound = TrainingItem_BoundIndex(id);
    if (bound < 0 || g_ListPicker.open) return;
    std::vector<std::string> texts;
    // Entries are made in order from 0, so the picked index is also the delay in frames: index 7
    // reads " 7F" and stores 7.
    for (int32_t frames = 0; frames <= kTrainingMaxDelay; ++frames) {
        char text[16];
        std::snprintf(text, sizeof text, "%2dF", frames);
        texts.push_back(text);
    }
    ListPicker_SetEntries(std::move(texts));
    ListPicker_SetTitle(delayPickerTitle.c_str());
    g_ListPicker.layer = layer + 1;
    // A stored delay outside the list is brought into range before it becomes the cursor position.
    // Mode 1 tells ReadPickerChoice to store a delay.
    ListPicker_Open(std::clamp(TrainingMenu_BoundDelay(bound), 0, kTrainingMaxDelay), 1);
    g_ListPicker.jumpIndex = 0;
    MenuSound_Play(kMenuSoundConfirm);
}

namespace {
// The result is kept beside the menu because the menu is destroyed before anyone takes it.
struct TrainingMenuModule {
    std::unique_ptr<CBtlTrainingMenu> menu;
    int32_t result = 0;
};
TrainingMenuModule g_module;
}  // namespace

void TrainingMenu_Open(int32_t player, uint32_t flags, std::unique_ptr<CBtlTrainingMenu> menu) {
    g_module.result = 0;
    // A caller may hand in its own menu; otherwise a plain one is made. A menu still present is
    // destroyed by the assignment, and its destructor releases it.
    g_module.menu = menu ? std::move(menu) : std::make_unique<CBtlTrainingMenu>();
    CBtlTrainingMenu& m = *g_module.menu;
    m.ResetState(&flags);
    m.layer = kTrainingMenuBattleLayer;
    m.player = player;
    m.arcadeStyle = g_BtlModeInfo.IsArcadeTraining() ? 1 : 0;
    // Comes last because it may start the loader thread, which builds from this object's fields.
    m.Open();
}

void TrainingMenu_Step() {
    CBtlTrainingMenu* menu = g_module.menu.get();
    if (!menu) return;
    menu->Step();
    // Until the menu is released with a result it stays in place. After that its result is copied
    // and the object destroyed, so TrainingMenu_Get gives null.
    if (menu->phase != kTrainingPhaseReleased || menu->result == 0) return;
    g_module.result = menu->result;
    g_module.menu.reset();
}

void TrainingMenu_Draw() {
    if (g_module.menu) g_module.menu->Draw();
}

// Reading sets the stored result back to 0, so a result is handed out once and 0 means that there
// is none.
int32_t TrainingMenu_TakeResult() { return std::exchange(g_module.result, 0); }

CBtlTrainingMenu* TrainingMenu_Get() { return g_module.menu.get(); }

// Ends the menu without an outcome: its values are not applied, and a result not yet taken is
// lost.
void TrainingMenu_Destroy() {
    g_module.menu.reset();
    g_module.result = 0;
}
