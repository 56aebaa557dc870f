/*
 * Runs the single-player menu as a scene: SingleMenu_SceneStep builds the menu object on entry,
 * updates it once a frame, and then either draws it or hands over to the next scene. An outer
 * state leads from loading through the fade-in and an optional autosave to running, and a sub
 * state selects which screen gets the frame. A step result of -1 starts the fade-out, and when
 * that has ended the sub state decides where the game goes. File reading happens on a loader
 * thread that is joined before its results are used. What must survive the menu object is copied
 * to SingleMenuMemory.
 */
#include "menu/single/single_menu.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "battle/records/chara_table.h"
#include "boot/boot_services.h"
#include "boot/global_resources.h"
#include "boot/scene_game_end.h"
#include "charaselect/select_lite.h"
#include "charaselect/select_records.h"
#include "chara/state/battle_flow_state.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "input/player_pad.h"
#include "menu/main_menu_targets.h"
#include "menu/option_apply.h"
#include "menu/options_scene.h"
#include "menu/single/single_result_record.h"
#include "replay/save/system_save_flow.h"
#include "scene/now_loading.h"
#include "scene/scene_leave.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "sprite/kdx6_cell_cache.h"
#include "stage/stage_lookups.h"
#include "systext/tagged_text.h"
#include "tutorial/lesson_start.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_loader.h"

// Outlives the menu object: SingleRemember fills it at the end of the fade-out and
// SingleEnterScene reads it when play returns to the mode list or the episodes.
SingleMenuMemoryRecord SingleMenuMemory;

