// The settings test screen (scene 21): a plain text screen in the manner of
// an arcade test menu. It shows the clock read two ways, the play-time
// totals and the secret-character mask, and twenty rows of game, extra and
// sound settings edited in place in their save records: up and down move
// the cursor, left and right change the value, decide on "Default" resets
// and saves, decide on "Exit" saves and leaves, cancel leaves unsaved.
#pragma once
#include <cstdint>
#include <string>

// The item types of the rows, as the table numbers them.
enum SettingsTestType : int32_t {
    kTestDifficulty = 0,
    kTestDamageLevel = 1,
    kTestTimeSpeed = 2,
    kTestWinCount = 3,
    kTestWinCountVs = 4,
    kTestCharaSelectTime = 6,
    kTestMasterVolume = 7,
    kTestBgmVolume = 8,
    kTestSeVolume = 9,
    kTestVoiceVolume = 10,
    kTestVsModeType = 12,
    kTestDemoSound = 13,
    kTestGameSpeed = 14,
    kTestBgm = 16,
    kTestScreenFilter = 17,
    kTestAspectRatio = 18,
    kTestAcStartTime = 19,
    kTestAcTimeBonus = 20,
    kTestDefault = 21,
    kTestExit = 22,
};

constexpr int32_t kSettingsTestRows = 20;
constexpr int32_t kSettingsTestLeave = -1;

extern int32_t settingsTestCursor;
extern int32_t BgmTestNumber;

// One frame: drawn, stepped; 0 to stay, -1 to leave.
int32_t SceneProc_SettingsTest();
void SettingsTest_DrawInfo();
void SettingsTest_DrawVolumeBar(int32_t x, int32_t y, int32_t value);

// The stored value of a row's type and the text it shows (empty for the
// volume bars and the two action rows). Values outside their table show
// clamped to it; a stored "AcTraining" 0 becomes 4 first.
int32_t SettingsTest_Value(int32_t type);
std::string SettingsTest_ValueText(int32_t type);

// Scene 21 with the switcher: the cursor to 0 on entry, the title when the
// screen leaves.
void SettingsTest_Register();
