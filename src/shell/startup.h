// The process from start to end: start-up in a fixed order, the main loop,
// and shutdown in a fixed order.
#pragma once
#include <cstdint>
#include <string>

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
    // False with a one-line message for the player in problem.
    virtual bool OpenPackIndex(std::string* problem) = 0;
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

// The start-up entry a subsystem answers (see shell/shell_hooks.h).
struct StartupHooks {
    // The pads' decide/cancel button swap, set before the settings are read.
    void (*setDecideCancelSwap)(int32_t swap) = nullptr;
};
extern StartupHooks g_StartupHooks;

// The platform the game runs on.
AppPlatform& AppPlatform_Real();
