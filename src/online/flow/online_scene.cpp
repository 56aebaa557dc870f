#include "online/flow/online_scene.h"

#include <cstdio>

#include "battle/records/net_session_state.h"
#include "boot/global_resources.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "net/online_link.h"
#include "online/dialogs/menu_input.h"
#include "online/flow/boot_loader.h"
#include "online/flow/top_machine.h"
#include "online/res/board_loader.h"
#include "online/res/chara_picture_entries.h"
#include "online/res/resource_record.h"
#include "online/ui/net_illust_switcher.h"
#include "platform/os/log.h"
#include "scene/scene_leave.h"
#include "scene/scene_resource_thread.h"
#include "services/network_data.h"
#include "shell/scene_state.h"

NetMenuSceneFlow g_NetMenuSceneFlow;

namespace {

// A lobby join asked at launch is served by this visit, unless this machine
// plays an online battle already, or a casual or rank match's session is
// open: then it is dropped.
int32_t DirectRequest() {
    if (!NetMenuTop_HasJoinRequest()) return 0;
    if ((g_NetSession.onlineBattle != 0 && g_NetSession.localSide >= 0) || g_NetSession.modeKind == kNetModeRanked) {
        NetMenuTop_TakeJoinRequest();
        return 0;
    }
    return 1;
}

void EnterScene() {
    NetMenuTop_Reset();
    // The network data object runs while the player is online: its link
    // check tells every screen of the menus when the lobby service is lost.
    // Back from an online match it runs still.
    if (Network_Open() < 0) Log_Line("online menus: the network data object is held elsewhere; not started");
    g_NetMenuSceneFlow = NetMenuSceneFlow{kNetScenePhaseRun, 0, 0, 0};
    const int32_t direct = DirectRequest();
    // Only the select itself comes back to the menus with its pick: a
    // select left for the title (the store overlay) leaves the next visit a
    // fresh one.
    const CharaSelOnlinePick pick = g_CharaSelOnlinePick;
    g_CharaSelOnlinePick = CharaSelOnlinePick();
    const bool backFromSelect = pick.active && pick.done;
    const int32_t kind = backFromSelect ? kNetTopEntrySelectReturn
                                        : NetMenuScene_EntryKind(g_NetSession.onlineBattle, g_NetSession.modeKind);
    int32_t value = 0;
    if (kind == kNetTopEntrySelectReturn) {
        // The select's pick (side 0's slot) becomes the player's online
        // choice.
        if (pick.picked) NetMenuTop_TakeOnlinePick(g_BtlSelectSlots[0].chara, g_BtlSelectSlots[0].color);
        else Log_Line("online menus: back from the online character select, nothing picked");
    } else if (kind == kNetTopEntryFresh) {
        // The pad that plays is asked for first; a visit that left before a
        // pad was chosen leaves the first pad to the next.
        if (direct) NetMenuInput_SetOwnerPad(-1);
        else if (NetMenuInput_OwnerPad() < 0) NetMenuInput_SetOwnerPad(0);
    } else {
        value = NetMenuTop_NetworkState();
        if (value == 0 && direct) value = kNetTopEntryValueJoin;
        Log_Line("online menus: back from an online match (entry %d, value %d)", kind, value);
    }
    NetMenuTop_Begin(kind, value, direct);
    g_SceneEntered = kEnteredNone;
}

// Leaving for a match's or a room's battle, or for the online character
// select, keeps the network data object and the sessions it wires; any
// other leave ends the online modes, and with them a lost link's mark, so
// that the next visit can sign in again.
void LeaveScene(bool comesBack, const NetMenuSceneRelease& release, const char* why) {
    NetMenuTop_Reset();
    if (release.level >= 0) {
        Log_Line("online menus: %s lets go of level %d%s", why, release.level,
                 release.keepBoards ? ", the player-match boards kept" : "");
        NetMenuRes_ReleaseLevel(release.level, release.keepBoards, release.keepMenuPattern);
    }
    if (!comesBack) Network_Get().End();
}

bool ComesBackSignedIn(const NetMenuExitRequest& request) {
    return request.kind == kNetExitMatchBattle || request.kind == kNetExitRoomBattle || request.kind == kNetExitSelect ||
           NetMenuExit_IsTraining(request);
}

// A leave that comes back to the menus soon (a battle, character select
// with its defaults) leaves the item cards' reset and the fighter's picture
// as they are until the release.
bool IsShortLeave(int32_t result) { return result == kNetTopResultBattle || result == kNetTopResultSelectDefaults; }

// The item cards' reset the replay list began: its loader is told to
// finish, and polled until the store is closed.
bool ItemResetRuns() {
    if (g_NetItemBoards.Phase() != 1) return false;
    g_NetBoardLoader.Finish();
    NetMenu_PollItemReset();
    return !g_NetItemBoards.IsClosed();
}

// The illustration switcher ends a change under way, then stops.
bool IllustrationRuns() {
    NetMenuIllustSwitcher& switcher = NetMenuPictures_Switcher();
    if (switcher.state == kNetIllustStopped) return false;
    if (!switcher.hide) switcher.RequestHide();
    return switcher.Update() && switcher.state != kNetIllustStopped;
}

// One frame of the leave; true while it is not done.
bool StepLeave(NetMenuSceneFlow& flow) {
    switch (flow.leaveStep) {
    case kNetLeaveItemReset:
        if (ItemResetRuns()) return true;
        flow.leaveStep = kNetLeaveSwitchers;
        [[fallthrough]];
    case kNetLeaveSwitchers: {
        // The background switcher stops on every leave (a switch under way
        // ends), as its loader fills what any release lets go of.
        const bool background = NetMenuBoot_StopBackground();
        const bool pictures = !IsShortLeave(flow.lastResult) && IllustrationRuns();
        if (background || pictures) return true;
        flow.leaveStep = kNetLeaveLoaders;
        [[fallthrough]];
    }
    case kNetLeaveLoaders:
        if (SceneResourceThread_Current() && SceneResourceThread_IsRunning(SceneResourceThread_Current())) return true;
        flow.leaveStep = kNetLeaveApply;
        [[fallthrough]];
    default: return false;
    }
}

int32_t ApplyExit() {
    NetMenuSceneFlow& flow = g_NetMenuSceneFlow;
    const bool comesBack = ComesBackSignedIn(g_NetMenuTop.exitRequest);
    const bool toTraining = NetMenuExit_IsTraining(g_NetMenuTop.exitRequest);
    NetMenu_ApplyExitRequest(g_NetMenuTop.exitRequest);
    NetMenuSceneRelease release = NetMenuScene_ReleaseOf(flow.exitResult);
    release.keepMenuPattern = toTraining;
    char why[48];
    std::snprintf(why, sizeof why, "leaving with result %d", flow.exitResult);
    LeaveScene(comesBack, release, why);
    flow.phase = kNetScenePhaseStart;
    return release.failed ? 0 : 1;
}

}  // namespace

