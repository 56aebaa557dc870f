/*
 * Loads the online menus' resources on a worker thread and runs their background afterwards. An
 * atomic state word gates the steps: a start moves it from idle to running, the worker stores
 * done, and a join or reset makes it idle again. Finish or Join collects the loaded record on the
 * game thread, and the background calls do nothing unless the state is done.
 */
#include "online/flow/boot_loader.h"

#include "net/dialog/net_common_dialog.h"
#include "online/res/resource_record.h"
#include "online/ui/net_menu_bg.h"

NetMenuBootLoader g_NetMenuBoot;

void NetMenuBootLoader::Body() {
    NetMenuRes_LoadForOnlineMenus(altItemsFlag, keepFlag);
    state.store(kNetBootDone, std::memory_order_release);
}

bool NetMenuBoot_Start(bool keepFlag, bool altItemsFlag) {
    NetMenuBootLoader& boot = g_NetMenuBoot;
    if (boot.state.load(std::memory_order_acquire) != kNetBootIdle) return false;
    boot.keepFlag = keepFlag;
    boot.altItemsFlag = altItemsFlag;
    boot.bgSwitcher.Init();
    // Stored before the worker starts, or a quick load's "done" could be overwritten with
    // "running". The flags are set earlier still because Body reads them.
    boot.state.store(kNetBootRunning, std::memory_order_release);
    if (SceneResourceThread_Start(&boot) == 1) return true;
    // This state also refuses further starts until a join or reset makes it idle.
    boot.state.store(kNetBootCannotStart, std::memory_order_release);
    return false;
}

void NetMenuBoot_Join() {
    NetMenuBootLoader& boot = g_NetMenuBoot;
    if (boot.state.load(std::memory_order_acquire) == kNetBootIdle) return;
    NetCommonDlg_Close();
    SceneResourceThread_Join(&boot);
    // A switch cut short leaves its slots to the release that follows.
    SceneResourceThread_Join(&boot.bgSwitcher.loader);
    boot.bgSwitcher.state = kNetBgSwitchIdle;
    // A load joined before the game thread saw its end hands over its game
    // thread part now, so that a release lets go of all of it.
    g_NetMenuRes.PollLoaded();
    boot.state.store(kNetBootIdle, std::memory_order_release);
}

void NetMenuBoot_Reset() {
    NetMenuBootLoader& boot = g_NetMenuBoot;
    boot.state.store(kNetBootIdle, std::memory_order_release);
    boot.keepFlag = boot.altItemsFlag = false;
}

void NetMenuBoot_Finish() {
    // The state is left at done, so the background keeps running after this call.
    if (g_NetMenuBoot.state.load(std::memory_order_acquire) != kNetBootDone) return;
    SceneResourceThread_Join(&g_NetMenuBoot);
    g_NetMenuRes.PollLoaded();
}

namespace {

bool BackgroundRuns() { return g_NetMenuBoot.state.load(std::memory_order_acquire) == kNetBootDone; }

}  // namespace

void NetMenuBoot_UpdateBackground() {
    if (!BackgroundRuns()) return;
    NetMenuBg_Update(NetMenuBg_Get());
    g_NetMenuBoot.bgSwitcher.Update();
}

void NetMenuBoot_DrawBackground() {
    if (!BackgroundRuns()) return;
    NetMenuBg_Draw(NetMenuBg_Get());
    g_NetMenuBoot.bgSwitcher.Draw();
}

bool NetMenuBoot_StopBackground() {
    if (!BackgroundRuns()) return false;
    g_NetMenuBoot.bgSwitcher.Stop();
    return g_NetMenuBoot.bgSwitcher.Update();
}

// Levels 1 and 2 ignore keepBoards; any other level releases everything and ignores
// keepMenuPattern.
void NetMenuRes_ReleaseLevel(int32_t level, bool keepBoards, bool keepMenuPattern) {
    switch (level) {
    case 1: g_NetMenuRes.Release(kNetReleaseLarge, true, keepMenuPattern); break;
    case 2: g_NetMenuRes.Release(kNetReleaseLarge2, false, keepMenuPattern); break;
    default: g_NetMenuRes.Release(kNetReleaseAll, keepBoards); break;
    }
}
