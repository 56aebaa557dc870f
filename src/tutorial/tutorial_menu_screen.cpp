/*
 * Runs the lesson menu from opening to result and draws it. TutorialMenu_Open resets the screen
 * and binds the lesson list, then repeated calls of TutorialMenu_Step take it through waiting,
 * fade in, active and fade out. While active, input goes to the list, the filter window or the
 * stage window, and a result set there starts the fade out. TutorialMenu_GetResult reports once
 * that fade is done; TutorialMenu_ApplySelection then turns the row under the cursor into a battle
 * setup, and TutorialMenu_Finish settles the filter and releases resources. Screen state lives in
 * g_TutorialMenuScreen, rows and cursor in g_TutorialMenu.
 */
#include "tutorial/tutorial_menu_screen.h"

#include <algorithm>
#include <string>

#include "charaselect/bg_select.h"
#include "chara/state/battle_flow_state.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "tutorial/lesson_battle_setup.h"
#include "tutorial/lesson_overlay.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_list.h"
#include "tutorial/tutorial_text.h"
#include "tutorial/tutorial_title_chara.h"

TutorialMenuScreen g_TutorialMenuScreen;

namespace {
// Element numbers that PlaySe hands to the "normal_se" sounds.
constexpr int32_t kSeCursor = 150;
constexpr int32_t kSeDecide = 156;
constexpr int32_t kSeBack = 143;
// Positions in the pad's button array, tested with kPadPressed in StepListWindow.
constexpr int32_t kButtonSquare = 0;
constexpr int32_t kButtonTriangle = 1;
constexpr int32_t kButtonPageDown = 4;
constexpr int32_t kButtonPageUp = 5;
constexpr int32_t kListCursorType = 11;
constexpr int32_t kCategoryCursorType = 10;
constexpr int32_t kFilterCursorType = 3;
// System words of the screen.
constexpr int32_t kWordLeaveQuestion = 15;
constexpr int32_t kWordMove = 9;
constexpr int32_t kWordDecide = 2;
constexpr int32_t kWordCancel = 3;
constexpr int32_t kWordCategory = 191;
constexpr int32_t kWordStage = 189;
constexpr int32_t kWordFilter = 190;
// Layout.
constexpr int32_t kRowHeight = 28;
constexpr int32_t kListX = 372;
constexpr int32_t kListTop = 84;
constexpr int32_t kListWidth = 840;
// Room left of a lesson's title for its record mark and filter icon.
constexpr int32_t kLessonTextIndent = 140;
constexpr int32_t kCategoryRight = 340;
// Category titles are set flush right, ending 8 short of kCategoryRight; the band and rule of a
// row span from here to there.
constexpr int32_t kCategoryLeft = 60;
constexpr int32_t kExplainX = 210, kExplainY = 568, kExplainW = 860, kExplainH = 112;
constexpr int32_t kTitleCharaY = 556;
constexpr int32_t kExplainTextX = 352, kExplainWrap = 816;
constexpr int32_t kExplainLineHeight = 24;
constexpr int32_t kFilterTitleY = 205;
// The window's top edge above the title; the band under the title ends at
// its rule, above the first row's cursor band.
constexpr int32_t kFilterTitleMargin = 12;
// The first row's band starts 4 above kFilterRowTop, at 256, so the rule at 244 stays clear of it.
constexpr int32_t kFilterBandRuleY = 244;
constexpr int32_t kFilterRowTop = 260;
constexpr int32_t kFilterRowHeight = 36;
constexpr int32_t kFilterWindowX = 640, kFilterWindowW = 720;
// The top byte is the alpha. Drawing passes these colours through WithAlpha, which replaces that
// byte, so the strength on screen comes from the alpha given at the call.
constexpr uint32_t kMenuWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kCursorBand = 0x80F0A030u;
constexpr uint32_t kRowBar = 0x40FFFFFFu;

TutorialMenuScreen& Screen() { return g_TutorialMenuScreen; }
TutorialMenu& List() { return g_TutorialMenu; }
const CTutorialInfo* MenuInfo() { return List().dataSet ? List().dataSet->Info.get() : nullptr; }
int32_t FilterCount() { return MenuInfo() ? int32_t(MenuInfo()->filters.size()) : 0; }

void PlaySe(int32_t element) { SoundEffect_GetManager().Play("normal_se", element); }

uint32_t WithAlpha(uint32_t colour, int32_t alpha) {
    // The clamp keeps an alpha above 255 from spilling out of the top byte. 0x80F0A030 with alpha
    // 127 becomes 0x7FF0A030.
    return (colour & 0x00FFFFFFu) | uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

int32_t LevelAlpha(int32_t level) { return std::clamp(level, 0, kTutorialMenuLevelMax) * 255 / kTutorialMenuLevelMax; }

// Moves a fade level one step per call and stops at either end, so calling it with the wanted
// direction on each step is enough to fade in or out.
void MoveLevel(int32_t& level, bool rise) {
    level = std::clamp(level + (rise ? kTutorialMenuLevelStep : -kTutorialMenuLevelStep), 0, kTutorialMenuLevelMax);
}

bool IsHeader(int32_t entry) { return entry >= kTutorialMenuHeader; }

// The stage the select shows goes into the manager, with its music.
void TakeStageChoice() {
    const CBgSelect& select = BgSelect_Get();
    CTutorialManager& m = g_TutorialManager;
    // The index is taken even when no entry stands there; the stage id and music then keep their
    // earlier values.
    m.stageSelIndex = select.cursor;
    if (select.cursor >= 0 && size_t(select.cursor) < select.entries.size()) {
        m.stageSelId = select.entries[size_t(select.cursor)].stage;
        m.bgmNo = select.entries[size_t(select.cursor)].music;
    }
}

// Keeps the cursor inside the visible rows with one row of margin.
void ScrollToCursor() {
    TutorialMenu& l = List();
    const int32_t last = std::max(l.listSize - l.listRows, 0);
    if (l.listCursor - 1 < l.listScroll) l.listScroll = l.listCursor - 1;
    // With 17 rows, scroll 0 and the cursor at 16, this scrolls to 1, so row 17 shows below the
    // cursor. At the list's ends the clamp below gives the margin up.
    if (l.listCursor + 1 >= l.listScroll + l.listRows) l.listScroll = l.listCursor + 2 - l.listRows;
    l.listScroll = std::clamp(l.listScroll, 0, last);
}

void PutCursor(int32_t position) {
    TutorialMenu& l = List();
    l.listCursor = position;
    ScrollToCursor();
    // The category column follows the list, so the category is looked up again from the new
    // position. The position itself is not checked here; callers pass one inside the list.
    TutorialMenu_SelectCategory(TutorialMenu_CategoryAt(position));
}

void MoveRow(int32_t step) {
    const int32_t size = List().listSize;
    if (size <= 0) return;
    // The remainder of a negative number is negative, hence the added size: up from row 0 in a
    // list of 30 gives -1, then 29, and down from 29 gives 0.
    PutCursor(((List().listCursor + step) % size + size) % size);
    PlaySe(kSeCursor);
}

// Page jumps: back from a lesson row goes to its own header first (unless
// the cursor is on the first row below it), else to the neighbouring
// category's header, round either end.
void JumpCategory(int32_t direction) {
    TutorialMenu& l = List();
    const int32_t count = int32_t(l.categories.size());
    if (count == 0) return;
    const int32_t current = TutorialMenu_CategoryAt(l.listCursor);
    const int32_t header = l.categories[size_t(current)].headerPos;
    int32_t target = (current + direction + count) % count;
    // With a header at 10, going back from row 13 lands on 10, while 11 or 10 itself leads to the
    // previous category.
    if (direction < 0 && l.listCursor > header + 1) target = current;
    PutCursor(l.categories[size_t(target)].headerPos);
    PlaySe(kSeCursor);
}

void OpenLeaveDialog() {
    TutorialMenuScreen& s = Screen();
    // While this dialog exists StepInput reads no pad for the menu; StepDialog takes the answer
    // and destroys it.
    s.dialog = std::make_unique<CSceneMessageDlg>();
    CSceneMessageDlg& dlg = *s.dialog;
    dlg.SetButtons(kDlgButtonsAcceptCancel, kDlgResultDeclined);
    dlg.SetInputPlayer(0, g_BtlModeInfo.humanSide);
    dlg.layer = dlg.textLayer = s.layer + 10;
    dlg.AddMessageLine(SysString_Get(kWordLeaveQuestion));
    dlg.cursorType = 0;
    dlg.Open();
}

// Moving through the filters rebuilds the list at once, so the choice is previewed behind the
// window. changed asks StepInput for that rebuild.
void StepFilterWindow(const PadState& pad, bool& changed) {
    TutorialMenuScreen& s = Screen();
    TutorialMenu& l = List();
    const int32_t count = FilterCount();
    // Input waits until the window has faded in fully.
    if (s.filterLevel < kTutorialMenuLevelMax || count == 0) return;
    const uint8_t dir = pad.dir.newDir;
    if (dir == 2 || dir == 8) {
        // Wraps at both ends: with three filters, up from entry 0 gives -1, then 2.
        l.filterEntry = ((l.filterEntry + (dir == 2 ? 1 : -1)) % count + count) % count;
        changed = true;
        PlaySe(kSeCursor);
    } else if (PadState_CheckDecide(pad, kPadTestPressed) || PadState_CheckSubButton(pad, kPadTestPressed)) {
        // A confirmed filter becomes the one a later cancel returns to. filterSaved stays as it
        // was, so leaving the menu without starting a lesson still brings back the opening filter.
        s.filterAtOpen = l.filterEntry;
        changed = true;
        s.window = kTutorialMenuList;
        PlaySe(kSeDecide);
    } else if (PadState_CheckCancel(pad, kPadTestPressed)) {
        // The list was already rebuilt for the previewed filter, so taking the old entry back
        // needs a rebuild too.
        l.filterEntry = s.filterAtOpen;
        changed = true;
        s.window = kTutorialMenuList;
        PlaySe(kSeBack);
    }
    s.filterShown = l.filterEntry;
}

// Advances the stage window by one state per call: start the select, run it until it answers, then
// close it and return to the list on the call after the answer.
void StepStageWindow(const PadState& pad) {
    TutorialMenuScreen& s = Screen();
    CBgSelect& select = BgSelect_Get();
    select.layer = s.layer + 10;
    switch (s.stageSelState) {
    case kStageSelOpening: {
        const int32_t index = g_TutorialManager.stageSelIndex;
        // An index outside the select's entries starts it at the first one.
        select.Start(index < 0 || size_t(index) >= select.entries.size() ? 0 : index);
        s.stageSelState = kStageSelRunning;
        break;
    }
    case kStageSelRunning: {
        BgSelectInput input;
        input.dir = pad.dir.newDir == kPadDirUnchanged ? 0 : pad.dir.newDir;
        input.decide = PadState_CheckDecide(pad, kPadTestPressed) != 0;
        input.cancel = PadState_CheckCancel(pad, kPadTestPressed) != 0;
        const int32_t result = select.Step(input);
        if (result == kBgSelectRunning) break;
        // Any other finished result leaves the manager's stage and music untouched.
        if (result == kBgSelectChosen) {
            TakeStageChoice();
            // Lasts for this one step: TutorialMenu_Step plays the preview after the input and
            // then clears the flag.
            s.bgmPreview = 1;
        }
        s.stageSelState = kStageSelClosing;
        break;
    }
    default:
        s.stageSelState = kStageSelNone;
        s.window = kTutorialMenuList;
        select.Close();
        break;
    }
}

// The branches form one chain, so a step does at most one thing; a direction takes precedence over
// the buttons, and the buttons over decide and cancel.
void StepListWindow(const PadState& pad) {
    TutorialMenuScreen& s = Screen();
    TutorialMenu& l = List();
    const uint8_t dir = pad.dir.newDir;
    // Directions are numbered as on a number pad: 2 is down, 8 up, 4 left and 6 right.
    if (dir == 2 || dir == 8) {
        MoveRow(dir == 2 ? 1 : -1);
    } else if (dir == 4 || dir == 6) {
        JumpCategory(dir == 6 ? 1 : -1);
    } else if (pad.buttons[kButtonPageDown] & kPadPressed || pad.buttons[kButtonPageUp] & kPadPressed) {
        // When both page buttons are pressed in the same step, page down wins.
        JumpCategory(pad.buttons[kButtonPageDown] & kPadPressed ? 1 : -1);
    } else if (pad.buttons[kButtonSquare] & kPadPressed && TutorialMenu_HasFilters(false)) {
        // Remembers the entry to go back to on cancel before the window can change it.
        s.filterAtOpen = s.filterShown = l.filterEntry;
        s.window = kTutorialMenuFilters;
        PlaySe(kSeDecide);
    } else if (pad.buttons[kButtonTriangle] & kPadPressed) {
        s.stageSelState = kStageSelOpening;
        s.window = kTutorialMenuStages;
        PlaySe(kSeDecide);
    } else if (PadState_CheckDecide(pad, kPadTestPressed) || PadState_CheckSubButton(pad, kPadTestPressed)) {
        const int32_t entry = TutorialMenu_GetCursorEntry();
        // A header row or an empty list cannot start a lesson, so decide does nothing there.
        if (l.listSize > 0 && entry >= 0 && !IsHeader(entry)) {
            TakeStageChoice();
            s.result = kTutorialMenuStart;
            PlaySe(kSeDecide);
        }
    } else if (PadState_CheckCancel(pad, kPadTestPressed)) {
        // With backAllowed set, leaving is first confirmed in a dialog; without it the menu closes
        // straight away.
        if (s.backAllowed) OpenLeaveDialog();
        else s.result = kTutorialMenuBack;
        PlaySe(kSeBack);
    }
}

// The explanation of the row under the cursor: the lesson's, or the
// category's for a header; null when there is none.
const char* CursorExplanation() {
    const CTutorialInfo* info = MenuInfo();
    const int32_t entry = TutorialMenu_GetCursorEntry();
    if (!info || entry < 0) return nullptr;
    const std::string* text = nullptr;
    if (IsHeader(entry)) {
        const size_t header = size_t(entry - kTutorialMenuHeader);
        // Both lookups are checked because the header number indexes the listed categories, while
        // menuIndex points into the data set's own menu entries, which may be more numerous.
        if (header < List().categories.size()) {
            const size_t menu = size_t(List().categories[header].menuIndex);
            if (menu < info->menus.size()) text = &info->menus[menu]->explanation;
        }
    } else if (size_t(entry) < info->items.size()) {
        text = &info->items[size_t(entry)]->explanation;
    }
    // Empty text counts as none. The pointer refers to the data set's own string, so it must not
    // be kept beyond the set.
    return text && !text->empty() ? text->c_str() : nullptr;
}

void StepInput() {
    TutorialMenuScreen& s = Screen();
    PadState pad;
    PadState_Init(pad);
    // With a dialog open the pad stays as PadState_Init left it, so the same press does not act on
    // both the dialog and the menu.
    if (!s.dialog) PadState_GetPlayerPad(pad, g_BtlModeInfo.humanSide, 0);
    bool changed = false;
    switch (s.window) {
    case kTutorialMenuFilters: StepFilterWindow(pad, changed); break;
    case kTutorialMenuStages: StepStageWindow(pad); break;
    default: if (!s.dialog) StepListWindow(pad); break;
    }
    // Checked after the windows and the dialog have run, so a result from any of them starts the
    // fade out in this same step.
    if (s.result != kTutorialMenuNone) s.state = kTutorialMenuFadeOut;
    if (changed) {
        // The rebuild does not update the two counts, and the scrolling below reads listSize, so
        // they are copied first. The old cursor row may belong to another lesson now, hence the
        // return to the top category.
        TutorialMenu_Rebuild();
        TutorialMenu& l = List();
        l.listSize = int32_t(l.displayList.size());
        l.categoryCount = int32_t(l.categories.size());
        TutorialMenu_SelectTopCategory();
        l.listScroll = l.listCursor;
        ScrollToCursor();
    }
    const bool explained = s.window != kTutorialMenuFilters && CursorExplanation() != nullptr;
    s.explanationShown = explained ? 1 : 0;
    MoveLevel(s.explanationLevel, explained);
}

void StepDialog() {
    TutorialMenuScreen& s = Screen();
    if (!s.dialog) return;
    s.dialog->Update();
    if (s.dialog->result == kDlgResultNone) return;
    // The step that reads this answer still goes on to StepInput, which starts the fade out.
    if (s.dialog->result == kDlgResultAccepted) s.result = kTutorialMenuBack;
    s.dialog.reset();
}

// The stage's music plays while the menu is the scene's own (scene 1 only).
void PreviewMusic() {
    TutorialMenuScreen& s = Screen();
    if (g_SceneState.scene != 1 || !s.bgmPreview) return;
    const int32_t music = g_TutorialManager.bgmNo;
    // Music already playing is left to run on instead of being restarted, and nothing plays if the
    // load fails.
    if (music > 0 && music != Bgm_GetPlayingNo() && Bgm_Load(music)) Bgm_Play();
}

// Runs once per opening, since it leaves the waiting state and clears the request.
void OpenAtStart() {
    TutorialMenuScreen& s = Screen();
    s.state = kTutorialMenuFadeIn;
    s.openRequest = 0;
    TutorialMenu& l = List();
    if (l.categories.empty()) l.categoryCursor = 0;
    else TutorialMenu_SelectCategoryById(l.categoryId, true);
    // TutorialMenu_Open placed the select's cursor on the manager's stage; this brings the index
    // and music in line with it.
    TakeStageChoice();
    s.listCursor.SetType(kListCursorType);
    s.categoryCursor.SetType(kCategoryCursorType);
    s.filterCursor.SetType(kFilterCursorType);
}
}  // namespace

// With needAllowed the filters also have to be allowed by TutorialMenu_AllowFilter; the end of the
// fade in asks this way to decide whether the filter window comes first.
bool TutorialMenu_HasFilters(bool needAllowed) {
    return FilterCount() > 0 && (!needAllowed || Screen().filterAllowed != 0);
}

// TutorialMenu_Open clears this flag, so call it after opening and before the fade in ends, where
// it is read.
void TutorialMenu_AllowFilter() { Screen().filterAllowed = 1; }

void TutorialMenu_Open(const TutorialMenuSetup& setup) {
    TutorialMenuScreen& s = Screen();
    TutorialMenu& l = List();
    s.mode = setup.mode;
    s.openRequest = 1;
    // A negative kind keeps the one from the last opening; a negative filterEntry below does the
    // same for the filter.
    if (setup.kind >= 0) l.kind = setup.kind;
    s.state = kTutorialMenuWaiting;
    s.stateFrames = s.idleFrames = 0;
    s.fade = kTutorialMenuLevelMax;
    s.filterLevel = s.panelLevel = 0;
    l.categoryRows = kTutorialMenuCategoryRows;
    l.listRows = kTutorialMenuListRows;
    l.listCursor = l.listScroll = l.categoryCursor = l.categoryScroll = 0;
    s.backAllowed = setup.backAllowed;
    s.window = kTutorialMenuList;
    s.stageSelState = kStageSelNone;
    s.filterAllowed = 0;
    s.result = kTutorialMenuNone;
    s.finished = 0;
    s.explanationShown = s.explanationLevel = 0;
    s.dialog.reset();

    CBgSelect& select = BgSelect_Get();
    select.dataKind = l.kind;
    select.layer = setup.layer + 10;
    select.Open(kBgSelectModeFull, 1);
    // The select is opened together with the menu but stays hidden; TutorialMenu_DrawScreen draws
    // it while the stage window is chosen.
    select.visible = 0;
    select.cursor = select.IndexOfStage(g_TutorialManager.stageSelId);
    s.layer = setup.layer;

    if (setup.filterEntry >= 0) l.filterEntry = setup.filterEntry;
    // Saved before any input can change it, as the entry TutorialMenu_RestoreFilter goes back to.
    // The filter must also be in place before the bind, which builds the rows from it.
    l.filterSaved = l.filterEntry;
    TutorialMenu_BindData(g_TutorialManager.dataSet);
    if (l.listSize > 0) {
        // A lesson the list does not show leaves the cursor at 0, where it was reset above.
        TutorialMenu_MoveCursorToLesson(int32_t(g_TutorialManager.lessonIndex));
        // An offset of -1 from a category's first lesson puts the cursor on its header. The upper
        // limit is valid because the list is known not to be empty.
        l.listCursor = std::clamp(l.listCursor + setup.cursorOffset, 0, l.listSize - 1);
        ScrollToCursor();
    }
}

void TutorialMenu_Step() {
    TutorialMenuScreen& s = Screen();
    if (!List().dataSet) return;
    // Runs before the input so that an answered dialog is gone by the time StepInput looks for it.
    StepDialog();
    // Both levels fall as soon as the menu is no longer active, so the panels and the filter
    // window fade out along with the screen.
    MoveLevel(s.filterLevel, s.state == kTutorialMenuActive && s.window == kTutorialMenuFilters);
    MoveLevel(s.panelLevel, s.state == kTutorialMenuActive);
    switch (s.state) {
    case kTutorialMenuWaiting:
        if (s.openRequest) OpenAtStart();
        break;
    case kTutorialMenuFadeIn:
        // The fade runs from kTutorialMenuLevelMax down to 0; input starts once it has got there.
        s.fade -= kTutorialMenuFadeStep;
        if (s.fade > 0) break;
        // The window may open without a button press, so the entry for cancel is set here as well.
        s.filterAtOpen = s.filterShown = List().filterEntry;
        s.fade = 0;
        s.window = TutorialMenu_HasFilters(true) ? kTutorialMenuFilters : kTutorialMenuList;
        s.state = kTutorialMenuActive;
        break;
    case kTutorialMenuFadeOut:
        s.fade += kTutorialMenuFadeStep;
        if (s.fade >= kTutorialMenuLevelMax) {
            s.fade = kTutorialMenuLevelMax;
            // Set only when the screen is fully covered; until then TutorialMenu_GetResult returns
            // 0.
            s.finished = 1;
        }
        break;
    case kTutorialMenuActive:
        StepInput();
        break;
    default:
        break;
    }
    PreviewMusic();
    s.bgmPreview = 0;
    s.listCursor.Update();
    s.categoryCursor.Update();
    s.filterCursor.Update();
    ++s.stateFrames;
    ++s.idleFrames;
}

// 0 while the menu runs or fades, then 1 for a started lesson and -1 for going back.
int32_t TutorialMenu_GetResult() {
    const TutorialMenuScreen& s = Screen();
    if (!s.finished) return 0;
    return s.result == kTutorialMenuStart ? 1 : -1;
}

void TutorialMenu_Finish() {
    // The filter is settled before the manager takes it, so leaving without a start hands over the
    // entry the menu opened with.
    if (Screen().result != kTutorialMenuStart) TutorialMenu_RestoreFilter();
    g_TutorialManager.filterEntry = List().filterEntry;
    TutorialMenu_ReleaseResources();
}

// Reads the row under the list cursor, so the list must not be rebuilt between the player's
// decision and this call.
int32_t TutorialMenu_ApplySelection() {
    CTutorialManager& m = g_TutorialManager;
    m.Setup(List().dataSet);
    m.playerChara = List().kind;
    m.lastEnemyType = 0;
    const int32_t entry = TutorialMenu_GetCursorEntry();
    // A header or a cursor outside the list falls back to lesson 0.
    m.SetLesson(0, uint32_t(entry >= 0 && !IsHeader(entry) ? entry : 0));
    m.filterEntry = List().filterEntry;
    return Tutorial_SetupBattlePlayers(0);
}

void TutorialMenu_ReleaseResources() {
    TutorialMenuScreen& s = Screen();
    BgSelect_Get().Close();
    s.listCursor.animations.Release();
    s.categoryCursor.animations.Release();
    s.filterCursor.animations.Release();
    s.dialog.reset();
}

// ---- Drawing ---------------------------------------------------------------

namespace {
// Draws with fully transparent colours just to get the widest line back, so that callers can align
// or centre the text.
int32_t TextWidth(const char* text) {
    return TutorialMenu_Draw(0, 0, 0, text, 0, 0, 255, 0, nullptr).widest;
}

void DrawText(int32_t x, int32_t y, const char* text, int32_t alpha, int32_t layer) {
    TutorialMenu_Draw(x, y, 0, text, WithAlpha(kMenuWhite, alpha), WithAlpha(kBlack, alpha), 255, layer, nullptr);
}

std::string CategoryTitle(size_t index) {
    const CTutorialInfo* info = MenuInfo();
    const size_t menu = size_t(List().categories[index].menuIndex);
    if (info && menu < info->menus.size() && !info->menus[menu]->title.empty()) return info->menus[menu]->title;
    // A category without a title is numbered from 1: index 0 gives "#1".
    return "#" + std::to_string(index + 1);
}

void DrawMarkIfCleared(const TutorialFilterCount& count, int32_t x, int32_t y, int32_t alpha, int32_t layer) {
    // The total is checked because TutorialMenu_CountFilter marks an empty filter as cleared.
    if (count.mark != 0 && count.total > 0) Tutorial_DrawMark(count.mark, x, y, WithAlpha(kMenuWhite, alpha), layer);
}

// The cleared and total lessons of one category under the current filter.
TutorialFilterCount CategoryCount(size_t index) {
    TutorialFilterCount count;
    const CTutorialInfo* info = MenuInfo();
    const TutorialMenu& l = List();
    bool assisted = false;
    // Counts the bucket the rebuild filled, so lessons left out by the filter are not in the
    // total. Category ids were range checked there. Five cleared lessons, one of them assisted,
    // give 5/5 with the assisted mark.
    for (const int32_t lesson : l.categoryLessons[size_t(l.categories[index].id)]) {
        ++count.total;
        const int32_t record = g_TutorialManager.GetRecord(lesson);
        if (record == kLessonRecordCleared || record == kLessonRecordAssisted) ++count.cleared;
        assisted = assisted || record == kLessonRecordAssisted;
    }
    if (info && count.total > 0 && count.cleared == count.total) count.mark = assisted ? kLessonRecordAssisted : 1;
    return count;
}

void DrawCategoryColumn(int32_t alpha, int32_t layer) {
    const TutorialMenu& l = List();
    const int32_t count = int32_t(l.categories.size());
    for (int32_t row = 0; row < l.categoryRows && l.categoryScroll + row < count; ++row) {
        const int32_t index = l.categoryScroll + row;
        const int32_t y = kListTop + row * kRowHeight;
        if (index == l.categoryCursor)
            DrawList_AddSolidRect(nullptr, kCategoryLeft, y, kCategoryRight - kCategoryLeft, kRowHeight,
                                  WithAlpha(kCursorBand, alpha / 2), layer, 0);
        const std::string title = CategoryTitle(size_t(index));
        // Right aligned: a title 100 wide starts at 340 - 100 - 8 = 232.
        DrawText(kCategoryRight - TextWidth(title.c_str()) - 8, y, title.c_str(), alpha, layer + 1);
        DrawList_AddSolidRect(nullptr, kCategoryLeft, y + kRowHeight - 2, kCategoryRight - kCategoryLeft, 2,
                              WithAlpha(kRowBar, alpha / 4), layer, 0);
    }
    if (count > l.categoryRows)
        DrawList_AddSolidRect(nullptr, kCategoryLeft - 10, kListTop + kListTop * l.categoryScroll / count, 4,
                              kRowHeight * l.categoryRows * l.categoryRows / count, WithAlpha(kMenuWhite, alpha), layer, 0);
}

void DrawListRows(int32_t alpha, int32_t layer) {
    const TutorialMenu& l = List();
    // listSize guards the access to displayList, so the two must agree whenever this draws.
    for (int32_t row = 0; row < l.listRows && l.listScroll + row < l.listSize; ++row) {
        const int32_t position = l.listScroll + row;
        const int32_t entry = l.displayList[size_t(position)];
        const int32_t y = kListTop + row * kRowHeight;
        const bool cursor = position == l.listCursor;
        if (cursor)
            DrawList_AddSolidRect(nullptr, kListX, y, kListWidth, kRowHeight, WithAlpha(kCursorBand, alpha), layer, 0);
        if (IsHeader(entry)) {
            // Header entries carry the index of a listed category above kTutorialMenuHeader: 10002
            // is index 2.
            const size_t header = size_t(entry - kTutorialMenuHeader);
            const TutorialFilterCount count = CategoryCount(header);
            const std::string text = CategoryTitle(header) + "  (" + std::to_string(count.cleared) + "/" +
                                     std::to_string(count.total) + ")";
            DrawText(kListX + 8, y, text.c_str(), alpha, layer + 1);
            DrawMarkIfCleared(count, kListX + 16 + TextWidth(text.c_str()), y - 2, alpha, layer + 1);
        } else {
            TutorialLesson_DrawRow(*l.dataSet, entry, kListX + kLessonTextIndent, y, WithAlpha(kMenuWhite, alpha), layer, kLessonRowShadow);
        }
        DrawList_AddSolidRect(nullptr, kListX, y + kRowHeight - 4, kListWidth, 4, WithAlpha(kRowBar, alpha / 3), layer, 0);
    }
    // Bar length and offset are shares of the 476 high list. With 40 entries and 17 rows the bar
    // is 202 high, and at scroll 10 it starts at 84 + 119 = 203.
    if (l.listSize > l.listRows)
        DrawList_AddSolidRect(nullptr, kListX + kListWidth + 8, kListTop + kRowHeight * l.listRows * l.listScroll / l.listSize,
                              4, kRowHeight * l.listRows * l.listRows / l.listSize, WithAlpha(kMenuWhite, alpha), layer, 0);
    // Drawing places the cursor sprite, since its height on screen depends on the scroll;
    // TutorialMenu_Step merely updates it.
    Screen().listCursor.x = kListX;
    Screen().listCursor.y = kListTop + (l.listCursor - l.listScroll) * kRowHeight;
}

void DrawExplanation(int32_t alpha, int32_t layer) {
    const TutorialMenuScreen& s = Screen();
    // The frame is given by its centre, here 640 and 624, while the layout constants hold the top
    // left corner.
    SysWin_DrawFrame(kExplainX + kExplainW / 2, kExplainY + kExplainH / 2, kExplainW, kExplainH,
                     WithAlpha(kMenuWhite, alpha), layer);
    // The box keeps the text of the row under the cursor at the panels'
    // alpha, also while the filter window stands over the list.
    const char* text = CursorExplanation();
    if (!text) text = "NO DATA";
    const bool menuMode = s.mode == kTutorialRunMissions;
    // The line height is shared by the text drawing, so it is set back to the default after this
    // text, or later text would keep the tighter lines.
    if (!menuMode) TutorialText_SetLineHeight(kExplainLineHeight);
    TutorialMenu_Draw(kExplainTextX, menuMode ? 588 : 570, kExplainWrap, text, WithAlpha(kMenuWhite, alpha),
                      WithAlpha(kBlack, alpha), 255, layer + 1, nullptr);
    TutorialText_SetLineHeight(kTutorialLineHeightDefault);
    // The tutorial's lessons show who presents them at the box's left.
    const CTutorialInfo* info = MenuInfo();
    const int32_t entry = TutorialMenu_GetCursorEntry();
    // Headers and entries outside the lesson list have no presenter to show.
    if (s.mode == kTutorialRunLessons && info && entry >= 0 && !IsHeader(entry) && size_t(entry) < info->items.size())
        TutorialTitleChara_Draw(info->items[size_t(entry)]->titlechara, kExplainX, kTitleCharaY,
                                WithAlpha(kMenuWhite, alpha), layer + 1);
}

std::string KeyGuide() {
    const TutorialMenuScreen& s = Screen();
    // A missing word becomes an empty string, because a std::string must not be built from a null
    // pointer.
    const auto word = [](int32_t n) { return std::string(SysString_Get(n) ? SysString_Get(n) : ""); };
    if (s.window == kTutorialMenuStages)
        return "%DPAD_H%" + word(kWordMove) + " %OK%" + word(kWordDecide) + " %CANCEL%" + word(kWordCancel);
    if (s.window == kTutorialMenuFilters)
        return "%DPAD_V%" + word(kWordMove) + " %OK%" + word(kWordDecide) + " %CANCEL%" + word(kWordCancel);
    std::string guide = "%DPAD_ON%" + word(kWordMove) + " %OK%" + word(kWordDecide) + " %CANCEL%" +
                        word(kWordCancel) + " %L1%%R1%" + word(kWordCategory) + " %TRIANGLE%" + word(kWordStage);
    // Uses the same test as the square button in StepListWindow, so the hint appears when the
    // button works.
    if (TutorialMenu_HasFilters(false)) guide += " %SQUARE%" + word(kWordFilter);
    return guide;
}

void DrawFilterWindow(int32_t layer) {
    const TutorialMenuScreen& s = Screen();
    const CTutorialInfo* info = MenuInfo();
    const int32_t alpha = LevelAlpha(s.filterLevel);
    // Tests the level and not the chosen window, so the window is still drawn while it fades out
    // after closing.
    if (!info || alpha == 0) return;
    // Dims the whole screen to three fifths of the window's alpha, 153 when fully open, below the
    // window's own layers.
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, WithAlpha(kBlack, alpha * 3 / 5), layer + 20, 0);
    const int32_t count = int32_t(info->filters.size());
    const TutorialFilterLayout place = TutorialMenu_FilterLayout();
    // The layout's frame includes one border cell above and below; both are taken off because the
    // height passed here leaves out the border.
    SysWin_DrawFrame(kFilterWindowX, place.frame.y + place.frame.h / 2, kFilterWindowW,
                     place.frame.h - 2 * kSysWinFrameCell, WithAlpha(kMenuWhite, alpha), layer + 21);
    const char* title = SysString_Get(kWordFilter);
    if (title) DrawText(place.title.x, place.title.y, title, alpha, layer + 22);
    DrawList_AddSolidRect(nullptr, kFilterWindowX - kFilterWindowW / 2, kFilterBandRuleY, kFilterWindowW, 2,
                          WithAlpha(kRowBar, alpha / 3), layer + 22, 0);
    for (int32_t i = 0; i < count; ++i) {
        const CTutorialInfo_ItemFilter& filter = *info->filters[size_t(i)];
        const int32_t y = kFilterRowTop + i * kFilterRowHeight;
        if (i == List().filterEntry)
            DrawList_AddSolidRect(nullptr, 300, y - 4, 680, kFilterRowHeight - 4, WithAlpha(kCursorBand, alpha), layer + 22, 0);
        // An untitled filter shows its index from 0, such as "filter[2]" for the third.
        const std::string name = filter.title.empty() ? "filter[" + std::to_string(i) + "]" : filter.title;
        DrawText(340, y, name.c_str(), alpha, layer + 23);
        // Counted anew on each draw, over the whole set and not just the rows listed at present.
        const TutorialFilterCount progress = TutorialMenu_CountFilter(filter.filter);
        const std::string text = std::to_string(progress.cleared) + "/" + std::to_string(progress.total);
        // The progress ends at 880, which leaves the mark at 900 a fixed place whatever the number
        // of digits.
        DrawText(880 - TextWidth(text.c_str()), y, text.c_str(), alpha, layer + 23);
        DrawMarkIfCleared(progress, 900, y - 2, alpha, layer + 23);
    }
    SysWin_DrawCaptionBar(kSysWinCaptionY, KeyGuide().c_str(), WithAlpha(kMenuWhite, alpha), layer + 24);
}
}  // namespace

