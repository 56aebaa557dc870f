// The start-up and shutdown steps as the game runs them on Linux.
#include "platform/gpu/window.h"
#include "platform/os/folders.h"
#include "platform/os/instance_lock.h"
#include "platform/os/log.h"
#include "platform/os/main_thread_call.h"
#include "platform/os/message_box.h"
#include "platform/os/product.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "shell/debug_view.h"
#include "shell/direct3d_startup.h"
#include "shell/game_thread.h"
#include "shell/main_loop.h"
#include "shell/hook_call.h"
#include "shell/pack_opener.h"
#include "shell/settings_file.h"
#include "shell/shell_hooks.h"
#include "shell/startup.h"

namespace {
constexpr const char* kLogFileName = "talvorin.log";

class RealPlatform final : public AppPlatform {
public:
    bool ClaimSingleInstance() override {
        if (!Os_ClaimSingleInstance(kProductTitle)) return false;
        // Only the copy that runs replaces the log file, so a second copy
        // that is turned away leaves the first one's log whole.
        Log_StartFile(Os_UserFolder() + "/" + kLogFileName);
        return true;
    }
    void ShowMessage(const char* text) override { Os_ShowMessage("", text); }
    void SetDecideCancelSwap(int32_t swap) override { Hook_Call(g_StartupHooks.setDecideCancelSwap, swap); }
    bool OpenPackIndex(std::string* problem) override { return Shell_OpenPackIndex(problem); }
    void ReadSettings() override { Settings_Read(); }
    bool StartStore() override { return StoreSdk_Start(); }
    bool StoreIsBetaBranch() override {
        char name[64];
        return Store_GetBetaBranchName(name, sizeof name);
    }
    void JoinLobby(uint64_t lobbyId) override { LaunchLobby_Request(lobbyId); }
    bool CreateMainWindow() override {
        const ResolutionSize size = Settings_WindowSize();
        if (!GpuWindow_Create(kProductTitle, size.width, size.height)) return false;
        DebugView_LoadAndApply();
        // The game thread's first keyboard poll waits for the main loop.
        Os_OpenMainThreadCalls();
        return true;
    }
    bool StartDirect3D() override {
        if (!Shell_PhaseIsEmpty(ShellPhase::StartDevice)) return Shell_RunPhase(ShellPhase::StartDevice);
        // Without a device the window is still shaped from the settings.
        Window_ApplyPlacement(Settings_PosX(), Settings_PosY());
        return true;
    }
    void LoadGlobalResources() override { Shell_RunPhase(ShellPhase::LoadGlobalResources); }
    bool StartGameThread() override { return GameThread_Initialize(); }
    void RunMainLoop() override { MainLoop_Run(); }
    void StopGameThread() override {
        Os_CloseMainThreadCalls();
        GameThread_Stop();
        // The main thread takes the device over for the releases that
        // follow: they free textures at once, where from a thread that does
        // not draw they would wait for a drawing thread that will not come.
        if (GpuWindow_Exists()) GpuWindow_MakeCurrent();
    }
    void ReleaseGlobalResources() override { Shell_RunPhase(ShellPhase::ReleaseGlobalResources); }
    void FreeGraphicsTemps() override { Shell_RunPhase(ShellPhase::FreeGraphicsTemps); }
    void TeardownDevice() override { Shell_ReleaseDirect3D(); }
    void ReleaseInputDevices() override { Shell_RunPhase(ShellPhase::ReleaseInputDevices); }
    void WriteSettings() override { Settings_Write(); }
    void DestroyMainWindow() override { GpuWindow_Destroy(); }
    void ClosePackIndex() override { Shell_ClosePackIndex(); }
    void ReleaseAchievements() override { Shell_RunPhase(ShellPhase::ReleaseAchievements); }
};
}  // namespace

AppPlatform& AppPlatform_Real() {
    static RealPlatform platform;
    return platform;
}