namespace {
constexpr const char* kSingleModeTextPath = "System/str_jp/SingleModeText.csv";
constexpr const char* kSingleRowTextPath = "System/str_jp/SingleMenuCSText.csv";
constexpr const char* kSingleEpisodePath = "System/str_jp/SingleModeMemoryEpisode.csv";
// The main menu's help table: its second row is the "not available yet"
// notice every menu shows for what the game does not have yet.
constexpr const char* kSingleNoticePath = "System/str_jp/MainMenuCSHelpText.csv";
constexpr uint32_t kSingleNoticeRow = 1;
constexpr const char* kSingleGridPattern = "./grpdat/CSel/csel00.pat";
constexpr const char* kSingleMenuPattern = "./grpdat/singleplay/single00.pat";
constexpr const char* kSingleLayoutPath = "./grpdat/singleplay/SingleAnim.ini";
constexpr int32_t kSingleOptionLayer = 50;
constexpr int32_t kSingleArcadePage = 13;
constexpr int32_t kSingleModePage = 14;
constexpr int32_t kSingleNoticeLayer = 60;
constexpr int32_t kSingleGuideY = 688;
constexpr int32_t kSingleGuideLayer = 28;
constexpr int32_t kSingleGuideScale = 18;
constexpr int32_t kSingleDescX = 620;
constexpr int32_t kSingleDescY = 190;
constexpr int32_t kSingleTextLayer = 24;
constexpr int32_t kSinglePanelLabelX = 962;
constexpr int32_t kSinglePanelLabelY = 286;
constexpr int32_t kSinglePanelValueX = 995;
constexpr int32_t kSinglePanelValueY = 309;
constexpr int32_t kSinglePanelStep = 45;
constexpr int32_t kSinglePanelScale = 14;
constexpr int32_t kSinglePanelLayer = 24;
constexpr int32_t kSingleHintText = 22;

// The one owner of the menu; null means the menu is closed, which the functions below test for.
std::unique_ptr<CSingleMenuCS> g_singleMenu;
// Called at the start of the loader's body when set. Atomic because the loader thread reads it.
std::atomic<void (*)()> g_loaderHold{nullptr};

void SingleCue(int32_t n) { SoundEffect_GetManager().Play("normal_se", n); }

// The loader does not look at the result: SingleFinishLoad judges each table by its text's data
// instead.
bool SingleLoadTable(FileText& text, CsvCellTable& cells, const char* path) {
    if (!text.Load(path)) return false;
    cells.Parse(text.Data(), text.Size());
    return true;
}

// The font scaled to a pixel height (the system font's lines are 24 pixels).
int32_t SingleScaleFor(int32_t pixels) { return pixels * 100 / kSysTextLineHeight; }

// A null text is skipped, since a table that could not be read leaves its entries null.
void SingleDrawText(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer, int32_t scale) {
    if (text) SysText_DrawTaggedScaled(x, y, text, SysGlyph_GetTexture(), colour, layer, false, scale, scale, -1);
}

// While noticeOpen is set, SingleStepRunning feeds the dialog instead of the current screen. A
// missing notice text still opens an empty dialog that has to be confirmed.
void SingleOpenNotice(CSingleMenuCS& m) {
    m.dialog.Reset();
    m.dialog.SetButtons(kDlgButtonsOk);
    m.dialog.SetMessage(m.notice ? m.notice : "");
    m.dialog.layer = kSingleNoticeLayer;
    m.dialog.Open();
    m.noticeOpen = true;
    SingleCue(kSingleCueCancel);
}

// Game thread, once the loader has ended: whatever it could read. A table
// that could not be read leaves its texts null, which every reader takes as
// "nothing to show", so the menu still opens.
void SingleFinishLoad(CSingleMenuCS& m) {
    SingleMenuLoad& load = m.loader.load;
    SingleModeText_Fill(load.modeText.Data() ? &load.modeCells : nullptr);
    // Without the table the rows keep what they held before.
    if (load.rowText.Data()) SingleMenuRows_Parse(load.rowCells, &m.rows);
    m.notice = load.noticeText.Data() ? load.noticeCells.GetCell(0, kSingleNoticeRow) : nullptr;
    if (load.episodeText.Data()) m.episodes = MemoryEpisode_ParseRecords(load.episodeCells);
    SingleMenu_BuildVisuals(m);
    BtlBg_LoadMenuStage();
    m.loaded = true;
}

void SingleOnLoaded(CSingleMenuCS& m) {
    // Asked once a frame while loading. The join comes before anything in the load record is read
    // on this thread.
    if (SceneResourceThread_IsRunning(&m.loader)) return;
    SceneResourceThread_Join(&m.loader);
    SingleFinishLoad(m);
    // Music that is already playing carries on; the menu's own starts just when there is none.
    if (Bgm_GetPlayingNo() < 0) {
        Bgm_Load(kSingleBgm);
        Bgm_Play();
    }
    g_SceneFade.red = g_SceneFade.green = g_SceneFade.blue = 0;
    SceneFade_Start(255, 0, kSingleFadeFrames);
    m.outer = kSingleFadeIn;
    // Coming up on the grid, the voice for the cursor's character is asked for at once, unless the
    // voices are already busy or the cell has no character.
    if (m.sub == kSingleGrid) {
        if (m.voices.State() == kCharaVoiceIdle && SingleMenu_EntryChara(m, m.cursor) >= 0)
            m.voices.OnCursor(SingleMenu_EntryChara(m, m.cursor));
    } else {
        // Read before the mode list is restored, so that nothing that call does to the sub state
        // can change the choice. The episode list is restored after the mode list.
        const bool episodes = m.sub == kSingleEpisodes;
        SingleMenu_RestoreModeList(m);
        if (episodes) SingleMenu_RestoreEpisodeList(m);
    }
    // Started last, once the loader has been joined and the visuals have been built.
    m.previewThread.Start(&m.shared);
}

bool SingleAnyUnlockNotice() {
    for (uint8_t notice : g_UnlockNotices.notices)
        if (notice) return true;
    return false;
}

void SingleStepOptionPage(CSingleMenuCS& m, int32_t* result) {
    OptionsScene_Update();
    Option_ApplySettings();
    // The episode list opens with the option page left unreleased beneath it; SingleMenu_Draw goes
    // on drawing the page in that state.
    if (m.episodeRequest) {
        SingleMenu_BuildEpisodeList(m, kSingleOptionPage);
        return;
    }
    if (!OptionsScene_IsFinished()) return;
    // Has to be asked before the page is released on the next line.
    const bool confirmed = OptionsScene_IsExitRequested();
    OptionsScene_Release();
    // Set even when the page was confirmed: SingleLeave picks the way out by the sub state, and
    // the mode list's branch is the one that starts play for the chosen row.
    m.sub = kSingleModeList;
    if (confirmed) *result = -1;
}

// The cursor-settled handshake, game side: the flag stays down while the
// thread has not seen the index the menu last set. A run that waits for its
// loaders waits for the thread here too, so its frames never depend on the
// thread's timing.
void SingleCheckCursorSettled(CSingleMenuCS& m) {
    if (m.lastSetIndex == m.shared.seenIndex.load(std::memory_order_acquire)) return;
    if (SceneResourceThread_WaitsOnPoll()) m.previewThread.WaitPass();
    // Read again, since the thread may have caught up during the wait; the flag is lowered only if
    // it has not.
    if (m.lastSetIndex != m.shared.seenIndex.load(std::memory_order_acquire))
        m.shared.cursorSettled.store(0, std::memory_order_release);
}

// The colour window takes no key until the preview thread has read its
// fighter: a run that waits for its loaders waits for that read too, so a
// key pressed in the window is taken on an idle machine and a busy one alike.
void SingleAwaitColourPreview(CSingleMenuCS& m) {
    if (m.sub != kSingleColour || !SceneResourceThread_WaitsOnPoll()) return;
    // A load runs inside a pass, so waiting for a whole pass also covers a preview that was still
    // idle at the call.
    if (m.shared.previews[m.side].state.load(std::memory_order_acquire) != kSinglePreviewLoaded)
        m.previewThread.WaitPass();
}

// The character's mission menu: a chosen mission leaves the menu for it,
// leaving the mission menu comes back to the mode list.
void SingleStepLessonLoader(CSingleMenuCS& m, int32_t* result) {
    const int32_t loaded = Missions_StepLoad();
    // The sub state stays on the lesson loader here, so that SingleLeave takes its branch and
    // starts the mission.
    if (loaded == kTutorialLoaderChosen) *result = -1;
    else if (loaded == kTutorialLoaderLeft) m.sub = kSingleModeList;
}

int32_t SingleStepRunning(CSingleMenuCS& m) {
    int32_t result = 0;
    // An open notice holds back the screen beneath it and forbids leaving the scene. The frame in
    // which it finishes still belongs to it, so the key that closes it does not reach that screen.
    if (m.noticeOpen) {
        SceneLeaveAllowed = 0;
        m.dialog.Update();
        if (m.dialog.finished) m.noticeOpen = false;
    } else {
        switch (m.sub) {
        case kSingleGrid: result = SingleMenu_StepGrid(m); break;
        case kSingleModeList: result = SingleMenu_StepModeList(m); break;
        case kSingleSettings:
            m.settings->Update();
            // The settings object is destroyed as soon as it reports done; SingleMenu_Draw tests
            // the pointer before drawing it.
            if (m.settings->IsDone()) {
                m.settings.reset();
                m.keyboardOpen = false;
                m.sub = kSingleGrid;
            }
            break;
        case kSingleColour:
            if (m.colour.Step(m.side, m.shared)) m.sub = kSingleGrid;
            break;
        case kSingleOptionPage: SingleStepOptionPage(m, &result); break;
        case kSingleEpisodes: result = SingleMenu_StepEpisodeList(m); break;
        case kSingleLessonLoader: SingleStepLessonLoader(m, &result); break;
        default: break;
        }
    }
    // A screen's -1 does not end the scene yet. It becomes a fade-out here, and the leaving state
    // returns the real -1 once the fade is over.
    if (result == -1) {
        SceneFade_Start(0, 255, kSingleFadeFrames);
        m.outer = kSingleLeaving;
        result = 0;
    }
    // Checked after the screen has stepped, so an index set in this frame is compared in this
    // frame.
    SingleCheckCursorSettled(m);
    SingleAwaitColourPreview(m);
    // After the wait above, so a preview that was waited for gets its textures in the same frame.
    // Runs on every screen, which lets the colour window finish closing after the grid has taken
    // over.
    m.colour.StepVisuals(m.shared);
    EpisodeList_StepFade(m.episodeList);
    return result;
}

// Taken while the menu object still exists; SingleLeave destroys it right afterwards.
void SingleRemember(const CSingleMenuCS& m) {
    SingleMenuMemory.row = m.row;
    SingleMenuMemory.chara = m.chara;
    SingleMenuMemory.colour = g_CharaSelSides[m.side].color;
    SingleMenuMemory.side = m.side;
    SingleMenuMemory.cursorBlock[0] = m.cursor;
    SingleMenuMemory.pad = PlayerPad_Get(m.side);
    SingleMenuMemory.colourChara = m.colourChara;
    SingleMenuMemory.episodeRow = m.episodeList.cursorRow;
    SingleMenuMemory.episodeTop = m.episodeList.topRow;
}

void SingleStepOuter(CSingleMenuCS& m, int32_t* result) {
    switch (m.outer) {
    case kSingleStart:
        m.outer = kSingleLoading;
        SceneResourceThread_Start(&m.loader);
        return;
    case kSingleLoading: SingleOnLoaded(m); return;
    case kSingleFadeIn:
        // No screen takes input until the fade-in has ended.
        if (g_SceneFade.active) return;
        m.outer = kSingleRunning;
        // Pending unlock notices hold the autosave back. Otherwise, if the save call reports that
        // it has begun, the menu waits in the saving state before it runs.
        if (!SingleAnyUnlockNotice() && SaveData_AutoSaveIfChanged()) {
            m.outer = kSingleSaving;
            // SingleMenu_Update allowed leaving at the start of this frame, so it is withdrawn in
            // the very frame the save begins.
            SceneLeaveAllowed = 0;
        }
        return;
    case kSingleRunning: *result = SingleStepRunning(m); return;
    case kSingleLeaving:
        if (g_SceneFade.active) return;
        SingleRemember(m);
        *result = -1;
        return;
    case kSingleSaving:
        SceneLeaveAllowed = 0;
        SaveDataFlow_Step();
        if (!SaveDataFlow_IsBusy()) m.outer = kSingleRunning;
        return;
    default: return;
    }
}

// Each fighter's missions as the records panel counts them: how many it has
// and how many are cleared (the mission summary of its record block).
void FillMissionRecords(SingleResultRecord& record) {
    // Bounded by both tables, as the result record and the tutorial data each have their own
    // number of characters.
    for (int32_t chara = 0; chara < kSingleResultCharas && chara < kMissionTotalCharas; ++chara) {
        SingleCharaRecord& r = record.profile.charas[chara];
        r.lessonCount = g_TutorialManager.GetMissionLessonCount(chara, -1);
        // Capped at the number of missions, so a stored total of 12 with 10 missions shows as 10.
        r.lessonsCleared = std::min(TutorialRecord_GetTotal(g_TutorialManager.recordBuffer, chara, 0), r.lessonCount);
    }
}

void SingleEnterScene() {
    g_singleMenu = std::make_unique<CSingleMenuCS>();
    CSingleMenuCS& m = *g_singleMenu;
    Kdx6Draw_CacheClear();
    // Anything other than 1 counts as side 0, which keeps the value usable as an index.
    m.side = g_BtlModeInfo.side == 1 ? 1 : 0;
    SingleResult_BeginPlay(m.side);
    FillMissionRecords(g_SingleResults[m.side]);
    m.voices.Reset();
    m.voices.Start();
    // The entry value is tested as flags, so one value can ask for more than one thing.
    const int32_t entered = g_SceneEntered;
    if (entered & (kSingleEnterModeList | kSingleEnterEpisodes)) {
        // Back from play: the remembered side with its pad, the remembered
        // character at the remembered row.
        m.side = SingleMenuMemory.side != 0 ? 1 : 0;
        g_PlayerPadTable.pad[m.side] = SingleMenuMemory.pad;
        g_PlayerPadTable.exempt[m.side] = 0;
        m.sub = kSingleModeList;
        m.chara = SingleMenuMemory.chara;
        // A remembered row outside the list falls back to the first one.
        m.row = SingleMenuMemory.row >= 0 && SingleMenuMemory.row < kSingleModeRows ? SingleMenuMemory.row : 0;
        m.colourChara = SingleMenuMemory.colourChara;
        g_CharaSelSides[m.side].color = SingleMenuMemory.colour;
    }
    // The episode flag overrides the mode list set above. Without it the remembered episode
    // position is cleared, so the list opens at its top next time.
    if (entered & kSingleEnterEpisodes) m.sub = kSingleEpisodes;
    else SingleMenuMemory.episodeRow = SingleMenuMemory.episodeTop = 0;
    // Nothing remembered to return to (the menu opened after a game clear
    // that nobody played up to, such as the unlock notice's): the fighter
    // is chosen on the grid first.
    if (m.sub != kSingleGrid && !BtlCharaTbl_IsSelectable(m.chara)) {
        m.sub = kSingleGrid;
        m.chara = -1;
    }
    // The grid returns to the remembered cell. For the other screens the cursor is put on the
    // character itself, so that cell and character agree.
    m.cursor = SingleMenuMemory.cursorBlock[0];
    if (m.sub != kSingleGrid && m.chara >= 0) m.cursor = m.chara;
    // Cleared last: SingleMenu_SceneStep builds a new menu whenever this is not zero, so leaving
    // it set would restart the menu every frame.
    g_SceneEntered = kEnteredNone;
}

// Where the menu goes once it has faded out.
void SingleLeave(int32_t exitKind, int32_t chara, int32_t row) {
    switch (exitKind) {
    case kSingleGrid:
        SingleMenu_Release();
        Scene_Change(kSceneMainMenu);
        return;
    case kSingleModeList:
        // Only the rows before the lessons row start play from here, and SingleMenu_StartPlay
        // requests the scene change itself; any other row just closes the menu and stops the
        // music.
        if (row >= 0 && row < kSingleRowLessons) SingleMenu_StartPlay(chara, row);
        SingleMenu_Release();
        Bgm_Stop();
        return;
    // The music is not stopped on this way out, unlike the branches that start play.
    case kSingleEpisodes:
        SingleMenu_Release();
        Scene_Change(kSceneMemoryEpisode, kEnteredJust);
        return;
    case kSingleLessonLoader:
        // Marks the play as skill training, while the entry itself is started with the versus
        // kind.
        g_BtlModeInfo.playKind = kPlayKindSkillTraining;
        Bgm_Stop();
        SingleMenu_StartPlay(chara, kLiteKindVersus);
        SingleMenu_Release();
        return;
    default: SingleMenu_Release(); return;
    }
}

void SingleDrawGuide(const CSingleMenuCS& m) {
    const char* words[5];
    // The five button words are texts 17 to 21. A missing one becomes an empty string, because a
    // null must not reach the %s below.
    for (int32_t i = 0; i < 5; ++i) {
        const char* text = SingleModeText_Get(17 + i);
        words[i] = text ? text : "";
    }
    char guide[512];
    // The button tags go in as arguments and not in the format string, since their percent signs
    // would be taken for conversions. Longer texts are cut off at the buffer's size.
    if (m.sub == kSingleGrid)
        std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s %s%s %s%s", "%DPAD_ON%", words[0], "%OK%", words[1],
                      "%CANCEL%", words[2], "%TRIANGLE%", words[3], "%START%", words[4]);
    else if (m.sub == kSingleModeList || m.sub == kSingleEpisodes)
        std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s", "%DPAD_V%", words[0], "%OK%", words[1], "%CANCEL%",
                      words[2]);
    else if (m.sub == kSingleColour)
        std::snprintf(guide, sizeof guide, "%s%s %s%s %s%s", "%DPAD_ON%", words[0], "%OK%", words[1], "%CANCEL%",
                      words[2]);
    else
        return;
    SysWin_DrawCaptionBar(kSingleGuideY, guide, 0xFFFFFFFFu, kSingleGuideLayer);
}

