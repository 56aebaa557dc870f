// What the screen tests over the staged sample game start in a headless
// window (support/gl_picture.h): the language paths, fonts, system texts,
// window skin, character techniques and the default draw list, the battle's
// start-up tables and its VM with the CPU's base script. Stop releases them
// again, with the scene table.
#pragma once
#include <gtest/gtest.h>

#include "battle/battle_shell_hooks.h"
#include "battle/loop/round_flow_install.h"
#include "battle/records/chara_table.h"
#include "chara/cpu/cpu_com_data.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "script/battle_script_vm.h"
#include "shell/scene_switcher.h"
#include "sprite/chara_data_set.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"

inline void StagedScreens_Start() {
    LangPath_StartUp();
    BMFont_LoadLanguageSet(0);
    ASSERT_EQ(SysString_Load(), 1);
    ASSERT_GE(SysWinSkin_Load(), 1);
    ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
    Kdx6Draw_CacheEnable();
    DrawList_InitDefault();
    Battle_Start();
    BtlScriptVm_Create();
    BtlScriptVm_Register();
    BtlScriptVm_RegisterConsts();
    ASSERT_EQ(BtlCom_LoadBaseScript(), 1);
}

inline void StagedScreens_Stop() {
    Battle_Stop();
    BtlScriptVm_Release();
    BtlCharaTbl_Reset();
    SceneProc_UnregisterAll();
    Kdx6Draw_CacheClear();
    CharaDataCache_ReleaseAll();
    DrawList_FreeDefault();
    SysWinSkin_Release();
    DxEffTag_ResetAll();
    CharaTech_ReleaseAll();
}
