/*
 * Turns SDL's view of the keyboard into an array indexed by virtual-key code, and passes such
 * arrays between threads. Scancodes are translated through a lookup table built on first use and
 * read-only afterwards. A read clears the array, marks the held keys, then derives the generic
 * modifiers from their left and right forms. Separately, a mutex guards one stored poll, which is
 * written and copied out whole, so a reader gets the result and state of the same store.
 */
#include "platform/input/keyboard_state.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace {
// Windows virtual-key codes of the keys the game reads.
struct ScancodeKey {
    SDL_Scancode scancode;
    uint8_t vk;
};

// Two scancodes may share a code: Return and keypad Enter are both 0x0D, so holding either one
// marks it.
constexpr ScancodeKey kNamedKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, 0x09},       {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},  {SDL_SCANCODE_PAUSE, 0x13},     {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_ESCAPE, 0x1B},    {SDL_SCANCODE_SPACE, 0x20},     {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},  {SDL_SCANCODE_END, 0x23},       {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25},      {SDL_SCANCODE_UP, 0x26},        {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},      {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},    {SDL_SCANCODE_LGUI, 0x5B},      {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_MINUS, 0x6D},  {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_LSHIFT, 0xA0},
    {SDL_SCANCODE_RSHIFT, 0xA1},    {SDL_SCANCODE_LCTRL, 0xA2},     {SDL_SCANCODE_RCTRL, 0xA3},
    {SDL_SCANCODE_LALT, 0xA4},      {SDL_SCANCODE_RALT, 0xA5},      {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_EQUALS, 0xBB},    {SDL_SCANCODE_COMMA, 0xBC},     {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},    {SDL_SCANCODE_SLASH, 0xBF},     {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
};

// Generic keys that Windows reports next to their left/right forms.
constexpr uint8_t kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12;

struct ScancodeTable {
    uint8_t vk[SDL_NUM_SCANCODES] = {};
    ScancodeTable() {
        for (int i = 0; i < 26; ++i) vk[SDL_SCANCODE_A + i] = uint8_t('A' + i);
        // SDL numbers its digit scancodes 1 to 9 and then 0, so 0 is set apart from the run;
        // SDL_SCANCODE_1 + 4 gets '5'.
        vk[SDL_SCANCODE_0] = '0';
        for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_1 + i] = uint8_t('1' + i);
        vk[SDL_SCANCODE_KP_0] = 0x60;
        for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_KP_1 + i] = uint8_t(0x61 + i);
        for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F1 + i] = uint8_t(0x70 + i);
        for (const ScancodeKey& key : kNamedKeys) vk[key.scancode] = key.vk;
    }
};

const ScancodeTable& Table() {
    static const ScancodeTable table;
    return table;
}

std::mutex g_pollLock;
KeyboardPoll g_poll;
}  // namespace

uint8_t Keyboard_ScancodeToVirtualKey(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return Table().vk[scancode];
}

int Keyboard_ReadState(uint8_t state[kVirtualKeyCount]) {
    // Cleared before the null check below, so a failed read reports nothing held.
    std::memset(state, 0, kVirtualKeyCount);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return 0;
    for (int sc = 0; sc < count; ++sc) {
        if (!keys[sc]) continue;
        // 0 means no virtual key, so unmapped scancodes leave state[0] untouched.
        if (const uint8_t vk = Keyboard_ScancodeToVirtualKey(sc)) state[vk] = 0x80;
    }
    // Must follow the loop, since it looks at the left and right entries set there.
    Keyboard_HoldGenericKeys(state);
    return 1;
}

void Keyboard_HoldGenericKeys(uint8_t state[kVirtualKeyCount]) {
    const uint8_t generic[][3] = {{kVkShift, 0xA0, 0xA1}, {kVkControl, 0xA2, 0xA3}, {kVkMenu, 0xA4, 0xA5}};
    // Only sets entries: a generic key already marked stays so even with both sides up. With 0xA1
    // held, 0x10 becomes 0x80.
    for (const auto& g : generic)
        if (state[g[1]] | state[g[2]]) state[g[0]] = 0x80;
}

void KeyboardPoll_Store(int32_t result, const uint8_t state[kVirtualKeyCount]) {
    std::lock_guard<std::mutex> lock(g_pollLock);
    g_poll.result = result;
    std::memcpy(g_poll.state, state, kVirtualKeyCount);
}

KeyboardPoll KeyboardPoll_Latest() {
    std::lock_guard<std::mutex> lock(g_pollLock);
    return g_poll;
}
