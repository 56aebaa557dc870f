// The store's controller input and its gamepad text overlay, as the text
// entry sees them. There is no store input layer on this platform: the
// controller at gamepad index 0 is none, so the overlay never opens and the
// text entry always types through the keyboard and the pads.
//
// The overlay's dismissal notice is still delivered the way the store would
// (to every registered listener, on the game thread), so that the overlay
// path can be driven: a test puts a controller in place with
// StoreTextInput_SetTestController and raises the notice with
// StoreTextInput_RaiseDismissed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The controller kinds for which the overlay offers its text input: 0 to 5,
// 8, 10 and 12 to 14. The others (Apple, Android, a single Joy-Con, mobile
// touch, and anything above 14) have none.
bool StoreInput_KindHasTextOverlay(int32_t kind);

// The controller handle at a gamepad index: 0 (none) unless a test put one
// there; its kind.
uint64_t StoreInput_ControllerForGamepadIndex(int32_t index);
int32_t StoreInput_InputTypeForHandle(uint64_t handle);

// Opens the overlay's text input with a description, at most maxChars
// characters and the text the player starts from; true when it opened.
bool StoreUtils_ShowGamepadTextInput(int32_t mode, int32_t lineMode, const char* description, uint32_t maxChars,
                                     const char* existingText);

// The dismissal notice: whether the player submitted, and the text the
// overlay holds (read only when submitted).
struct StoreGamepadTextDismissed {
    bool submitted = false;
    std::string text;
};
using StoreTextInputListener = std::function<void(const StoreGamepadTextDismissed&)>;
// owner identifies the listener for its removal.
void StoreTextInput_Listen(const void* owner, StoreTextInputListener listener);
void StoreTextInput_Unlisten(const void* owner);

// Test hooks: a controller at gamepad index 0 (handle 0 takes it away again),
// whether its overlay opens, and the overlay closing.
void StoreTextInput_SetTestController(uint64_t handle, int32_t kind, bool overlayOpens);
void StoreTextInput_RaiseDismissed(const StoreGamepadTextDismissed& notice);
