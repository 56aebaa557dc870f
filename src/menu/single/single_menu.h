// Scene 47, the single-player menu: one player picks a fighter on an icon
// grid (and its colour, or the pad and keyboard settings), then one of six
// mode rows for it; the choice goes to the light select (scene 42), which
// loads the battle data and hands over to the arcade menu. The menu comes
// back to the same side, fighter and row the next time it is entered.
//
// Outer states: 0 start, 1 loading (the loader thread builds the texts and
// reads the pictures behind the now-loading screen), 2 first fade-in, 3
// running, 4 leaving (fade-out, then the choices are remembered), 6 saving
// (the auto-save after the fade-in).
// Sub-states while running: 0 grid, 1 mode list, 2 pad or keyboard settings,
// 3 colour select, 5 a mode's option page, 6 the memory-episode list over
// the arcade page. When the menu leaves, the sub-state is the exit kind: 0
// back to the main menu, 1 play the mode row, 6 play the chosen episode
// (scene 48, which comes back with 0x101 to the list on the same row).
//
// Threads: the loader (runs once), the voice player's worker and the colour
// preview thread. Every word they share with the game thread is an atomic;
// the destructor stops and joins all three before it frees anything.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "files/csv_cell_table.h"
#include "files/file_text.h"
#include "gfx/icon_layout.h"
#include "menu/episodes/episode_list.h"
#include "menu/single/chara_voice_player.h"
#include "menu/single/single_colour_select.h"
#include "menu/single/single_menu_text.h"
#include "menu/single/single_records_panel.h"
#include "scene/pad_set_screen.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "sprite/pani_anime.h"

enum SingleMenuOuter : int32_t {
    kSingleStart = 0,
    kSingleLoading = 1,
    kSingleFadeIn = 2,
    kSingleRunning = 3,
    kSingleLeaving = 4,
    kSingleSaving = 6,
};

enum SingleMenuSub : int32_t {
    kSingleGrid = 0,
    kSingleModeList = 1,
    kSingleSettings = 2,
    kSingleColour = 3,
    kSingleOptionPage = 5,
    kSingleEpisodes = 6,
    kSingleLessonLoader = 7,
};

enum SingleMenuPhase : int32_t {
    kSinglePhaseOpening = 1,
    kSinglePhaseAppearing = 2,
    kSinglePhaseClosing = 4,
    kSinglePhaseReturning = 5,
    kSinglePhaseIdle = 6,
};

constexpr int32_t kSingleModeRows = 6;
constexpr int32_t kSingleRowBack = 5;
constexpr int32_t kSingleRowLessons = 4;
constexpr int32_t kSingleFadeFrames = 12;
constexpr int32_t kSingleBgm = 40;
// Portrait slots: characters 0-27 have portraits.
constexpr int32_t kSinglePortraitSlots = 28;
// The records panel slides in from the right in five steps of this many
// pixels.
constexpr int32_t kSinglePanelSlideStep = 8;
// Entered-word bits: come back to the mode list.
constexpr int32_t kSingleEnterModeList = 0x10;
constexpr int32_t kSingleEnterEpisodes = 0x100;
// "normal_se" cues.
constexpr int32_t kSingleCueCancel = 143;
constexpr int32_t kSingleCueMove = 150;
constexpr int32_t kSingleCueOpen = 151;
constexpr int32_t kSingleCueDecide = 156;

// What the menu remembers across scenes.
struct SingleMenuMemoryRecord {
    int32_t side = 0;
    int32_t pad = 0;
    int32_t row = 0;
    int32_t chara = -1;
    int32_t colour = 0;
    int32_t cursorBlock[4] = {};  // the grid cursor first
    int32_t episodeRow = 0;
    int32_t episodeTop = 0;
    int32_t colourChara = -1;
};
extern SingleMenuMemoryRecord SingleMenuMemory;

// Files only: the loader thread fills these; the game thread makes the
// patterns and animations once it has joined the thread.
struct SingleMenuLoad {
    FileText modeText;
    FileText rowText;
    FileText episodeText;
    FileText noticeText;
    CsvCellTable modeCells;
    CsvCellTable rowCells;
    CsvCellTable noticeCells;
    CsvCellTable episodeCells;
    FileText gridPattern;
    FileText menuPattern;
    FileText portraitPatterns[kSinglePortraitSlots];
    IconLayoutList layout;
};

class SingleMenuLoader : public CSceneResourceThread {
public:
    ~SingleMenuLoader() override { SceneResourceThread_Join(this); }
    void Body() override;
    SingleMenuLoad load;
};

// The animations and their pattern data (built on the game thread).
struct SingleMenuVisuals {
    CPaniData gridData;
    CPaniData menuData;
    CPaniData portraitData[kSinglePortraitSlots];
    bool portraitLoaded[kSinglePortraitSlots] = {};
    CPaniData_AnimeManager back;
    CPaniData_AnimeManager icons;
    CPaniData_AnimeManager cursors;
    CPaniData_AnimeManager rows;
    CPaniData_AnimeManager portraits;
    int32_t introFrames = 0;
    int32_t introLength = 0;
};

class CSingleMenuCS {
public:
    CSingleMenuCS();
    ~CSingleMenuCS();
    CSingleMenuCS(const CSingleMenuCS&) = delete;
    CSingleMenuCS& operator=(const CSingleMenuCS&) = delete;