int32_t NetMenuScene_EntryKind(int32_t onlineBattle, int32_t sessionKind) {
    if (onlineBattle == 0) return kNetTopEntryFresh;
    switch (sessionKind) {
    case kNetModeRanked: return kNetTopEntryMatchReturn;
    case kNetModeRoom: return kNetTopEntryRoomReturn;
    // A session of no kind the menus know has nothing to return to.
    default: return kNetTopEntryFresh;
    }
}

NetMenuSceneRelease NetMenuScene_ReleaseOf(int32_t exitResult) {
    switch (exitResult) {
    case 0: return {-1, false, false};
    case kNetTopResultBattle:
    case kNetTopResultSelectDefaults: return {kNetReleaseLarge, false, false};
    case kNetTopResultReplay: return {kNetReleaseLarge2, false, false};
    case kNetTopResultRoomSelect:
    case kNetTopResultSelect: return {kNetReleaseAll, true, false};
    case kNetTopResultEnded: return {kNetReleaseAll, false, false};
    default: return {kNetReleaseAll, false, true};
    }
}

int32_t NetMenuScene_Update() {
    if (g_SceneEntered != kEnteredNone) EnterScene();
    NetMenuSceneFlow& flow = g_NetMenuSceneFlow;
    // An open network link's service runs the link check itself.
    if (!NetLink_Service()) Network_UpdateStatus();
    SceneLeaveAllowed = 1;
    if (Scene_MustReturnToTitle()) {
        LeaveScene(false, NetMenuSceneRelease{}, "a return to the title");
        flow.phase = kNetScenePhaseStart;
        Scene_ReturnToTitle();
        return 1;
    }
    switch (flow.phase) {
    case kNetScenePhaseRun:
        flow.lastResult = NetMenuTop_Update();
        NetMenuTop_Draw();
        if (flow.lastResult != 0) {
            g_NowLoading.Restart();
            flow.leaveStep = IsShortLeave(flow.lastResult) ? kNetLeaveSwitchers : kNetLeaveItemReset;
            flow.phase = kNetScenePhaseLeave;
        }
        return 1;
    case kNetScenePhaseLeave:
        g_NowLoading.Update();
        g_NowLoading.Draw();
        // Whatever fills the menus' resources ends before any is let go.
        if (StepLeave(flow)) return 1;
        flow.exitResult = flow.lastResult;
        flow.phase = kNetScenePhaseApply;
        return 1;
    default: return ApplyExit();
    }
}