void SingleDrawPanel(const CSingleMenuCS& m) {
    if (m.panelAlpha <= 0) return;
    // The alpha becomes the top byte of the colour, so it must not exceed 255; 128 gives
    // 0x80000000, to which the ink is added.
    const uint32_t alpha = uint32_t(m.panelAlpha) << 24;
    const int32_t slide = m.panelSlide * kSinglePanelSlideStep;
    const int32_t scale = SingleScaleFor(kSinglePanelScale);
    for (int32_t line = 0; line < kSingleRecordLines; ++line) {
        SingleDrawText(kSinglePanelLabelX + slide, kSinglePanelLabelY + kSinglePanelStep * line, m.panel.labels[line],
                       alpha | 0xE8FFu, kSinglePanelLayer, scale);
        SingleDrawText(kSinglePanelValueX + slide, kSinglePanelValueY + kSinglePanelStep * line,
                       m.panel.values[line].c_str(), alpha | 0xFFFFFFu, kSinglePanelLayer, scale);
    }
}
}  // namespace

// The loader keeps a plain pointer to this object, so the menu must stay where it was created; the
// unique_ptr holding it sees to that.
CSingleMenuCS::CSingleMenuCS() : voices(CharaVoiceBank_CreateSound()) { loader.owner = this; }

CSingleMenuCS::~CSingleMenuCS() {
    // The threads first: nothing they use may go before they have ended.
    previewThread.Stop();
    voices.Stop();
    SceneResourceThread_Join(&loader);
    Kdx6Draw_CacheClear();
    settings.reset();
    // Allowed here because the preview thread was stopped above; Release frees the sets that
    // thread writes to.
    colour.Release(shared);
    // The mode texts were filled from cells this object owns, so they are emptied before the cells
    // go.
    SingleModeText_Fill(nullptr);
}