    int32_t outer = kSingleStart;
    int32_t sub = kSingleGrid;
    int32_t row = 0;
    int32_t chara = -1;
    int32_t side = 0;
    int32_t phase = kSinglePhaseIdle;
    int32_t phaseFrames = 0;
    // The grid cursor (the layout entry, which is also the character number)
    // and the index the menu last handed to the preview thread.
    int32_t cursor = 0;
    int32_t lastSetIndex = -1;
    int32_t colourChara = -1;
    bool loaded = false;
    bool noticeOpen = false;

    SingleMenuShared shared;
    SingleMenuLoader loader;
    SingleMenuVisuals visuals;
    SingleMenuRowTable rows;
    const char* notice = nullptr;
    CharaVoicePlayer voices;
    SingleColourSelect colour;
    ColourPreviewThread previewThread;
    std::unique_ptr<CPadSetScreen> settings;
    bool keyboardOpen = false;
    // Per side: state, a word, flag bits, two more words. Bit 0x20000000 of
    // the flags: a settings screen was asked for; 0x40000000: it opened.
    int32_t keyRecords[2][5] = {};
    SingleRecordsPanel panel;
    int32_t panelAlpha = 0;
    int32_t panelFade = 0;  // +1 fading in, -1 out
    int32_t panelSlide = 0;
    int32_t gridAlpha = 255;
    int32_t gridFade = 0;
    CSceneMessageDlg dialog;
    // The memory episodes: every record of the file, the list window, the
    // arcade page's request for the list and the choice of one to play.
    std::vector<MemoryEpisodeRecord> episodes;
    EpisodeListWindow episodeList;
    bool episodeRequest = false;
    bool episodePlaying = false;
};

// The scene function of scene 47.
int32_t SingleMenu_SceneStep();
// One frame of the menu: 0, or -1 once it leaves.
int32_t SingleMenu_Update();
void SingleMenu_Draw();
// Hands the choice to the light select and switches to scene 42.
void SingleMenu_StartPlay(int32_t chara, int32_t kind);
// Deletes the menu (also at shutdown).
void SingleMenu_Release();
// The current menu (null outside scene 47).
CSingleMenuCS* SingleMenu_Get();
int32_t SingleMenu_GetChara();
int32_t SingleMenu_GetRow();
int32_t SingleMenu_GetSub();
// Registers scene 47, the main menu's single-player item and the boot's
// release of the menu.
void SingleMenu_Register();
// Tests: called first thing in the loader's body, so a test can hold the
// loader there; null (the default) holds nothing.
void SingleMenu_SetLoaderHold(void (*hold)());
// Whether a mode row leads anywhere in this build (rows 0-3 need the arcade
// menu, row 4 the lesson loader); a row that does not shows a notice.
bool SingleMenu_RowLeads(int32_t row);
// Opens the option page of a mode row (13 for row 0, 14 for rows 1-3).
void SingleMenu_OpenPage(int32_t row);
// The "not available yet" notice, over the menu until it is closed.
void SingleMenu_ShowNotice(CSingleMenuCS& m);

// The grid and mode list (single_menu_grid.cpp).
int32_t SingleMenu_StepGrid(CSingleMenuCS& m);
int32_t SingleMenu_StepModeList(CSingleMenuCS& m);
void SingleMenu_OpenModeList(CSingleMenuCS& m, int32_t chara, int32_t row);
void SingleMenu_CloseModeList(CSingleMenuCS& m);
// Back into the mode list on entry (hidden grid, remembered row).
void SingleMenu_RestoreModeList(CSingleMenuCS& m);
void SingleMenu_StepPhase(CSingleMenuCS& m);
// The grid cursor moved to `index`: the preview thread must see it again.
void SingleMenu_SetCursor(CSingleMenuCS& m, int32_t index);
// The layout entry's character when it names one the table has and the
// portraits cover; -1 otherwise.
int32_t SingleMenu_EntryChara(const CSingleMenuCS& m, int32_t entry);

// The episode list (single_menu_episodes.cpp): built over the arcade page
// when it asks for it, one frame of sub-state 6 (-1 once an episode was
// chosen and the list has closed), drawn over the page; and the way back
// from scene 48 into the list on the remembered row.
void SingleMenu_BuildEpisodeList(CSingleMenuCS& m, int32_t previousSub);
int32_t SingleMenu_StepEpisodeList(CSingleMenuCS& m);
void SingleMenu_DrawEpisodeList(const CSingleMenuCS& m);
void SingleMenu_RestoreEpisodeList(CSingleMenuCS& m);
void SingleMenu_RegisterEpisodes();

// The visuals (single_menu_visuals.cpp).
void SingleMenu_BuildVisuals(CSingleMenuCS& m);
void SingleMenu_StepVisuals(CSingleMenuCS& m);
void SingleMenu_ShowCursor(CSingleMenuCS& m, int32_t entry, bool shown);
void SingleMenu_PlayIcons(CSingleMenuCS& m, const char* label, bool visible);
void SingleMenu_PlayPortrait(CSingleMenuCS& m, const char* label);
// The decide effect over the current mode row.
void SingleMenu_PlayDecideEffect(CSingleMenuCS& m);
void SingleMenu_DrawVisuals(CSingleMenuCS& m);
