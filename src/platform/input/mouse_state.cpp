#include "platform/input/mouse_state.h"

#include <atomic>

namespace {
std::atomic<int32_t> g_left{kMouseButtonNone};
std::atomic<int32_t> g_right{kMouseButtonNone};

int32_t Next(int32_t word) {
    switch (word) {
    case kMouseButtonDown: return kMouseButtonClicked;
    case kMouseButtonClicked: return kMouseButtonHeld;
    case kMouseButtonUp: return kMouseButtonNone;
    default: return word;
    }
}

// Steps with a compare-and-swap, so a press or release written by the main
// thread between the read and the write is kept rather than replaced.
void Step(std::atomic<int32_t>& word) {
    int32_t seen = word.load();
    while (!word.compare_exchange_weak(seen, Next(seen))) {
    }
}
}  // namespace

void MouseState_SetLeft(int32_t word) { g_left = word; }
void MouseState_SetRight(int32_t word) { g_right = word; }
int32_t MouseState_Left() { return g_left; }
int32_t MouseState_Right() { return g_right; }

void MouseState_Step() {
    Step(g_left);
    Step(g_right);
}