// Runs on the loader thread and reads files into the load record. A file that fails does not stop
// the ones after it; SingleFinishLoad sorts out the tables once the thread has ended.
void SingleMenuLoader::Body() {
    if (void (*hold)() = g_loaderHold.load(std::memory_order_acquire)) hold();
    SingleLoadTable(load.modeText, load.modeCells, kSingleModeTextPath);
    SingleLoadTable(load.rowText, load.rowCells, kSingleRowTextPath);
    SingleLoadTable(load.noticeText, load.noticeCells, kSingleNoticePath);
    if (load.episodeText.Load(kSingleEpisodePath)) load.episodeCells.Parse(load.episodeText.Data(), load.episodeText.Size());
    load.gridPattern.Load(kSingleGridPattern);
    load.menuPattern.Load(kSingleMenuPattern);
    IconLayout_Load(&load.layout, kSingleLayoutPath);
    // Needs the layout loaded just above: its size limits the portraits, so an empty layout loads
    // none. Character 7 reads cs_chr007.pat.
    for (int32_t chara = 0; chara < kSinglePortraitSlots && chara < int32_t(load.layout.size()); ++chara) {
        char path[64];
        std::snprintf(path, sizeof path, "./grpdat/CSel/chara/cs_chr%03d.pat", chara);
        load.portraitPatterns[chara].Load(path);
    }
}

