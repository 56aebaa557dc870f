/*
 * Fills the online wait's service table with callbacks into the training battle, and draws the
 * wait's message window. An overlay pass stores the side, may step the wait, and then lets the
 * wait's draw push its lines into g_lines, from which the backing box is sized.
 */
#include "training/training_match_wait.h"

#include "battle/loop/pause_pre_step.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "net/rooms/train_wait.h"
#include "training/display_text.h"
#include "training/training_menu.h"

namespace {

// The message window's backing: from its text's left edge to the screen's
// right, behind the text, dark and see-through so that training shows.
constexpr int32_t kWaitBoxMargin = 24;
constexpr int32_t kWaitBoxTop = 488;
// The box is 48 high for one line and 40 more for each further one: three lines give 128.
constexpr int32_t kWaitBoxFirstLine = 48;
constexpr int32_t kWaitBoxLinePitch = 40;
constexpr int32_t kWaitBoxRight = 1280;
constexpr uint32_t kWaitBoxColour = 0xB4000000u;

// The button that never counts as input for the idle watch.
constexpr int32_t kIdleIgnoredButton = 8;

// The callbacks take no side argument, so they read the one the latest overlay pass stored here.
int32_t g_side = 0;
DisplayTexts g_lines;

PadState PlayerPad() {
    PadState view;
    PadState_GetPad(view, g_side, 0);
    return view;
}

bool PadActive() {
    const PadState view = PlayerPad();
    if (view.dir.dir != 0) return true;
    for (int32_t button = 0; button < kPadButtonCount; ++button)
        if (button != kIdleIgnoredButton && (view.buttons[button] & kPadHeld)) return true;
    return false;
}

// A menu whose result is already set counts as closed, although the object may still exist.
bool MenuOpen() {
    const CBtlTrainingMenu* menu = TrainingMenu_Get();
    return menu && menu->result == 0;
}

}  // namespace

void TrainingMatchWait_Install() {
    NetTrainWaitServices services = NetTrainWait_Services();
    services.padActive = PadActive;
    services.padDecide = [] { return PadState_CheckDecide(PlayerPad(), kPadTestPressed) != 0; };
    services.battlePaused = MenuOpen;
    services.setTrainingMenuRequest = [](int32_t value) {
        if (value && !MenuOpen()) BtlPause_OpenMenuFor(g_side);
    };
    services.drawText = [](int32_t x, int32_t y, const char* text) {
        if (!text || !*text) return;
        g_lines.push_back(DisplayText{x, y, text, kDisplayWhite, kDisplayAlignLeft});
    };
    NetTrainWait_SetServices(std::move(services));
}

void TrainingMatchWait_Overlay(bool update, int32_t side) {
    // This has to come before the step, whose callbacks read the pad of g_side.
    g_side = side;
    if (update) NetTrainWait_Step();
    // Last pass's lines must go first, or the window would grow every frame.
    g_lines.clear();
    NetTrainWait_Draw();
    if (!g_lines.empty()) {
        const int32_t left = g_lines.front().x - kWaitBoxMargin;
        const int32_t height = kWaitBoxFirstLine + kWaitBoxLinePitch * int32_t(g_lines.size() - 1);
        DrawList_AddSolidRect(DrawList_Default(), left, kWaitBoxTop, kWaitBoxRight - left, height, kWaitBoxColour,
                              kDisplayLayer - 1, 1);
    }
    DisplayText_Draw(g_lines);
}
