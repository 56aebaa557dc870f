// The pad button screen in a headless window with a virtual SDL game
// controller attached: a button pressed on the controller is assigned to
// the first row of the controller page's panel, and the screen is saved as
// a screenshot and checked in real pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "input/input_devices.h"
#include "input/input_frame.h"
#include "input/input_lock.h"
#include "input/pad_config.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "menu/menu_shell_hooks.h"
#include "menu/system_setting_record.h"
#include "platform/input/game_pads.h"
#include "scene/pad_set_screen.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "support/gl_picture.h"

namespace {

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

// What the main loop does with SDL's events, then the game thread's input
// step of a frame.
void InputFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) GamePads_HandleEvent(&event);
    GamePads_Poll();
    InputFrame_PollDevices(true);
    InputFrame_PadUpdate(true);
}

class PadSetScreenshot : public GlPictureTest<kScreenWidth, kScreenHeight> {};

TEST_F(PadSetScreenshot, PadButtonScreenWithAVirtualController) {
    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    std::filesystem::remove_all(shots);
    Os_SetUserFolder(shots.string());
    LangPath_StartUp();
    BMFont_LoadLanguageSet(0);
    ASSERT_EQ(SysString_Load(), 1);
    ASSERT_GE(SysWinSkin_Load(), 1);
    PadConfigSys_Get().Init();
    Menu_InstallOptionPages();

    ASSERT_TRUE(GamePads_Start()) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    InputFrame();
    ASSERT_EQ(PadInput_Init(PadBackend_Sdl()), 1);
    InputFrame();
    ASSERT_TRUE(g_MenuPadInput->IsPadPresent(0));
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
    ASSERT_NE(controller, nullptr);
    const SDL_GameControllerButtonBind y = SDL_GameControllerGetBindForButton(controller, SDL_CONTROLLER_BUTTON_Y);
    ASSERT_EQ(y.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);

    {
        CPadSetCS screen(0);
        screen.StartLoad();
        for (int i = 0; i < 2000 && screen.state == kPadSetLoading; ++i) {
            screen.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(screen.state, kPadSetRunning);
        // The page takes presses once its window has opened.
        for (int i = 0; i < kOptionPageFadeSteps; ++i) {
            InputFrame();
            screen.Update();
        }
        ASSERT_EQ(screen.Page()->GetOpenRatio(), 1.0f);

        // Down from the exit row wraps to the first row.
        const SDL_GameControllerButtonBind down =
            SDL_GameControllerGetBindForButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        ASSERT_EQ(down.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
        for (int32_t held : {1, 0}) {
            SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), down.value.button, uint8_t(held));
            InputFrame();
            screen.Update();
        }
        // Decide opens the row for a button; the next press takes it. The
        // decide button is whichever face button the settings make decide.
        int decide = -1;
        for (SDL_GameControllerButton face : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                              SDL_CONTROLLER_BUTTON_X}) {
            const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(controller, face);
            if (bind.bindType != SDL_CONTROLLER_BINDTYPE_BUTTON || decide >= 0) continue;
            SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), bind.value.button, 1);
            InputFrame();
            PadState view;
            PadState_GetPad(view, 0, 0);
            if (PadState_CheckDecide(view, kPadTestPressed)) decide = bind.value.button;
            SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), bind.value.button, 0);
            InputFrame();
        }
        ASSERT_GE(decide, 0) << "no face button decides";
        for (int32_t held : {1, 0}) {
            SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), decide, uint8_t(held));
            InputFrame();
            screen.Update();
        }
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), y.value.button, 1);
        InputFrame();
        int32_t pressed = -1;
        for (int32_t button = 0; button < kPadButtonCount && pressed < 0; ++button)
            if (g_MenuPadInput->pads[0].buttons[button] & kPadPressed) pressed = button;
        ASSERT_GT(pressed, 0) << "the controller's press reaches pad 0, on another button than row A's default";
        screen.Update();
        EXPECT_EQ(SystemSetting_Live().PadRow(0)[0], pressed);
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), y.value.button, 0);
        InputFrame();
        screen.Update();

        DrawList_InitDefault();
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        screen.Draw();
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
        screen.Release();
    }

    Screenshot_Request();
    EXPECT_EQ(Screenshot_Save(nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(shots / "ScreenShot" / "00000000.png"));

    // The first row is the chosen one (the skin's orange button), the second
    // a plain one; the window around them is the skin's dark blue; the
    // corner of the screen stays black.
    // Panel A's first row shows the pressed button's mark, which differs
    // from the mark of the row under it; both panels are the skin's dark
    // blue; between them and in the corner the screen stays black.
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 436; x < 466; ++x) differing += (Pixel(x, 138 + y) & 0xFFFFFF) != (Pixel(x, 170 + y) & 0xFFFFFF);
    EXPECT_GT(differing, 40);
    for (int x : {340, 940}) {
        const uint32_t panel = Pixel(x, 600);
        EXPECT_GT(Channel(panel, 0), 60) << x;
        EXPECT_GT(Channel(panel, 0), Channel(panel, 16)) << x;
    }
    EXPECT_EQ(Pixel(640, 360) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(4, 4) & 0xFFFFFF, 0u);

    DrawList_FreeDefault();
    PadInput_Release();
    g_MenuPadInput = g_BattlePadInput = nullptr;
    SDL_JoystickDetachVirtual(index);
    GamePads_Stop();
    SysWinSkin_Release();
    BMFont_ReleaseAll();
    PadInputLock_Reset();
    OptionPage_UnregisterAll();
}

}  // namespace