int32_t SingleMenu_Update() {
    CSingleMenuCS* m = g_singleMenu.get();
    if (!m) return 0;
    // Allowed afresh every frame; the states that must not be interrupted withdraw it again during
    // the same frame.
    SceneLeaveAllowed = 1;
    int32_t result = 0;
    SingleStepOuter(*m, &result);
    // Reached when the fade-out has ended. Nothing more is stepped, because SingleMenu_SceneStep
    // is about to close the menu.
    if (result == -1) return -1;
    // Relies on the order of the outer states: start and loading come before the fade-in. Until
    // then the visuals have not been built.
    if (m->outer >= kSingleFadeIn) {
        SingleMenu_StepPhase(*m);
        SingleMenu_StepVisuals(*m);
        if (SingleMenu_EntryChara(*m, m->cursor) >= 0) m->voices.Step();
    }
    // Tested after the step, so the frame in which loading ends already allows leaving.
    if (m->outer <= kSingleLoading) SceneLeaveAllowed = 0;
    SceneFade_Update();
    return 0;
}

void SingleMenu_Draw() {
    CSingleMenuCS* m = g_singleMenu.get();
    if (!m) return;
    // While loading, the black screen and the loading sign are all that is drawn. While leaving,
    // the sign is drawn together with the menu.
    if (m->outer <= kSingleLoading || m->outer == kSingleLeaving) {
        if (m->outer <= kSingleLoading)
            DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF000000u, 1, 0);
        g_NowLoading.Update();
        g_NowLoading.Draw();
        if (m->outer <= kSingleLoading) return;
    }
    SingleMenu_DrawVisuals(*m);
    // Row 0's description only while the character's route is open.
    if (m->sub == kSingleModeList && m->phase == kSinglePhaseIdle && (m->row != 0 || BtlCharaTbl_IsListable(m->chara)))
        SingleDrawText(kSingleDescX, kSingleDescY, SingleModeText_Get(m->row + 1), 0xFFFFFFFFu, kSingleTextLayer, 100);
    if (m->settings) m->settings->Draw();
    if (m->sub == kSingleColour) m->colour.Draw(m->side, m->shared, SingleModeText_Get(kSingleHintText));
    // The option page stays visible behind the episode list, which can be opened from it.
    if (m->sub == kSingleOptionPage || m->sub == kSingleEpisodes) OptionsScene_Draw();
    SingleMenu_DrawEpisodeList(*m);
    if (m->sub == kSingleLessonLoader) Missions_DrawLoad();
    SingleDrawPanel(*m);
    SingleDrawGuide(*m);
    if (m->outer == kSingleSaving) SaveDataFlow_Draw();
    if (m->noticeOpen) m->dialog.Draw();
    SceneFade_Draw();
}

