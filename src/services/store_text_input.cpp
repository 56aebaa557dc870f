#include "services/store_text_input.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct TestController {
    uint64_t handle = 0;
    int32_t kind = 0;
    bool overlayOpens = false;
};

struct Listener {
    const void* owner;
    StoreTextInputListener listener;
};

// Game thread only, as the store's callbacks are.
TestController g_controller;

// Never destroyed: text entries held by other globals (the online menus'
// screens) unregister from their destructors at exit, after this file's
// globals may already be gone.
std::vector<Listener>& Listeners() {
    static auto* const listeners = new std::vector<Listener>;
    return *listeners;
}

}  // namespace

bool StoreInput_KindHasTextOverlay(int32_t kind) {
    switch (kind) {
        case 6:   // Apple MFi
        case 7:   // Android
        case 9:   // a single Joy-Con
        case 11:  // mobile touch
            return false;
        default:
            return kind >= 0 && kind <= 14;
    }
}

uint64_t StoreInput_ControllerForGamepadIndex(int32_t index) { return index == 0 ? g_controller.handle : 0; }

int32_t StoreInput_InputTypeForHandle(uint64_t handle) {
    return handle != 0 && handle == g_controller.handle ? g_controller.kind : 0;
}

bool StoreUtils_ShowGamepadTextInput(int32_t, int32_t, const char*, uint32_t, const char*) {
    return g_controller.handle != 0 && g_controller.overlayOpens;
}

void StoreTextInput_Listen(const void* owner, StoreTextInputListener listener) {
    Listeners().push_back({owner, std::move(listener)});
}

void StoreTextInput_Unlisten(const void* owner) {
    std::erase_if(Listeners(), [owner](const Listener& l) { return l.owner == owner; });
}

void StoreTextInput_SetTestController(uint64_t handle, int32_t kind, bool overlayOpens) {
    g_controller = {handle, kind, overlayOpens};
}

void StoreTextInput_RaiseDismissed(const StoreGamepadTextDismissed& notice) {
    // A copy, so a listener that unregisters does not break the loop.
    const std::vector<Listener> listeners = Listeners();
    for (const Listener& l : listeners) l.listener(notice);
}
