// A sample game's stage (the first unless told) drawn by the stage's
// presentation (its 3D scene, bloom and anti-aliasing, the composite), for
// the picture tests that show fighters over it. The stage loads from the current game folder
// through the stage list, and draws through the battle camera as it stands.
#pragma once
#include <gtest/gtest.h>

#include "battle/camera/battle_camera.h"
#include "battle/camera/stage_install.h"
#include "gfx/draw_list.h"
#include "stage/fbx_shader_record.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"

class StageOnScreen {
public:
    static constexpr int32_t kStage = 1;
    static constexpr int32_t kLayer = 250;

    // Again after a battle set-up, which lets the stage go.
    void Load(int32_t stageNumber = kStage) {
        Release();
        BtlStage_InstallServices();
        FbxShader_Setup();
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
        ASSERT_TRUE(BtlBg_LoadStage(stageNumber));
        BtlStage_ApplyCameraParams();
        BtlCamera_ComputeMatrices();
    }
    void Draw(DxDrawList* list) {
        BtlBg_ReleaseAll();
        BtlBg_InitRenderTargets();
        ASSERT_TRUE(BtlBg_IsReady());
        BtlBg_Draw(list, kLayer);
    }
    void Release() {
        BtlBg_ReleaseStage();
        BtlBg_FreeStageList();
        FbxShader_Release();
    }
};