int32_t SingleMenu_SceneStep() {
    if (g_SceneEntered) SingleEnterScene();
    const int32_t result = SingleMenu_Update();
    // Fetched again after the update instead of before it, and tested in case no menu exists.
    CSingleMenuCS* m = g_singleMenu.get();
    if (!m) return 1;
    // A return to the title waits while a save is running, so the save flow is not cut off. After
    // the release the pointer is dead, hence the immediate return.
    if (m->outer != kSingleSaving && Scene_MustReturnToTitle()) {
        SingleMenu_Release();
        Scene_ReturnToTitle();
        return 1;
    }
    // The menu is not drawn in the frame it leaves, since SingleLeave has destroyed it by then.
    if (result == -1) SingleLeave(m->sub, m->chara, m->row);
    else SingleMenu_Draw();
    return 1;
}

void SingleMenu_StartPlay(int32_t chara, int32_t kind) {
    // Works without an open menu too, using the side remembered from the last one.
    const int32_t side = g_singleMenu ? g_singleMenu->side : SingleMenuMemory.side;
    const int32_t pad = PlayerPad_Get(side);
    CCharaSelectLite& lite = g_CharaSelectLite;
    lite.Reset();
    // A side without a pad plays as side 0 with pad 0.
    const int32_t playSide = pad == kNoPad ? 0 : side;
    lite.side = playSide;
    // The entry is written for the playing side, but colour and variation come from the side that
    // chose. If side 1 has no pad, entry 0 gets side 1's colour and pad 0.
    CharaSelectLiteEntry& entry = lite.entries[playSide];
    entry.chara = chara;
    entry.color = g_CharaSelSides[side].color;
    entry.zero = 0;
    entry.variation = g_CharaSelSides[side].variation;
    lite.pads[playSide] = pad == kNoPad ? 0 : pad;
    lite.playKind = kind;
    Scene_Change(kSceneArcadeLoading);
}

