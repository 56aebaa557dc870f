// The training menu: the paged list of settings and commands that training
// pauses into in place of the pause menu. Seven pages (commands, character
// change, gauges and life, the dummy's behaviour, dummy recording,
// bound-recovery moves, displays), each headed by a title row; the labels,
// help lines and value lists come from "./System/str_jp/trainingmenu.ini"
// (training_menu_items.cpp), the choices of the bound-recovery rows from the
// dummy's command list (training_cmd_list.h).
//
// Training opens the menu (TrainingMenu_Open), then steps and draws it every
// frame until it has a result:
//
//   phase 2 opening: 5 frames (8 in a forced mode) while a loader thread
//           builds the pages; a failed build gives phase 8
//   phase 3 active: the menu, a sub-screen, a confirmation or the list
//           picker takes input, or the menu is hidden to view the screen
//   phase 4 a close was asked; phase 5 the next frame
//   phase 5 closing: 10 frames (1 in a forced mode), then the result
//   phase 7 lesson data loading before the mission mode
//   phase 8 failed: result 1, training resumes unchanged
//
// The result codes (TrainingMenuResult) tell training what to do next. The
// settings behind the items live in the training settings record
// (training_settings.h); a derived menu moves them between the record and
// the items in LoadValues and ApplyValues.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "scene/command_view.h"
#include "scene/scene_dlg_item.h"
#include "scene/scene_menu_cursor.h"

class CSceneMessageDlg;
class CPadSetScreen;
class CIniFile;

constexpr int32_t kTrainingPageCount = 7;
constexpr int32_t kTrainingVisibleRows = 12;
constexpr int32_t kTrainingMenuLayer = 752;
constexpr int32_t kTrainingMenuBattleLayer = 920;
constexpr int32_t kTrainingDummySlots = 10;
constexpr int32_t kTrainingGaugeRows = 20;
constexpr int32_t kTrainingMaxDelay = 20;
constexpr const char* kTrainingMenuIniPath = "./System/str_jp/trainingmenu.ini";

// Open flags: the forced modes restart at once without showing the menu.
enum TrainingMenuOpenFlag : uint32_t {
    kTrainingOpenQuickRestart = 0x1000000,  // at the position the held direction picks
    kTrainingOpenRestartNow = 0x2000000,    // at position 0
};

enum TrainingMenuPhase : int32_t {
    kTrainingPhaseReleased = 0,
    kTrainingPhaseOpening = 2,
    kTrainingPhaseActive = 3,
    kTrainingPhaseCloseAsked = 4,
    kTrainingPhaseClosing = 5,
    kTrainingPhaseMission = 7,
    kTrainingPhaseFailed = 8,
};

enum TrainingMenuResult : int32_t {
    kTrainingResultResume = 1,
    kTrainingResultExit = 2,
    kTrainingResultCharaSelect = 3,
    kTrainingResultRestart = 4,
    kTrainingResultDummySlot = 5,
    kTrainingResultCharaChange = 6,
    kTrainingResultMission = 7,
    kTrainingResultSettingsRestart = 8,
    kTrainingResultQuickRestart = 9,
    kTrainingResultStateSave = 10,
};

// Item ids (each item's section in trainingmenu.ini is named by its key).
enum TrainingItemId : int32_t {
    kTrItemClose = 0,
    kTrItemRestart = 1,
    kTrItemStateSave = 2,
    kTrItemStateLoad = 3,
    kTrItemCommandList = 4,
    kTrItemSoundSetting = 5,
    kTrItemControllerSetting = 6,
    kTrItemKeyboardSetting = 7,
    kTrItemViewScreen = 8,
    kTrItemMission = 9,
    kTrItemCharaSelect = 10,
    kTrItemLifeRecovery = 11,
    kTrItemExgMode = 14,
    kTrItemTugMode = 15,
    kTrItemSurgeMode = 16,
    kTrItemEnemyStatus = 20,
    kTrItemEnemyDefense = 21,
    kTrItemEnemyDefType = 22,
    kTrItemThrowRecovery = 23,
    kTrItemAllBoundRecovery = 24,
    kTrItemAirRecovery = 25,
    kTrItemDownRecovery = 26,
    kTrItemQuickRecovery = 27,
    kTrItemGuardShield = 28,
    kTrItemGuardShieldHit = 29,
    kTrItemBoundMove = 30,  // 30-34
    kTrItemCpuLevel = 35,
    kTrItemGauge = 36,      // 36-55
    kTrItemSettingsRestart = 56,
    kTrItemDeleteSlot = 57,
    kTrItemRepTimeDisp = 58,
    kTrItemRepType = 59,
    kTrItemSlotAction = 61,
    kTrItemTugStart1P = 63,
    kTrItemTugStart2P = 64,
    kTrItemExgStart1P = 65,
    kTrItemExgStart2P = 66,
    kTrItemDamageDisp = 67,
    kTrItemInputDisp = 68,
    kTrItemAttackStatusDisp = 69,
    kTrItemInputDelay = 70,
    kTrItemBattleSpeed = 71,
    kTrItemDummySlot = 72,  // 72-81
    kTrItemDummyRecType = 83,
    kTrItemRankStandbyStop = 84,
    kTrItemAllDefault = 85,
    kTrItemPageDefault = 86,
    kTrItemExit = 87,
    kTrItemCasualExit = 88,
    kTrItemNetExit = 89,
    kTrItemPlayerMatchExit = 90,
    kTrItemChara1P = 91,
    kTrItemChara2P = 92,
    kTrItemStage = 93,
    kTrItemCharaChange = 94,
    kTrItemMusic = 95,
    kTrItemResetItem = 113,
    kTrItemStateSaveAlt = 115,
    kTrItemVsMessageDisp = 116,
    kTrItemQuickRestartSet = 117,
    kTrItemQuickRestartAlt = 118,
};

