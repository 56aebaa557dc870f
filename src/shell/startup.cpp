/*
 * Runs the process once, from the single-instance check to the last release, by calling the
 * platform's steps in a fixed order. A failed check, pack index or store ends the run at once;
 * once the main window exists, the run ends through Shutdown. The options live in g_AppOptions
 * from just before the window is created until Shutdown deletes them.
 */
#include "shell/startup.h"

#include "shell/app_options.h"

int32_t g_DevDebugFlag = 0;
StartupHooks g_StartupHooks;

namespace {
constexpr const char* kAlreadyRunning = "Error! Already running.";
constexpr const char* kStoreFailed = "Failure! The store layer did not start.";

// Also runs after a failed device or thread start, so each step must cope with a part that never
// started. The game thread stops first, since the later steps take away what it may be using.
void Shutdown(AppPlatform& platform) {
    platform.StopGameThread();
    platform.ReleaseGlobalResources();
    platform.FreeGraphicsTemps();
    platform.TeardownDevice();
    platform.ReleaseInputDevices();
    platform.WriteSettings();
    platform.DestroyMainWindow();
    delete g_AppOptions;
    g_AppOptions = nullptr;
    platform.ClosePackIndex();
    platform.ReleaseAchievements();
}
}  // namespace

int App_Run(const CommandLine& commandLine, AppPlatform& platform) {
    if (!platform.ClaimSingleInstance()) {
        platform.ShowMessage(kAlreadyRunning);
        return 0;
    }
    g_ToolMode = commandLine.toolMode;
    platform.SetDecideCancelSwap(1);
    std::string problem;
    if (!platform.OpenPackIndex(&problem)) {
        platform.ShowMessage(problem.c_str());
        return kExitStartupFailure;
    }
    platform.ReadSettings();
    if (!platform.StartStore()) {
        platform.ShowMessage(kStoreFailed);
        return kExitStartupFailure;
    }
    g_DevDebugFlag = platform.StoreIsBetaBranch() ? 1 : 0;
    if (commandLine.lobbyId != 0) platform.JoinLobby(commandLine.lobbyId);

    g_AppOptions = new AppOptions{};
    g_AppOptions->arcadeFlag = uint8_t(commandLine.toolMode);
    if (!platform.CreateMainWindow()) {
        // Nothing was started that a shutdown would stop: the options alone go.
        delete g_AppOptions;
        g_AppOptions = nullptr;
        return 0;
    }

    const bool deviceStarted = platform.StartDirect3D();
    if (deviceStarted) platform.LoadGlobalResources();
    // The thread is started even without a device; the main loop needs both.
    const bool threadStarted = platform.StartGameThread();
    if (deviceStarted && threadStarted) platform.RunMainLoop();
    Shutdown(platform);
    return 0;
}