// Gives up a mission load still in progress before the menu goes. Calling it with no menu open
// does no harm to the pointer, which is simply null already.
void SingleMenu_Release() {
    Missions_AbandonLoad();
    g_singleMenu.reset();
}

// Takes effect when a loader next starts its body; null removes the hold.
void SingleMenu_SetLoaderHold(void (*hold)()) { g_loaderHold.store(hold, std::memory_order_release); }

CSingleMenuCS* SingleMenu_Get() { return g_singleMenu.get(); }
// This getter and the two after it answer -1 while the menu is closed.
int32_t SingleMenu_GetChara() { return g_singleMenu ? g_singleMenu->chara : -1; }
int32_t SingleMenu_GetRow() { return g_singleMenu ? g_singleMenu->row : -1; }
int32_t SingleMenu_GetSub() { return g_singleMenu ? g_singleMenu->sub : -1; }

// Tells whether choosing a row goes somewhere. Back and lessons do in any case; the rows before
// the lessons need the arcade step to be registered in the boot services, and any other number
// gives false.
bool SingleMenu_RowLeads(int32_t row) {
    if (row == kSingleRowBack) return true;
    if (row == kSingleRowLessons) return true;
    return row >= 0 && row < kSingleRowLessons && g_BootServices.flow.arcadeMenuStep != nullptr;
}

void SingleMenu_OpenPage(int32_t row) {
    OptionsScene_OpenPage(row == 0 ? kSingleArcadePage : kSingleModePage, kSingleOptionLayer);
}

void SingleMenu_ShowNotice(CSingleMenuCS& m) { SingleOpenNotice(m); }

void SingleMenu_Register() {
    SceneProc_Register(kSceneSingleMenu, SingleMenu_SceneStep);
    MainMenuTargets_Provide(kMainMenuActionSingle);
    SingleMenu_RegisterEpisodes();
    // The services are copied, changed in one entry and set again, so what others registered
    // before is kept.
    BootServices boot = g_BootServices;
    boot.menu.releaseSingleMenu = SingleMenu_Release;
    Boot_SetServices(boot);
}