// What the menu asks of the training tools and the online menus built
// elsewhere. An empty entry gives the answer written beside it.
struct TrainingMenuServices {
    // Network waiting training: 0 none, 1 a casual match, 2 a ranked one
    // (none: 0); the network state word (none: 0); training inside a
    // player-match room (none: false).
    int32_t (*netWaitMatch)() = nullptr;
    int32_t (*netState)() = nullptr;
    bool (*playerMatchRoom)() = nullptr;
    // Leaves a network wait's or a room's training for the online menus
    // (none: its exit goes to the title like any other training's).
    void (*netWaitExit)() = nullptr;
    // The length in frames of a dummy recording slot, 0 when it is empty
    // (none: 0).
    int32_t (*dummySlotFrames)(int32_t slot) = nullptr;
    // A training state was saved (none: false).
    bool (*stateSaved)() = nullptr;
    // The damage display's figures are reset (none: nothing).
    void (*resetDamageDisplay)() = nullptr;
    // Starts loading the lesson data of a character for the mission mode;
    // then asked every frame whether it is done (none: done at once).
    void (*lessonBegin)(int32_t chara) = nullptr;
    bool (*lessonStep)() = nullptr;
    // Training switches to the mission mode once the lesson data is there
    // (the menu's "To mission mode").
    void (*startMissions)() = nullptr;
};
void TrainingMenu_SetServices(const TrainingMenuServices& services);
const TrainingMenuServices& TrainingMenu_Services();

class CBtlTrainingMenu {
public:
    CBtlTrainingMenu();
    virtual ~CBtlTrainingMenu();
    CBtlTrainingMenu(const CBtlTrainingMenu&) = delete;
    CBtlTrainingMenu& operator=(const CBtlTrainingMenu&) = delete;

    // The values of the items from the settings when the menu has opened;
    // the base clears the position fields.
    virtual int32_t LoadValues();
    // The items back into the settings when the menu closes normally.
    virtual int32_t ApplyValues() { return 1; }
    // The restart choice stored, in a forced close and before leaving.
    virtual int32_t ApplyRestartChoice() { return 1; }
    // Empties a dummy recording slot after the player confirmed it.
    virtual void ClearDummySlot(int32_t /*slot*/) {}
    // The character-change rows back to the battle's current values.
    virtual void ResetSceneRows(int32_t /*page*/) {}

    // The state fields cleared, the open flags taken (0 for null).
    void ResetState(const uint32_t* flags);
    // Enters the opening; in normal mode starts the loader thread.
    void Open();
    // The whole item build (training_menu_items.cpp); false without the ini
    // text or the music list. BuildItemsOnce skips a build already done.
    bool BuildItems();
    bool BuildItemsOnce();
    // The build from the ini text and the music list's text.
    void BuildItemsFrom(const char* iniText, const std::string& musicList);
    // Joins the loader and frees the pages, the sub-screens and the picker.
    void Release();
    // One frame; 1.
    int32_t Step();
    void Draw();

    // Items and values.
    SceneDlgItem* FindItem(int32_t id) const;
    int32_t GetItemValue(int32_t id) const;
    bool SetItemValue(int32_t id, int32_t value);
    const char* GetEntryText(int32_t id) const;
    bool IsDisabled(int32_t id) const;
    int32_t GetDefaultValue(int32_t id) const;
    int32_t GetDefaultIndex(int32_t id) const;
    bool IsValueChanged(const SceneDlgItem& item) const;
    bool IsForced() const;
    bool IsQuickRestartOn() const;
    // The item under the cursor, null when the page has no rows.
    SceneDlgItem* CurrentItem() const;
    int32_t RowCount(int32_t forPage) const { return int32_t(pageRows[size_t(forPage)].size()); }

    // Operations of the active menu.
    void MoveCursor(int32_t step);
    void ChangePage(int32_t step);
    void ChangeValue(int32_t step);
    void FixScroll();
    void ResetPage(int32_t forPage);
    void DoAction(int32_t action, bool silent, bool cancelSound);
    void BeginClose(int32_t action);

