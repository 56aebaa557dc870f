// Front-end screens in a headless window, played with fake pads: the device
// on an offscreen window, the default draw list, the settings at their
// start, and the texts, fonts, window skin and replace words of a language
// loaded as the wake-up load leaves them. TearDown gives it all back; a
// fixture built on this one resets its own scenes first, then calls it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "input/pad_test_fixture.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "systext/replace_system_words.h"

class MenuScreenTest : public GlPictureTest<kScreenWidth, kScreenHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        pads.SetUp();
        Settings_Reset();
        DrawList_InitDefault();
    }
    void TearDown() override {
        DropLastFrame();
        BMFont_SetReplaceWordList(nullptr);
        SysWinSkin_Release();
        BMFont_ReleaseAll();
        DrawList_FreeDefault();
        Settings_Reset();
        SceneState_Reset();
        pads.TearDown();
        GlPictureTest::TearDown();
    }
    // The system words, fonts, skin and replace words of the language.
    static void LoadLanguage(int32_t language) {
        g_DisplaySettings.Language = language;
        LangPath_StartUp();
        LangPath_SelectLanguage(language);
        BMFont_LoadLanguageSet(language);
        ASSERT_EQ(SysString_Load(), 1);
        ASSERT_GE(SysWinSkin_Load(), 1);
        ASSERT_TRUE(ReplaceWords_LoadAll());
        BMFont_SetReplaceWordList(&GlobalReplaceWords);
    }

    // One game frame through the switcher, drawn on a cleared back buffer;
    // `pad` presses the buttons (held and pressed) and enters `dir` on this
    // frame only. With `drawOnDemand` the frame's draw list is kept undrawn
    // until DrawLastFrame() asks for it (a screenshot or a pixel read): the
    // software renderer's fill of frames nobody looks at was most of a long
    // walk's time, and the picture is the same as the frame drawn at once.
    void FramePressing(std::initializer_list<int32_t> buttons, uint8_t dir = 0, int32_t pad = 0) {
        PadRecord& record = pads.menu.pads[pad];
        for (int32_t button : buttons)
            if (button >= 0) record.buttons[button] = kPadHeld | kPadPressed;
        if (dir) record.dir = record.repeatDir = PadDirWord{dir, dir, 0, 0};
        DropLastFrame();
        SceneProc_Dispatch(1);
        undrawn = true;
        if (!drawOnDemand) DrawLastFrame();
        std::fill(std::begin(record.buttons), std::end(record.buttons), 0);
        record.dir = record.repeatDir = PadDirWord{};
    }
    void Frame(int32_t button = -1, uint8_t dir = 0, int32_t pad = 0) { FramePressing({button}, dir, pad); }
    // The last frame's draw list onto the cleared back buffer, once.
    void DrawLastFrame() {
        if (!undrawn) return;
        undrawn = false;
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
        DrawList_Reset(nullptr);
    }
    // The last frame's draw list let go undrawn (before its scenes go).
    void DropLastFrame() {
        if (undrawn) DrawList_Reset(nullptr);
        undrawn = false;
    }

    bool drawOnDemand = false;
    bool undrawn = false;

    struct Pads : PadViewTest {
        void TestBody() override {}
        using PadViewTest::SetUp;
        using PadViewTest::TearDown;
        using PadViewTest::menu;
    } pads;
};
