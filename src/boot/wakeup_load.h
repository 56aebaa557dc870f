// What the wake-up load (boot/global_resources.h) keeps itself: the monitor
// picture, the system announcement voice and the bound-effect VM the
// character engine borrows.
#pragma once
#include <cstdint>
#include <memory>

#include "gfx/dx_texture.h"
#include "script/squirrel_host.h"
#include "sound/sound_effect_element.h"

constexpr const char* kMonitorPicture = "./grpdat/System/monitor";
constexpr const char* kSystemAnnounceVoice = "se/normal_se/announce/system/Sys00_1000";

struct WakeupResources {
    DxTexHandle monitor = nullptr;
    int32_t monitorLoaded = 0;
    std::unique_ptr<CSoundEffect_Element> systemVoice;
    std::unique_ptr<CSquirrel> boundEffectVm;
};
extern WakeupResources g_WakeupResources;

// The wake-up's battle VM: made, its script families registered (those the
// battle's start-up installed too) and its constants set; it runs the CPU
// base script.
void WakeupLoad_BattleScripts();
// The monitor picture read again (its text is in the current language).
void WakeupResources_LoadMonitor();
// The same in two halves: the picture decoded (any thread), then made the
// monitor texture on the game thread in place of the old one.
struct ImagePixels;
void WakeupResources_DecodeMonitor(ImagePixels& out);
void WakeupResources_AdoptMonitor(const ImagePixels& pixels);
// Frees all of it, the battle VM, the word filter's lists and the system
// messages; harmless when nothing was loaded.
void WakeupResources_Release();
