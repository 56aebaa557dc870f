// The stage of the player-match menus' picture tests: the online scene with
// the online background, the icon, font, menu and cursor resources and the
// shipped tables in English, an empty online save and the common dialog's
// table. Stop releases what Start set up.
#pragma once
#include "net/dialog/net_common_dialog.h"
#include "online/res/resource_record.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_header_anim.h"
#include "online/ui/net_network_bg.h"
#include "replay/save/net_save_block.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"

// False when the online background could not be built.
inline bool PlayerMatchPictures_Start() {
    g_SceneState.scene = kSceneOnlineMenu;
    g_DisplaySettings.Language = 1;
    g_NetMenuRes.loadSteps = {kNetStepNetworkIcon, kNetStepSystemFont, kNetStepMenuPattern, kNetStepCursorPattern,
                              kNetStepCsvTables};
    g_NetMenuRes.LoadNow(false, true);
    g_NetMenuRes.PollLoaded();
    if (!NetNetworkBg_Build(&g_NetMenuRes.patMenu.data)) return false;
    NetQuickFadeWindow_ClaimManager();
    NetHeaderAnim::Instance().state = 0;
    NetSaveData_Reset();
    NetCommonDlg_EnsureLoaded();
    return true;
}

inline void PlayerMatchPictures_Stop() {
    NetCommonDlg_CloseAndReset();
    NetSaveData_Reset();
    NetQuickFadeWindow_ReleaseManager();
    NetNetworkBg_Release();
    g_NetMenuRes.Release(kNetReleaseAll);
    g_SceneState.scene = 0;
}
