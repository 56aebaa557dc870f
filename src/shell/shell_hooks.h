// What each subsystem does for the shell, and in which order the subsystems
// take their turns.
//
// A subsystem above the shell hands over everything the shell may call of it
// in one table, returned by a function named after its folder:
// Gfx_ShellHooks() in gfx/gfx_shell_hooks.h, Input_ShellHooks() in
// input/input_shell_hooks.h, and so on. The table holds two kinds of entries:
// - phases: the points of start-up, of each frame, of a device reset and of
//   shutdown where several subsystems may act. The game's order (one list per
//   phase, in game/game_order.cpp) says which subsystems act there and in
//   which order; nothing else decides it.
// - services: the entries of the shell's own tables (device start, frame
//   step, display changes, play-time saves, scene switcher), each answered by
//   at most one subsystem. They are merged into those tables; an entry that
//   two subsystems fill is refused.
// Every entry may stay empty: an empty phase entry does nothing and an empty
// service answers as its table says.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/direct3d_startup.h"
#include "shell/frame_step.h"
#include "shell/main_loop.h"
#include "shell/play_time.h"
#include "shell/scene_switcher.h"
#include "shell/startup.h"

struct ShellHooks {
    // The subsystem's name in messages and in the printed order.
    const char* name = "";

    // Start-up (main thread), once the main window exists: starts the device
    // and places the window. False ends the run; later subsystems are not asked.
    bool (*startDevice)() = nullptr;
    // Start-up, after the device: what lives for the whole run.
    void (*loadGlobalResources)() = nullptr;
    // Each frame (game thread): the default draw list goes to the screen
    // target. A subsystem that queues onto the list acts before the one that
    // flushes it.
    void (*flushScreen)() = nullptr;
    // Each frame, after pacing: the frame's temporaries are freed.
    void (*frameReleases)() = nullptr;
    // Device reset (main thread, under the frame lock), after a loss or a
    // display change. False when the reset failed; later subsystems are not
    // asked and keep what they hold for the next try.
    bool (*resetDevice)() = nullptr;
    // Shutdown (main thread, after the game thread ended).
    void (*releaseGlobalResources)() = nullptr;
    void (*freeGraphicsTemps)() = nullptr;
    void (*teardownDevice)() = nullptr;
    void (*releaseInputDevices)() = nullptr;
    void (*releaseAchievements)() = nullptr;

    // Services. Each table holds nothing but function pointers: the tables
    // are merged entry by entry.
    StartupHooks startup;
    Direct3DStartHooks direct3D;
    FrameServices frame;
    DisplayHooks display;
    PlayTimeSaveHooks playTime;
    SceneSwitcherHooks sceneSwitcher;
};

// The phases in the order the game reaches them.
enum class ShellPhase : int32_t {
    StartDevice,
    LoadGlobalResources,
    FlushScreen,
    FrameReleases,
    ResetDevice,
    ReleaseGlobalResources,
    FreeGraphicsTemps,
    TeardownDevice,
    ReleaseInputDevices,
    ReleaseAchievements,
};
constexpr int32_t kShellPhaseCount = 10;

using ShellHookList = std::vector<const ShellHooks*>;

// The game's order. The tables it points to must outlive the run.
struct ShellOrder {
    // Every subsystem that takes part; their services are merged.
    ShellHookList subsystems;
    // Each phase: the subsystems that act in it, first to last.
    ShellHookList startDevice;
    ShellHookList loadGlobalResources;
    ShellHookList flushScreen;
    ShellHookList frameReleases;
    ShellHookList resetDevice;
    ShellHookList releaseGlobalResources;
    ShellHookList freeGraphicsTemps;
    ShellHookList teardownDevice;
    ShellHookList releaseInputDevices;
    ShellHookList releaseAchievements;
};

// Installs the order: the services go into the shell's tables and the phase
// lists are kept. Answers "" or, when the order does not match the tables
// (a subsystem fills a phase it is not listed in, is listed in a phase it
// does not fill, or fills a service entry another one fills), what is wrong;
// nothing is installed then.
std::string Shell_SetHooks(const ShellOrder& order);
// No subsystem takes part any more, every service table is empty (tests).
void Shell_ClearHooks();

// Runs a phase: each listed subsystem in turn. False when a subsystem
// answered false (the rest were not asked); true otherwise, also when no
// subsystem takes part.
bool Shell_RunPhase(ShellPhase phase);
bool Shell_PhaseIsEmpty(ShellPhase phase);

// The installed order as text: each phase under its part of the run with the
// subsystems that act in it, then which service tables each subsystem fills.
std::string Shell_DescribeOrder();
