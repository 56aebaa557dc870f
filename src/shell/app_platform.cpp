// The start-up and shutdown steps as the game runs them on Linux.
#include "platform/gpu/window.h"
#include "platform/os/instance_lock.h"
#include "platform/os/main_thread_call.h"
#include "platform/os/message_box.h"
#include "platform/os/product.h"
#include "platform/store/store.h"
#include "shell/game_thread.h"
#include "shell/main_loop.h"
#include "shell/hook_call.h"
#include "shell/pack_opener.h"
#include "shell/settings_file.h"
#include "shell/startup.h"

namespace {
class RealPlatform final : public AppPlatform {
public:
    bool ClaimSingleInstance() override { return Os_ClaimSingleInstance(kProductTitle); }
    void ShowMessage(const char* text) override { Os_ShowMessage("", text); }
    void SetDecideCancelSwap(int32_t swap) override { Hook_Call(g_StartupHooks.setDecideCancelSwap, swap); }
    bool OpenPackIndex() override { return Shell_OpenPackIndex(); }
    void ReadSettings() override { Settings_Read(); }
    bool StartStore() override { return Store_Init(); }
    bool StoreIsBetaBranch() override {
        char name[64];
        return Store_GetBetaBranchName(name, sizeof name);
    }
    void JoinLobby(uint64_t lobbyId) override { Store_RequestLobbyJoin(lobbyId); }
    bool CreateMainWindow() override {
        const ResolutionSize size = Settings_WindowSize();
        if (!GpuWindow_Create(kProductTitle, size.width, size.height)) return false;
        // The game thread's first keyboard poll waits for the main loop.
        Os_OpenMainThreadCalls();
        return true;
    }
    bool StartDirect3D() override {
        if (g_StartupHooks.startDirect3D) return g_StartupHooks.startDirect3D();
        Window_ApplyPlacement(Settings_PosX(), Settings_PosY());
        return true;
    }
    void LoadGlobalResources() override { Hook_Call(g_StartupHooks.loadGlobalResources); }
    bool StartGameThread() override { return GameThread_Initialize(); }
    void RunMainLoop() override { MainLoop_Run(); }
    void StopGameThread() override {
        Os_CloseMainThreadCalls();
        GameThread_Stop();
    }
    void ReleaseGlobalResources() override { Hook_Call(g_StartupHooks.releaseGlobalResources); }
    void FreeGraphicsTemps() override { Hook_Call(g_StartupHooks.freeGraphicsTemps); }
    void TeardownDevice() override { Hook_Call(g_StartupHooks.teardownDevice); }
    void ReleaseInputDevices() override { Hook_Call(g_StartupHooks.releaseInputDevices); }
    void WriteSettings() override { Settings_Write(); }
    void DestroyMainWindow() override { GpuWindow_Destroy(); }
    void ClosePackIndex() override { Shell_ClosePackIndex(); }
    void ReleaseAchievements() override { Hook_Call(g_StartupHooks.releaseAchievements); }
};
}  // namespace

AppPlatform& AppPlatform_Real() {
    static RealPlatform platform;
    return platform;
}
