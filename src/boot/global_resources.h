// The resources that live for the whole run.
//
// GlobalResources_Load runs once on the main thread right after the device
// started: screen targets, random generators, save data and key rows, the
// sound, the character techniques, fonts, shaders and the shell's draw
// lists; then it enters the wake-up scene (scene 2). In tool mode ("/T") it
// makes only the targets and lists and stays in the start scene.
//
// WakeupData_Load runs on the wake-up scene's loader thread while the boot
// screens show: the game's tables and scripts, announcements, system
// pictures, sounds, talk settings, texts and replace words. What it leaves
// for the game thread (sound lists, the music volume, the replace-word list
// the fonts use) WakeupData_Finish does once the loader was joined.
//
// GlobalResources_Release runs at shutdown after the game thread ended and
// releases all of it in reverse groups. It leaves every pointer it freed
// cleared, so a second run does nothing further.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/draw_list.h"
#include "scene/now_loading.h"

// The battle version peers compare: "grpdat/Network/csv/ver_btl.txt" holds
// major x 100 + minor x 10 + patch.
struct NetBattleVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
};
extern NetBattleVersion g_NetBattleVersion;
// The text of "grpdat/Network/csv/netowrk_boot_read.csv", cell (0, 0).
extern std::string g_NetBootText;

// Set by the release: the wake-up load then skips its tutorial loader.
extern int32_t g_GlobalReleaseFlag;
// 1 from the end of the load to the release, which logs a line each.
extern int32_t g_GlobalResourcesLoaded;

// The shared loading animation and the credit overlay list.
extern CNowLoading g_NowLoading;
extern DxDrawList g_OverlayList;

constexpr const char* kBattleVersionFile = "grpdat/Network/csv/ver_btl.txt";
constexpr const char* kNetBootTextFile = "grpdat/Network/csv/netowrk_boot_read.csv";

// The version of a file's text: 0.0.0 for a number outside 0-9999 or parts
// out of range (major 0-99, minor and patch 0-9).
NetBattleVersion BattleVersion_Parse(const std::string& text);

// Pins the seed of the random generators (the clock's second otherwise),
// so that two runs draw the same numbers. Before GlobalResources_Load.
void GlobalResources_PinSeed(int32_t seed);
int32_t GlobalResources_Load();
int32_t WakeupData_Load();
void WakeupData_Finish();
void GlobalResources_Release();
