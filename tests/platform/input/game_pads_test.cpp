// SDL's virtual joysticks stand in for real controllers, so SDL's own device
// events, game-controller mapping and joystick reads run here as they do
// with a pad plugged in.
#include <gtest/gtest.h>

#include <SDL.h>

#include "input/fake_pad_backend.h"
#include "input/input_devices.h"
#include "input/pad_input.h"
#include "platform/input/game_pads.h"

namespace {

// Follows controller state from a virtual SDL device to the menu's pad input. Attach adds a device
// and pumps SDL's events so that the pad code opens it; a test then sets buttons and axes and
// pumps again before it reads. The same state is checked twice, first straight from the SDL
// backend and then through the device manager and the pad conversion. SDL's device list is shared
// by the whole process, so the teardown detaches the virtual devices.
constexpr uint16_t kVendor = 0x1234, kProduct = 0x5678;

class GamePadsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GamePads_Start()) << SDL_GetError(); }
    void TearDown() override {
        Input_Release();
        // Detaching moves the later devices down an index, so the loop goes from the highest index
        // to leave the ones still to visit in place.
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index)
            if (SDL_JoystickIsVirtual(index)) SDL_JoystickDetachVirtual(index);
        // The removals arrive as events; they are handled while the pad code still runs, not left
        // for the next test.
        Pump();
        GamePads_Stop();
    }

    // What the main loop does with SDL's events, then the poll before a frame.
    static void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) GamePads_HandleEvent(&event);
        GamePads_Poll();
    }

    // Attaches a virtual controller; answers its instance id.
    static SDL_JoystickID Attach(Uint16 type, int axes, int buttons, int hats) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = type;
        desc.naxes = Uint16(axes);
        desc.nbuttons = Uint16(buttons);
        desc.nhats = Uint16(hats);
        desc.vendor_id = kVendor;
        desc.product_id = kProduct;
        desc.name = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? "Virtual Pad" : "Virtual Stick";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // An ASSERT cannot stand here, as it returns without a value and this function answers an
        // id.
        EXPECT_GE(index, 0) << SDL_GetError();
        // The device index shifts as devices come and go, while the instance id stays with the
        // device, so the id is what the tests keep.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        Pump();
        return id;
    }

    // Null when no device has the id. The answer points into the given list, which must outlive
    // it.
    static const PadDeviceInfo* Info(const std::vector<PadDeviceInfo>& devices, SDL_JoystickID id) {
        for (const PadDeviceInfo& info : devices)
            if (info.id == id) return &info;
        return nullptr;
    }
};

