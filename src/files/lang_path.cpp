/*
 * Points the file layer's search slots at the folders for the current language and region, and
 * holds the system messages and a local clock record. LangPath_StartUp runs the order that
 * matters: static prefix, language list, store language, then region list. The folder texts stay
 * in arrays here, so a later language change only sets slot 1 again and reads no list.
 */
#include "files/lang_path.h"

#include <cstring>
#include <ctime>
#include <string>

#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "platform/store/store_user.h"

CSysTimeAccess g_SysTime;

namespace {
constexpr const char* kStaticPrefix = "___St/";
constexpr const char* kLanguageList = "System/LanguageFirstPathList.csv";
constexpr const char* kRegionList = "System/RegionPathList.csv";
constexpr const char* kSysMessageFile = "System/str_jp/SystemMessage.csv";

char g_languageFolders[kLanguageCount][kLangFolderLength];
char g_regionFolder[kLangFolderLength];

FileText g_sysMessageText;
CsvCellTable g_sysMessageTable;
// Pointers handed out by g_sysMessageTable, which is why the table and its text are globals too;
// SysMessage_Clear drops all three together.
const char* g_sysMessages[kSysMessageCount];

// Starting from an empty string lets strncat cut and terminate in one step: at most 31 characters
// are kept, and a null text leaves the slot empty.
void CopyFolder(char (&slot)[kLangFolderLength], const char* text) {
    slot[0] = '\0';
    if (text) std::strncat(slot, text, kLangFolderLength - 1);
}

// The lists are short; they are read whole (the file layer terminates the
// text), so a longer one than expected cannot overrun anything.
bool ReadList(const char* path, FileText& text, CsvCellTable& table) {
    if (!text.Load(path)) return false;
    table.Parse(text.Data(), text.Size());
    return true;
}
}  // namespace

int32_t StoreLanguage_ToLanguageType() {
    // The position in this array is the language number, so the order must match the numbering in
    // the header; "koreana" at index 4 gives 4. Names compare exactly.
    static const char* const kNames[kLanguageCount] = {"japanese", "english", "tchinese", "schinese", "koreana",
                                                       "french",   "italian", "german",   "spanish"};
    const std::string name = StoreUser_Language();
    for (int32_t language = 0; language < kLanguageCount; ++language)
        if (name == kNames[language]) return language;
    return 1;
}

void LangPath_Clear() {
    for (auto& folder : g_languageFolders) folder[0] = '\0';
    g_regionFolder[0] = '\0';
}

bool LangPath_LoadLanguageList(int32_t& nextSlot) {
    if (nextSlot >= kLanguageCount) return false;
    // Set before the list is read, so that the list itself can be found under the prefix.
    DxFile_SetSearchPath(nextSlot, kStaticPrefix);
    FileText text;
    CsvCellTable table;
    if (!ReadList(kLanguageList, text, table)) return false;
    // The folders are copied out because the text and table are locals that end with this call.
    for (int32_t row = 0; row < kLanguageCount; ++row) CopyFolder(g_languageFolders[row], table.GetCell(1, row));
    LangPath_SelectStoreLanguage();
    // Passes over the language slot as well: from 0, the next free slot is 2.
    nextSlot += 2;
    return true;
}

bool LangPath_LoadRegionList(int32_t& nextSlot) {
    g_regionFolder[0] = '\0';
    FileText text;
    CsvCellTable table;
    if (!ReadList(kRegionList, text, table)) return false;
    // A list without this cell still counts as loaded, but sets no search path and leaves nextSlot
    // as it was.
    if (const char* cell = table.GetCell(1, 0)) {
        CopyFolder(g_regionFolder, cell);
        DxFile_SetSearchPath(nextSlot, g_regionFolder);
        ++nextSlot;
    }
    return true;
}

void LangPath_StartUp() {
    LangPath_Clear();
    int32_t nextSlot = 0;
    LangPath_LoadLanguageList(nextSlot);
    // The region folder always goes to slot 2, whether the language list was
    // there or not.
    nextSlot = 2;
    LangPath_LoadRegionList(nextSlot);
}

int32_t LangPath_RowOfLanguage(int32_t language) {
    return language >= 0 && language < kLanguageCount ? language : -1;
}

void LangPath_SelectLanguage(int32_t language) {
    const int32_t row = LangPath_RowOfLanguage(language);
    // A number outside 0-8 leaves the slot with the folder it already had.
    if (row != -1) DxFile_SetSearchPath(kLangPathLanguageSlot, g_languageFolders[row]);
}

void LangPath_SelectStoreLanguage() { LangPath_SelectLanguage(StoreLanguage_ToLanguageType()); }

const char* LangPath_GetFolder(int32_t row) {
    return LangPath_RowOfLanguage(row) == -1 ? "" : g_languageFolders[row];
}

const char* LangPath_GetRegionFolder() { return g_regionFolder; }

bool SysMessage_Load() {
    SysMessage_Clear();
    if (!ReadList(kSysMessageFile, g_sysMessageText, g_sysMessageTable)) return false;
    for (int32_t i = 0; i < kSysMessageCount; ++i) g_sysMessages[i] = g_sysMessageTable.GetCell(1, i);
    return true;
}

void SysMessage_Clear() {
    for (auto& message : g_sysMessages) message = nullptr;
    g_sysMessageTable.Release();
    g_sysMessageText.Free();
}

// Null before a load and for an index outside 0-4. Fetch a message again after SysMessage_Load or
// SysMessage_Clear, since both release the table it came from.
const char* SysMessage_Get(int32_t index) {
    return index >= 0 && index < kSysMessageCount ? g_sysMessages[index] : nullptr;
}

int CSysTimeAccess_Win::Update() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    return 1;
}
