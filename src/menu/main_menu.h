// Scene 5, the main menu: a vertical list of up to 14 top items, two of which
// open a sub-menu beside the list, read from
// "System/str_jp/MainMenuCSText.csv" (the help line from
// "MainMenuCSHelpText.csv"). A loader thread reads the files, decodes the
// pictures, loads each item's voice and opens BGM 40 behind the now-loading
// screen; the game thread then makes the textures and patterns, fades the
// menu in with the navigator (the system voice's character) beside the list
// and starts the music. Changed settings or progress are saved first when
// auto-save is on. Decide on an item speaks its name and fades out into its
// mode or scene (the single-player challenges, the practice modes and the
// versus modes ask for the controller first); an item whose target is not
// there yet (menu/main_menu_targets.h) opens a one-button notice instead.
//
// The scene procedure (boot/single_play_scenes.cpp) reaches it through the
// boot's menu services, which MainMenu_InstallServices fills, and sounds
// the idle cue.
#pragma once
#include <cstdint>

#include "files/csv_cell_table.h"

constexpr int32_t kMainMenuRows = 24;
constexpr int32_t kMainMenuTopItems = 14;
constexpr int32_t kMainMenuSubItems = 7;
constexpr int32_t kMainMenuSubBase = 100;
constexpr int32_t kMainMenuFadeFrames = 12;
constexpr int32_t kMainMenuQuickFadeFrames = 4;
constexpr int32_t kMainMenuBgm = 40;
// "normal_se" cues.
constexpr int32_t kMainMenuMoveSe = 150;
constexpr int32_t kMainMenuDecideSe = 156;
constexpr int32_t kMainMenuCancelSe = 143;

enum MainMenuStateId : int32_t {
    kMainMenuStartLoad = 0,
    kMainMenuWaitLoad = 1,
    kMainMenuFadeIn = 2,
    kMainMenuInput = 3,
    kMainMenuPadSelect = 4,  // the controller select after a versus rule page
    kMainMenuLeave = 5,
    kMainMenuSaving = 6,  // the auto-save of changed settings and progress
    kMainMenuPointsNotice = 7,  // the points gained since the last notice
    kMainMenuOptionPage = 13,  // the rule page of the chosen versus mode
    kMainMenuNotice = 20,
};

enum MainMenuMove : int32_t {
    kMainMenuMoveUp = 0,
    kMainMenuMoveDown = 1,
    kMainMenuMoveNone = 3,
};

// The table as read: per row its label and position code, the top items
// with their entry and picture row, and each group's sub-items.
struct MainMenuTable {
    const char* labels[kMainMenuRows] = {};
    int32_t positions[kMainMenuRows];
    int32_t pictureRows[kMainMenuRows];
    int32_t voices[kMainMenuRows];
    int32_t entryCount = 0;
    int32_t topCount = 0;
    int32_t topEntry[kMainMenuTopItems];
    int32_t subCount[kMainMenuTopItems] = {};
    int32_t subEntry[kMainMenuTopItems][kMainMenuSubItems];
    int32_t subTotal = 0;

    MainMenuTable();
};

// Reads the rows below the header. Rows past the limits (24 rows, 14 top
// items, 7 sub-items a group) and sub rows before any top row are skipped.
// A row without its position or picture cell ends the reading and leaves
// the entry count 0. The last row read is a closing row: the entry and
// top-level counts are each one less than the rows read.
void MainMenu_ParseTable(const CsvCellTable& cells, MainMenuTable* table);
// The first entry whose position code is pos, or -1.
int32_t MainMenu_FindAction(const MainMenuTable& table, int32_t pos);

// The cursor: the top index at the top level, group x 100 + sub index inside
// a sub-menu. Kept across visits; entering with a sub position puts it on
// the group's top item.
extern int32_t MainMenuCursorPos;

// The services of scene 5: start, update (-1 once handed over), draw, exit.
void MainMenu_Start();
int32_t MainMenu_Update();
void MainMenu_Draw();
void MainMenu_Release();
// Training's start on `side`: both credit entries cleared and the credit
// display hidden, character select next (in its repeat mode, which passes
// on with the fighters it holds, when asked).
void MainMenu_StartTrainingSelect(int32_t side, bool repeat);
int32_t MainMenu_State();
// Inside a sub-menu (level 1) or at the top level (0).
int32_t MainMenu_Level();
// The notice's dialog is open.
bool MainMenu_NoticeOpen();
// The table the menu loaded (null before it loaded).
const MainMenuTable* MainMenu_LoadedTable();
// The entry whose voice spoke last while it still speaks, else -1.
int32_t MainMenu_SpeakingEntry();

// Fills the boot's scene-5 services and the targets this build provides.
void MainMenu_InstallServices();
// Start values (tests).
void MainMenu_Reset();
