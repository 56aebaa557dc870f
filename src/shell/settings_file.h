// The display and language settings that must be known before the device and
// the texts exist: "zevor.ini" in the folder "Save", read once at start-up and
// written at shutdown (and by the options pages).
#pragma once
#include <cstdint>
#include <string>

struct DisplaySettings {
    int32_t Language = 1;
    int32_t UseVSync = 1;
    int32_t PosX = -1;
    int32_t PosY = -1;
    int32_t ResolutionType = 0;
    int32_t FullScreen = 0;
    int32_t Antialias = 0;
    int32_t Brightness = 4;
    int32_t AspectRatio = 0;
    int32_t CharacterQualityUp = 1;
};

extern DisplaySettings g_DisplaySettings;

// Reads "Save/zevor.ini" into g_DisplaySettings (start values stay when the
// file cannot be read, and for every key it lacks; a UTF-8 byte-order mark is
// passed over; every number is held to the values its option page offers,
// and a full-screen value outside 0-2 opens a window) and arms the writer on
// the same path. A file holding bytes that are no text (random or zero
// bytes) is damaged: it is kept as "zevor.ini.bak" and the next write starts
// a fresh file.
void Settings_Read();
// Writes every key, each held to its range (only after Settings_Read armed
// the writer). False, with a line in the log that names the file, when the
// file cannot be written; the previous file then stays whole.
bool Settings_Write();
// Back to start values with the writer disarmed (tests and re-start).
void Settings_Reset();

struct ResolutionSize {
    int32_t width;
    int32_t height;
};
// The window and back-buffer size of a resolution type (above 8 or negative: 1280 x 720).
ResolutionSize Settings_ResolutionSize(int32_t resolutionType);
// Window size for the current resolution and full-screen kind.
ResolutionSize Settings_WindowSize();
int32_t Settings_PosX();
int32_t Settings_PosY();

// The language slot of the search paths takes the folder of the settings'
// Language (a language without a folder row changes nothing); the language
// reload calls it once the old tables are freed.
void LangPath_SelectSettingLanguage();

// "Save", or "Save\{<user id>}" when perUser is set.
std::string SaveFolder_GetPath(bool perUser);
// Creates the per-user save folder with its parents; true when it had to create it.
bool SaveFolder_Ensure();
std::string SaveFolder_FilePath(bool perUser, const std::string& fileName);
