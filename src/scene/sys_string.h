// The system word table: numbered texts of the current language (button
// names, menu returns, guides), read once at start-up from an ini file:
//
//   [SysString]
//   Num = 159          // entries 0 to Num - 1
//   2 = Accept
//
// An entry without a line reads as the empty text, as does any number when
// the file is missing.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* kSysStringPath = "./System/str_jp/sysstring.ini";
constexpr int32_t kSysStringMaxCount = 4096;

// Entry numbers the game names.
enum SysStringId : int32_t {
    kSysStrAccept = 2,
    kSysStrCancel = 3,
    kSysStrYes = 4,
    kSysStrSelect = 9,
    kSysStrChange = 10,
    kSysStrRetCharaSel = 12,
    kSysStrRetSinglePlayMenu = 13,
    kSysStrRetRestart = 14,
    kSysStrRetMainMenu = 15,
    kSysStrRetRepMenu = 16,
    kSysStrRetNetMenu = 17,
    kSysStrRetCasualMatchMenu = 18,
    kSysStrRetRankMatchMenu = 19,
    kSysStrRetNetRoom = 20,
    kSysStrRetChangeChara = 21,
    kSysStrRetBattle = 22,
    // The second answer of the yes/no dialog ("No").
    kSysStrEraseMenu = 23,
    kSysStrRetMenu = 24,
    // What SELECT does in the training menu's key guide: hides the menu.
    kSysStrHideMenu = 25,
    // The word between two buttons that do the same in a key guide ("or").
    kSysStrOr = 26,
    kSysStrOk = 35,
    kSysStrDelDummySlot = 49,
    kSysStrControlPadWait = 52,
    kSysStrDefaultItem = 53,
    kSysStrDefaultAllItem = 54,
    kSysStrDefaultDamageDisp = 55,
    kSysStrDummyRec = 84,
    kSysStrDummyPlay = 86,
    kSysStrDummyWait = 87,
    kSysStrDummyControl = 88,
    kSysStrTmSetDefault = 93,
    kSysStrTmSelDialogOpen = 94,
    kSysStrTmChangeDelayFrame = 95,
    kSysStrTmSelChange = 96,
    kSysStrTmStartDummy = 97,
    kSysStrTmClearDummy = 98,
    kSysStrEnLifeBonus = 152,
    kSysStrEnTotal = 158,
    // A side's name where no player's name stands ("PLAYER %d").
    kSysStrPlayerNumber = 200,
    // Over the hold-to-pause gauge: who is pausing ("PLAYER %d PAUSE").
    kSysStrPlayerPause = 201,
    // The winner demo's menu, its result and its round count.
    kSysStrRematch = 202,
    kSysStrCharaSelect = 203,
    kSysStrMainMenu = 204,
    kSysStrSaveReplay = 205,
    kSysStrReplaySaved = 206,
    kSysStrReplayNotSaved = 207,
    kSysStrDraw = 208,
    kSysStrSideWins = 209,  // "%dP WINS"
    kSysStrRounds = 210,
    // The arcade's next-fight page, its winner demo and its continue.
    kSysStrStage = 189,
    kSysStrNextOpponent = 211,
    kSysStrBoss = 212,
    kSysStrScore = 213,
    kSysStrContinues = 214,
    kSysStrCourseClear = 215,
    kSysStrYouWin = 216,
    kSysStrContinueAsk = 217,
    kSysStrContinueChosen = 218,
    kSysStrContinueKeys = 219,
    kSysStrArcade = 220,
    // The black screens that end a single-play run.
    kSysStrGameOver = 221,
    kSysStrGameClear = 222,
};

// Reads the table (replacing any earlier one). 1 when the file was read; a
// missing file leaves an empty table and answers 0. Num is capped at
// kSysStringMaxCount.
int32_t SysString_Load(const char* path = kSysStringPath);
// Entry n; "" when the table is missing, the entry has no line or n is out
// of range. The text stays valid until the next load.
const char* SysString_Get(int32_t n);
int32_t SysString_Count();

// A system word with its first integer conversion ("%d", "%i", with flags
// and width) replaced by the number and "%%" read as "%". The word is data:
// it is never used as a format, so any other '%' stays as it stands.
std::string SysWord_FormatNumber(const char* word, int32_t number);