TEST_F(GamePadsTest, GameControllerReadsAsAnXInputPadWithYUpwards) {
    const SDL_JoystickID id = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
    const std::vector<PadDeviceInfo> devices = PadBackend_Sdl().Devices();
    const PadDeviceInfo* info = Info(devices, id);
    ASSERT_NE(info, nullptr);
    ASSERT_GE(info->xinputUser, 0);
    EXPECT_EQ(info->vendorId, kVendor);
    EXPECT_EQ(info->productId, kProduct);

    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    // SDL finds a joystick by instance id only once it is open, so this also shows that the pad
    // code opened it.
    ASSERT_NE(stick, nullptr);
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
    ASSERT_NE(pad, nullptr);
    // Drive the virtual device through the controller mapping's own bindings.
    const SDL_GameControllerButtonBind a = SDL_GameControllerGetBindForButton(pad, SDL_CONTROLLER_BUTTON_A);
    const SDL_GameControllerButtonBind start = SDL_GameControllerGetBindForButton(pad, SDL_CONTROLLER_BUTTON_START);
    const SDL_GameControllerButtonBind leftY = SDL_GameControllerGetBindForAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    const SDL_GameControllerButtonBind trigger =
        SDL_GameControllerGetBindForAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // The binding's value is a union: value.button and value.axis may be read only when bindType
    // says so.
    ASSERT_EQ(a.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
    ASSERT_EQ(leftY.bindType, SDL_CONTROLLER_BINDTYPE_AXIS);
    SDL_JoystickSetVirtualButton(stick, a.value.button, 1);
    SDL_JoystickSetVirtualButton(stick, start.value.button, 1);
    SDL_JoystickSetVirtualAxis(stick, leftY.value.axis, -32768);  // SDL: up is negative
    SDL_JoystickSetVirtualAxis(stick, trigger.value.axis, 32767);
    Pump();

    XInputPadState state;
    ASSERT_TRUE(PadBackend_Sdl().ReadXInput(info->xinputUser, state));
    EXPECT_EQ(state.buttons, kXInputA | kXInputStart);
    // Turning -32768 round gives 32768, one more than 16 bits hold, so it stops at 32767.
    EXPECT_EQ(state.thumbLY, 32767);
    EXPECT_EQ(state.rightTrigger, 255);
    JoystickPadState joystick;
    // A device with an XInput slot is refused here, so one pad does not answer as two.
    EXPECT_FALSE(PadBackend_Sdl().ReadJoystick(id, joystick));

    // Through the device manager and the pad conversion: A is button 3, the
    // stick pushed up is direction 8.
    StartPadInput(PadBackend_Sdl());
    qox::InputDeviceManager& manager = Input_GetManager();
    ASSERT_EQ(manager.GetDeviceCount(), 1);
    EXPECT_EQ(manager.GetDevice(0)->vendorId, kVendor);
    // The order matters: the manager reads the devices, the raw poll follows, and the pad input
    // converts last.
    manager.Update();
    PadRaw_PollAll();
    g_MenuPadInput->Update();
    EXPECT_EQ(g_MenuPadInput->pads[0].dir.dir, 8);
    // Both flags are set because this is the first update that sees the button down.
    EXPECT_EQ(g_MenuPadInput->pads[0].buttons[3], kPadHeld | kPadPressed);
    EXPECT_EQ(g_MenuPadInput->pads[0].buttons[8], kPadHeld | kPadPressed);
    // Button 6 is the right trigger, an axis that counts as a button once pulled.
    EXPECT_EQ(g_MenuPadInput->pads[0].buttons[6], kPadHeld | kPadPressed);

    // Unplugged: SDL's removal event closes it and the list drops it.
    SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
    Pump();
    // The list is a temporary, gone after this statement, so the answer is compared with null and
    // not read.
    EXPECT_EQ(Info(PadBackend_Sdl().Devices(), id), nullptr);
    EXPECT_EQ(manager.Refresh(), 1);
    EXPECT_EQ(manager.GetDeviceCount(), 0);
}

TEST_F(GamePadsTest, PlainJoystickReadsAsADirectInputController) {
    const SDL_JoystickID id = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 16, 1);
    const std::vector<PadDeviceInfo> devices = PadBackend_Sdl().Devices();
    const PadDeviceInfo* info = Info(devices, id);
    ASSERT_NE(info, nullptr);
    // With no controller mapping the stick gets no XInput slot, and -1 says so.
    ASSERT_EQ(info->xinputUser, -1);
    EXPECT_EQ(info->name, "Virtual Stick");
    EXPECT_EQ(info->productId, kProduct);

    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 4000);  // inside the dead zone
    SDL_JoystickSetVirtualAxis(stick, 3, 32767);
    SDL_JoystickSetVirtualButton(stick, 9, 1);
    Pump();

    JoystickPadState state;
    ASSERT_TRUE(PadBackend_Sdl().ReadJoystick(id, state));
    // The hat's angle is in hundredths of a degree clockwise from up: up and right is 45 degrees,
    // so 4500.
    EXPECT_EQ(state.pov, 4500u);
    EXPECT_EQ(state.x, -1000);
    // 4000 is under the dead zone's edge of about 4915, so it reads as centred.
    EXPECT_EQ(state.y, 0);
    EXPECT_EQ(state.rz, 1000);
    EXPECT_EQ(state.buttons[9], 0x80);
    EXPECT_EQ(state.buttons[8], 0);

    StartPadInput(PadBackend_Sdl());
    qox::InputDeviceManager& manager = Input_GetManager();
    ASSERT_EQ(manager.GetDeviceCount(), 1);
    EXPECT_EQ(manager.GetDevice(0)->GetKind(), qox::kDeviceDirectInput);
    EXPECT_STREQ(manager.GetDevice(0)->GetName(), "Virtual Stick");
    manager.Update();
    PadRaw_PollAll();
    g_MenuPadInput->Update();
    // The hat holds up and right, the X axis left: left and right cancel.
    EXPECT_EQ(g_MenuPadInput->pads[0].dir.dir, 8);
    // The stick's button 9 arrives as pad button 8, so the two numberings differ.
    EXPECT_EQ(g_MenuPadInput->pads[0].buttons[8], kPadHeld | kPadPressed);  // START
    // Axis 3, read above as rz, is the right stick's vertical axis.
    EXPECT_EQ(g_MenuPadInput->pads[0].rightY, 1);
}

TEST(PadAxisScaling, DirectInputRangeWithFifteenPercentDeadZone) {
    // The dead zone is 15% of 32767, about 4915, and the travel beyond it is stretched over the
    // full 1000. For 16384 that is (16384 - 4915) / (32767 - 4915) * 1000 = 411.8, cut to 411.
    const struct {
        int32_t sdl, directInput;
    } cases[] = {{0, 0}, {4915, 0}, {-4915, 0}, {32767, 1000}, {-32768, -1000}, {16384, 411}, {-16384, -411}};
    for (const auto& c : cases) EXPECT_EQ(PadAxis_ToDirectInput(c.sdl), c.directInput) << c.sdl;
    EXPECT_EQ(PadTrigger_ToXInput(0), 0);
    EXPECT_EQ(PadTrigger_ToXInput(32767), 255);
    EXPECT_EQ(PadStickY_ToXInput(-32768), 32767);
    EXPECT_EQ(PadStickY_ToXInput(32767), -32767);
    // Centred needs a value of its own, since angle 0 already means up.
    EXPECT_EQ(PadHat_ToPov(SDL_HAT_CENTERED), kPovCentred);
    EXPECT_EQ(PadHat_ToPov(SDL_HAT_LEFTUP), 31500u);
}

}  // namespace
