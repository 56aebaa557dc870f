// The staged sample game on the headless OpenGL stack for the talk's picture
// tests: its fonts, its language folders and its talk message configuration.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "files/code_page.h"
#include "gfx/gfx_fixture.h"
#include "input/input_lock.h"
#include "input/pad_state.h"
#include "scene/scene_resource_thread.h"
#include "script/scene_vm.h"
#include "talk/talk_entry.h"
#include "talk/talk_natives.h"
#include "talk/talk_services.h"
#include "gfx/bm_font.h"
#include "gfx/font_manager.h"
#include "gfx/fonts/font_test_support.h"
#include "gfx/golden_image.h"
#include "gfx/tex_tile_set.h"
#include "platform/gpu/gl_backend.h"
#include "talk/talk_ini_cache.h"

// The device and the staged game, started for one test.
inline void TalkStage_Start(int32_t width, int32_t height, const std::string& userRoot) {
    // Every GL call of a talk comes from the drawing thread; the loader only
    // reads and decodes.
    GpuGl_SetThreadCheck(true);
    StartTestDevice(width, height);
    UseStagedGame(userRoot, TALVORIN_TEXT_STAGE);
    DrawList_InitDefault();
    GlyphList_Build();
}

inline void TalkStage_Stop() {
    g_TalkIniCache.Clear();
    FontExList_Release();
    BMFont_ResetSizeTable();
    BMFont_ReleaseAll();
    GlyphList_Free();
    DrawList_FreeDefault();
    StopTestDevice();
    GpuGl_SetThreadCheck(false);
}

// The fonts and the folders of language (0 Japanese, 1 English), and the
// message configuration config.
inline void TalkStage_UseLanguage(int32_t language, const char* config) {
    BMFont_ResetSizeTable();
    ASSERT_TRUE(BMFont_LoadSizeTable());
    BMFont_LoadLanguageSet(0);
    if (language != 0) BMFont_LoadLanguageSet(language);
    ASSERT_TRUE(FontExList_Build());
    LangPath_SelectLanguage(language);
    ASSERT_GE(g_TalkIniCache.Load(config), 0);
}

// The back buffer against the talk golden name; the lit pixels.
inline size_t TalkStage_ExpectGolden(const char* name, int32_t width, int32_t height) {
    return ExpectMatchesGolden(ReadBackBuffer(width, height), std::string(TALVORIN_TALK_GOLDENS) + "/" + name + ".png");
}

// The talk engine on the staged game in a headless 1280 x 720 window: menu
// pads the test presses, loaders waited for at their first poll; each test
// installs the talk services it needs.
class TalkStagedEngineTest : public ::testing::Test {
protected:
    static constexpr int32_t kStageWidth = 1280;
    static constexpr int32_t kStageHeight = 720;
    static void SetUpTestSuite() { OpenTestWindow(kStageWidth, kStageHeight, &backend); }
    static void TearDownTestSuite() { CloseTestWindow(&backend); }
    void SetUp() override {
        Gpu_SetBackend(backend.get());
        TalkStage_Start(kStageWidth, kStageHeight, user.Path().string());
        PadInputLock_Reset();
        g_MenuPadInput = &pads;
        SceneResourceThread_SetWaitOnPoll(true);
        // The natives the companion scripts call, as the wake-up binds them.
        SceneVmLock lock = SceneVm_Lock();
        TalkNatives_Bind(*SceneVm_Get());
    }
    void TearDown() override {
        Talk_Release();
        {
            SceneVmLock lock = SceneVm_Lock();
            SceneVm_Release();
        }
        SceneResourceThread_SetWaitOnPoll(false);
        g_MenuPadInput = nullptr;
        TalkServices_Reset();
        TalkStage_Stop();
        backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
    }

    static inline std::unique_ptr<GpuBackend> backend;
    TempGameFolder user;
    CPadInput pads;
};