// The filter window's frame and title place, which DrawFilterWindow draws from. The height grows
// by 36 per filter: with three, the top is 193 and the bottom 260 + 108 + 20 = 388 plus one border
// cell.
TutorialFilterLayout TutorialMenu_FilterLayout() {
    const CTutorialInfo* info = MenuInfo();
    const int32_t count = info ? int32_t(info->filters.size()) : 0;
    const int32_t top = kFilterTitleY - kFilterTitleMargin;
    const int32_t bottom = kFilterRowTop + kFilterRowHeight * count + 20 + kSysWinFrameCell;
    const char* title = SysString_Get(kWordFilter);
    // A missing title gets width 0 and so an empty box at the window's centre.
    const int32_t width = title ? TextWidth(title) : 0;
    return {{kFilterWindowX - kFilterWindowW / 2 - kSysWinFrameCell, top, kFilterWindowW + 2 * kSysWinFrameCell,
             bottom - top},
            {kFilterWindowX - width / 2, kFilterTitleY, width, kTutorialLineHeightDefault}};
}

void TutorialMenu_DrawScreen() {
    const TutorialMenuScreen& s = Screen();
    // The row drawing uses the data set without a check of its own, so nothing is drawn before one
    // is bound.
    if (!List().dataSet) return;
    if (s.window == kTutorialMenuStages) BgSelect_Get().Draw();
    if (s.dialog) s.dialog->Draw();
    DrawFilterWindow(s.layer);
    // The stage select, dialog and filter window come before this return because they do not
    // depend on the panels' level.
    if (s.panelLevel == 0) return;
    const int32_t alpha = LevelAlpha(s.panelLevel);
    DrawCategoryColumn(alpha, s.layer);
    DrawListRows(alpha, s.layer);
    DrawExplanation(alpha, s.layer);
    // The filter window draws its own key guide, and the list's guide is left out while a dialog
    // is open.
    if (!s.dialog && s.window != kTutorialMenuFilters)
        SysWin_DrawCaptionBar(kSysWinCaptionY, KeyGuide().c_str(), WithAlpha(kMenuWhite, alpha), s.layer + 2);
}