    // Built pages.
    int32_t itemsLoaded = 0;
    int32_t loaderDone = 0;
    SceneDlgItemList pageItems[kTrainingPageCount];
    int32_t headingIndex[kTrainingPageCount] = {};
    std::vector<int32_t> pageRows[kTrainingPageCount];
    std::string delayPickerTitle;
    std::string emptySlotText;
    uint32_t wordColor = 0xFFFFFFFFu;
    uint32_t barColor = 0xFFFFFFFFu;
    uint32_t barSelectColor = 0xFFFFFFFFu;

    // State.
    int32_t layer = kTrainingMenuLayer;
    int32_t player = 0;
    int32_t topRow = 0;
    int32_t previousTopRow = 0;
    int32_t fade = 0;
    uint32_t openFlags = 0;
    int32_t leaving = 0;
    int32_t coverUp = 1;
    int32_t cover = 0;
    int32_t visible = 0;
    int32_t windowAlpha = 0;
    int32_t inputActive = 1;
    int32_t holdStart = 1;
    int32_t quickRestart = -1;
    int32_t requestState = 0;
    int32_t result = 0;
    int32_t phase = kTrainingPhaseReleased;
    int32_t counter = 0;
    int32_t openFrames = 0;
    int32_t lifeFrames = 0;
    int32_t idleFrames = 0;
    int32_t pendingAction = 0;
    int32_t cursorRow = 0;
    int32_t previousCursorRow = 0;
    int32_t page = 0;
    int32_t pageSlide = 0;
    int32_t rowSlide = 0;
    int32_t rememberedRow[kTrainingPageCount] = {};
    int32_t arcadeStyle = 0;
    int32_t boundValuesAtOpen[5] = {};
    int32_t gaugeValuesAtOpen[kTrainingGaugeRows] = {};
    // The character, stage and music rows' values when the menu opened.
    int32_t charaValuesAtOpen[4] = {};
    SceneMenuCursor cursorAnim;

private:
    class Loader;

    void StepOpening();
    void StepClosing();
    void UpdateInput();
    void UpdateQuickRestart();
    void ReadPickerChoice();
    void StepScreenView();
    void StepConfirmation();
    void StepSubScreens();
    void HandleRowButtons(bool decide, bool cancel, bool start, bool select, bool triangle, bool square);
    void OpenListPicker(int32_t id, int32_t jumpIndex);
    void OpenDelayPicker(int32_t id);
    void OpenConfirmation(int32_t text, int32_t action);
    void OpenSubScreen(std::unique_ptr<CPadSetScreen> screen);
    void OpenCommandView();
    void Hide();
    void TakeRestartChoice();
    void ResetRestartForGauge();
    int32_t ResultOfAction() const;
    bool ReadItem(SceneDlgItem& item, const char* key, int32_t id, CIniFile& ini);
    void AddCharaChangeRows(CIniFile& ini, const std::string& musicList);
    void AddCommandEntries(int32_t id, CIniFile* ini);
    void FillRowLists();
    void DrawPage();
    void DrawRow(const SceneDlgItem& item, int32_t index, int32_t y, float slide);
    void DrawKeyHelp();
    void DrawInfo();

public:
    // Refreshes the dummy slot flags (with an ini also builds the slot rows).
    void AddDummySlotRows(CIniFile* ini);

private:
    std::unique_ptr<Loader> loader;
    std::unique_ptr<CSceneMessageDlg> confirmDialog;
    std::unique_ptr<CCommandView> commandView;
    std::unique_ptr<CPadSetScreen> settingsScreen;
};

// Helpers over item ids.
bool TrainingItem_InList(int32_t id, std::initializer_list<int32_t> ids);
bool TrainingItem_IsCharaRow(int32_t id);
// 72-81 -> 0-9, else -1.
int32_t TrainingItem_SlotIndex(int32_t id);
// 30-34 -> 0-4, else -1.
int32_t TrainingItem_BoundIndex(int32_t id);
// Whether a row is drawn as a command row (a separator, no value).
bool TrainingItem_IsCommandRow(int32_t id);
// Settings the menu reads and writes itself.
int32_t TrainingMenu_BoundEnabled(int32_t row);
void TrainingMenu_SetBoundEnabled(int32_t row, int32_t value);
int32_t TrainingMenu_BoundDelay(int32_t row);
int32_t TrainingMenu_SlotSelected(int32_t slot);
void TrainingMenu_SetSlotSelected(int32_t slot, int32_t value);
// The battle's current value of character row k: 0 side 0's character, 1
// side 1's, 2 the stage, 4 the music.
int32_t TrainingMenu_BattleValue(int32_t row);

// The module: one menu behind a pointer.
void TrainingMenu_Open(int32_t player, uint32_t flags, std::unique_ptr<CBtlTrainingMenu> menu = nullptr);
// One frame and its drawing; once the menu has a result it is released and
// the result kept for TrainingMenu_TakeResult.
void TrainingMenu_Step();
void TrainingMenu_Draw();
// The result of the menu that closed last (0 while none), taken once.
int32_t TrainingMenu_TakeResult();
CBtlTrainingMenu* TrainingMenu_Get();
void TrainingMenu_Destroy();
