// The process from start to end: start-up in a fixed order, the main loop,
// and shutdown in a fixed order.
#pragma once
#include <cstdint>

#include "shell/command_line.h"

// Exit status of a start-up failure that ends the process (exit(-1)).
constexpr int kExitStartupFailure = 255;

// The steps start-up and shutdown take, one call each. The game runs the
// real ones (AppPlatform_Real); tests record their order.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;
    virtual bool ClaimSingleInstance() = 0;
    virtual void ShowMessage(const char* text) = 0;
    virtual void SetDecideCancelSwap(int32_t swap) = 0;
    virtual bool OpenPackIndex() = 0;
    virtual void ReadSettings() = 0;
    virtual bool StartStore() = 0;
    virtual bool StoreIsBetaBranch() = 0;
    virtual void JoinLobby(uint64_t lobbyId) = 0;
    virtual bool CreateMainWindow() = 0;
    virtual bool StartDirect3D() = 0;
    virtual void LoadGlobalResources() = 0;
    virtual bool StartGameThread() = 0;
    virtual void RunMainLoop() = 0;
    virtual void StopGameThread() = 0;
    virtual void ReleaseGlobalResources() = 0;
    virtual void FreeGraphicsTemps() = 0;
    virtual void TeardownDevice() = 0;
    virtual void ReleaseInputDevices() = 0;
    virtual void WriteSettings() = 0;
    virtual void DestroyMainWindow() = 0;
    virtual void ClosePackIndex() = 0;
    virtual void ReleaseAchievements() = 0;
};

// The developer debug flag: set when the game runs from a beta branch.
extern int32_t g_DevDebugFlag;

// Runs the whole process; answers its exit status.
int App_Run(const CommandLine& commandLine, AppPlatform& platform);

// What the real platform calls of subsystems that register themselves.
struct StartupHooks {
    void (*setDecideCancelSwap)(int32_t swap) = nullptr;
    // Starts the device and places the window; false ends the run.
    bool (*startDirect3D)() = nullptr;
    void (*loadGlobalResources)() = nullptr;
    void (*releaseGlobalResources)() = nullptr;
    void (*freeGraphicsTemps)() = nullptr;
    void (*teardownDevice)() = nullptr;
    void (*releaseInputDevices)() = nullptr;
    void (*releaseAchievements)() = nullptr;
};
extern StartupHooks g_StartupHooks;

// The platform the game runs on.
AppPlatform& AppPlatform_Real();
