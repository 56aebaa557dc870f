// Language and region folders: every game path is tried under slot 0
// ("___St/"), then slot 1 (the current language's folder), then slot 2 (the
// region folder), and last by itself. The folders come from
// "System/LanguageFirstPathList.csv" (row n, column 1 = language n) and
// "System/RegionPathList.csv" (row 0, column 1). Also the system messages and
// the local clock record screens stamp dates with. (The image-font list that
// feeds the tile table lives with the tile sets in gfx/tex_tile_set.h.)
#pragma once
#include <cstdint>

// Languages: 0 Japanese, 1 English, 2 Traditional Chinese, 3 Simplified
// Chinese, 4 Korean, 5 French, 6 Italian, 7 German, 8 Spanish.
constexpr int32_t kLanguageCount = 9;
constexpr int32_t kLangFolderLength = 32;
constexpr int32_t kLangPathLanguageSlot = 1;

// The store client's language as a language number; English for a name the
// game does not know.
int32_t StoreLanguage_ToLanguageType();

// Start-up: slot next := "___St/", reads the folder list and selects the store
// language; next += 2. False when next >= 9 or the list is missing.
bool LangPath_LoadLanguageList(int32_t& nextSlot);
// The region folder into slot next (next += 1) when the list names one;
// false only when the list is missing.
bool LangPath_LoadRegionList(int32_t& nextSlot);
// Both lists in the start-up order.
void LangPath_StartUp();

void LangPath_SelectLanguage(int32_t language);
void LangPath_SelectStoreLanguage();
// The language itself for 0-8, else -1.
int32_t LangPath_RowOfLanguage(int32_t language);
// A row's folder text ("" for an empty row or a row outside 0-8).
const char* LangPath_GetFolder(int32_t row);
const char* LangPath_GetRegionFolder();
// Empties the nine folders and the region folder.
void LangPath_Clear();

// The five messages of "System/str_jp/SystemMessage.csv" (column 1 of rows
// 0-4); null when missing.
constexpr int32_t kSysMessageCount = 5;
bool SysMessage_Load();
void SysMessage_Clear();
const char* SysMessage_Get(int32_t index);

class CSysTimeAccess_Base {
public:
    virtual ~CSysTimeAccess_Base() = default;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
class CSysTimeAccess_Win : public CSysTimeAccess_Base {
public:
    // The local date and time of the system clock; 1.
    virtual int Update();
};
class CSysTimeAccess : public CSysTimeAccess_Win {};
extern CSysTimeAccess g_SysTime;
