#include "platform/input/mouse_state.h"

#include <atomic>

namespace {
std::atomic<int32_t> g_left{0};
std::atomic<int32_t> g_right{0};
}  // namespace

void MouseState_SetLeft(int32_t word) { g_left = word; }
void MouseState_SetRight(int32_t word) { g_right = word; }
int32_t MouseState_Left() { return g_left; }
int32_t MouseState_Right() { return g_right; }
