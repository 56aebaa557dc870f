// A battle script writing with "debugfont" as a developer does, drawn on
// the headless OpenGL stack through the frame's draw list: the debug-font
// glyphs on their dark boxes, in the colours and priorities the script set,
// against a stored golden.
#include <memory>
#include <string>

#include "chara/battle_natives_fixture.h"
#include "gfx/golden_image.h"
#include "support/gl_picture.h"

namespace {

constexpr int32_t kFontShotWidth = 320, kFontShotHeight = 96;

class DebugFontPicture : public BattleNativesTest {
protected:
    static void SetUpTestSuite() { OpenTestWindow(kFontShotWidth, kFontShotHeight, &backend); }
    static void TearDownTestSuite() { CloseTestWindow(&backend); }
    void SetUp() override {
        BattleNativesTest::SetUp();
        ASSERT_TRUE(backend) << "no offscreen OpenGL window";
        Gpu_SetBackend(backend.get());
        StartTestDevice(kFontShotWidth, kFontShotHeight);
        DrawList_InitDefault();
    }
    void TearDown() override {
        DrawList_FreeDefault();
        StopTestDevice();
        if (backend) backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
        BattleNativesTest::TearDown();
    }

    static inline std::unique_ptr<GpuBackend> backend;
};

TEST_F(DebugFontPicture, AScriptsDebugTextShowsOverTheScene) {
    // A grey band stands for the scene under the text.
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    DrawList_AddSolidRect(DrawList_Default(), 0, 40, kFontShotWidth, 30, 0xFF406080u, 0, 0);
    Run("::debugfont.setprio(2);"
        "::debugfont.draw(8, 8, \"FRAME 120  HP 1000\");"
        "::debugfont.setcolor(0xFFFFE040);"
        "::debugfont.draw(8, 44, \"Mv_Neutral\\nx=-25600 y=0\");"
        "::debugfont.setcolor(0xFF60FF60);"
        "::debugfont.draw(200, 8, \"{|}~!?\");");
    ASSERT_EQ(DrawList_Flush(DrawList_Default()), 1);
    ExpectMatchesGolden(ReadBackBuffer(kFontShotWidth, kFontShotHeight),
                        std::string(TALVORIN_BATTLE_GOLDENS) + "/debug_font_script.png");
}

}  // namespace
