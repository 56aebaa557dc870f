/*
 * Edits one line of text in a fixed, zero-terminated buffer, where a character takes one byte, or
 * two when its first byte has the high bit set. Open starts a session from initialText and may
 * raise the store's gamepad overlay; Update is then called until it returns false, after which
 * `result` and GetResultText give the outcome. The overlay's notice just stores its text and sets
 * flags, and the next Update ends the session. The cursor is a byte offset, so moving and deleting
 * step by whole characters to keep it off the middle of one.
 */
#include "input/text_input.h"

#include <algorithm>
#include <cstring>

#include "files/bounded_text.h"
#include "input/input_lock.h"
#include "input/pad_state.h"
#include "services/store_text_input.h"

namespace {

enum VirtualKey : int32_t {
    kVkBack = 0x08,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkEscape = 0x1B,
    kVkLeft = 0x25,
    kVkRight = 0x27,
    kVkDelete = 0x2E,
    kVk0 = 0x30,
    kVkA = 0x41,
    kVkZ = 0x5A,
    kVkNumpad0 = 0x60,
};

// The text never grows beyond this, whatever the limit.
constexpr size_t kMaxTextLength = 254;
// Both repeat values count calls of Repeats, not units of time.
constexpr int32_t kRepeatDelay = 20;
constexpr int32_t kRepeatEvery = 4;

// A symbol key and its characters: US, US with Shift, Japanese, Japanese
// with Shift (0: none).
struct SymbolKey {
    int32_t key;
    char chars[4];
};
constexpr SymbolKey kSymbolKeys[] = {
    {0x20, {' ', ' ', ' ', ' '}},  {0xBA, {';', ':', ':', '*'}},   {0xBB, {'=', '+', ';', '+'}},
    {0xBC, {',', '<', ',', '<'}},  {0xBD, {'-', '_', '-', '='}},   {0xBE, {'.', '>', '.', '>'}},
    {0xBF, {'/', '?', '/', '?'}},  {0xC0, {'`', '~', '@', '`'}},   {0xDB, {'[', '{', '[', '{'}},
    {0xDC, {'\\', '|', '\\', '|'}}, {0xDD, {']', '}', ']', '}'}},  {0xDE, {'\'', '"', '^', '~'}},
    {0xE2, {0, 0, '\\', '_'}},     {0x6A, {'*', 0, '*', 0}},       {0x6B, {'+', 0, '+', 0}},
    {0x6D, {'-', 0, '-', 0}},      {0x6E, {'.', 0, '.', 0}},       {0x6F, {'/', 0, '/', 0}},
    {0x31, {0, '!', 0, '!'}},      {0x32, {0, '@', 0, '"'}},       {0x33, {0, '#', 0, '#'}},
    {0x34, {0, '$', 0, '$'}},      {0x35, {0, '%', 0, '%'}},       {0x36, {0, '^', 0, '&'}},
    {0x37, {0, '&', 0, '\''}},     {0x38, {0, '*', 0, '('}},       {0x39, {0, '(', 0, ')'}},
    {0x30, {0, ')', 0, 0}},
};

// Meaningful just for the first byte of a character, so scans start from a known character
// boundary.
bool IsLead(char c) { return uint8_t(c) & 0x80; }

// The owner pad (pad 0 of the menu pads) while no input lock is held.
PadState OwnerPad() {
    PadState view;
    PadState_Init(view);
    if (PadInputLock_Current() <= 0) view.MergePad(g_MenuPadInput, 0, kPadDirRepeat);
    return view;
}

}  // namespace

CIme::CIme(CImeServices services) : services_(std::move(services)) {
    // Unset services get a default here, so the other methods can call them without a check. For
    // decideKey and cancelKey, 0 means that no key is bound.
    if (!services_.keyboard) services_.keyboard = [] { return Input_GetManager().GetKeyboard(); };
    if (!services_.decideKey) services_.decideKey = [] { return 0; };
    if (!services_.cancelKey) services_.cancelKey = [] { return 0; };
    if (!services_.padDecide) services_.padDecide = [] { return PadState_CheckDecide(OwnerPad(), kPadTestPressed) != 0; };
    if (!services_.padCancel) services_.padCancel = [] { return PadState_CheckCancel(OwnerPad(), kPadTestPressed) != 0; };
    // The callback holds `this`, so the object must stay at its address while registered, and the
    // destructor has to unlisten.
    StoreTextInput_Listen(this, [this](const StoreGamepadTextDismissed& notice) { OnGamepadTextInputDismissed(notice); });
}

CIme::~CIme() { StoreTextInput_Unlisten(this); }

bool CIme::Open() {
    if (active) return false;
    result = kImeEditing;
    // A cancelled session leaves this as it is, so resultText then still holds the initial text.
    resultText = initialText;
    // strncpy writes no terminator when it fills its limit; the zeroed last byte supplies it.
    std::memset(text, 0, sizeof text);
    std::strncpy(text, initialText.c_str(), kImeTextBytes - 1);
    cursor = int32_t(std::strlen(text));
    editRepeat = leftRepeat = rightRepeat = 0;
    active = true;
    overlayFinished = overlayCancelled = false;
    const uint64_t controller = StoreInput_ControllerForGamepadIndex(0);
    // Tested left to right: the overlay is requested only when a controller exists and its kind
    // supports one. If any step fails, overlayOpen stays false and later notices are ignored.
    overlayOpen = controller != 0 && StoreInput_KindHasTextOverlay(StoreInput_InputTypeForHandle(controller)) &&
                  StoreUtils_ShowGamepadTextInput(0, 0, "", uint32_t(maxChars), text);
    return true;
}

void CIme::OnGamepadTextInputDismissed(const StoreGamepadTextDismissed& notice) {
    if (!overlayOpen) return;
    overlayOpen = false;
    overlayFinished = true;
    if (!notice.submitted) {
        overlayCancelled = true;
        return;
    }
    // Unchanged text returns early, which leaves the cursor where it was instead of moving it to
    // the end.
    if (notice.text == text) return;
    // The overlay's text comes from outside the game: only whole characters
    // that fit the edit text are taken.
    char entered[kImeTextBytes];
    BoundedText out(entered, kImeTextBytes);
    for (size_t i = 0; i < notice.text.size() && notice.text[i];) {
        // A high-bit byte takes the next byte with it; at the end of the text, or before a zero
        // byte, it counts as one byte.
        const size_t n = IsLead(notice.text[i]) && i + 1 < notice.text.size() && notice.text[i + 1] ? 2 : 1;
        out.Put(notice.text.data() + i, uint32_t(n));
        i += n;
    }
    std::memcpy(text, entered, out.Length() + 1);
    cursor = int32_t(out.Length());
}

bool CIme::GetResultText(char* out, size_t size) const {
    // The size must exceed the length to leave room for the terminator: a text of 5 bytes needs at
    // least 6.
    if (result != kImeConfirmed || size <= resultText.size()) return false;
    std::memcpy(out, resultText.c_str(), resultText.size() + 1);
    return true;
}

bool CIme::Down(int32_t key) const {
    const qox::InputDevice* keyboard = services_.keyboard();
    return keyboard && keyboard->IsHeld(key);
}

bool CIme::Pressed(int32_t key) const {
    const qox::InputDevice* keyboard = services_.keyboard();
    return keyboard && keyboard->IsPressed(key);
}

bool CIme::Repeats(int32_t& count) {
    // Acts at counts 0, 24, 28, 32 and so on: 20 is not above the delay, and 21 to 23 are not
    // multiples of 4. Callers set the count back to 0 once the key is up.
    const bool acts = count == 0 || (count > kRepeatDelay && count % kRepeatEvery == 0);
    ++count;
    return acts;
}

// Walks from the start, because the byte before `at` cannot tell whether it is a whole character
// or a second half. With a two-byte character followed by "a", `at` 3 gives 1 and `at` 2 gives 2;
// `at` 0 skips the loop and gives 0.
int32_t CIme::CharBefore(int32_t at) const {
    int32_t start = 0, length = 0;
    while (start + length < at) {
        start += length;
        length = IsLead(text[start]) && text[start + 1] ? 2 : 1;
    }
    return std::min(length, at);
}

int32_t CIme::CharacterCount() const {
    int32_t count = 0;
    for (size_t i = 0; text[i]; i += IsLead(text[i]) && text[i + 1] ? 2 : 1) ++count;
    return count;
}

bool CIme::EditKeys() {
    const bool back = Down(kVkBack), del = Down(kVkDelete);
    if (!back && !del) {
        editRepeat = 0;
        return false;
    }
    // The first frame of a hold fixes the mode until both keys are up; Backspace wins when both go
    // down together.
    if (editRepeat == 0) editIsDelete = !back;
    // Still true between repeats, so Update skips cursor movement and typing for as long as either
    // key is down.
    if (!Repeats(editRepeat)) return true;
    const int32_t length = int32_t(std::strlen(text));
    if (!editIsDelete && cursor > 0) {
        const int32_t n = CharBefore(cursor);
        // The + 1 moves the terminator too. In "abc" with the cursor at 2, two bytes move down to
        // index 1, giving "ac" and cursor 1.
        std::memmove(text + cursor - n, text + cursor, size_t(length - cursor + 1));
        cursor -= n;
    } else if (editIsDelete && cursor < length) {
        const int32_t n = IsLead(text[cursor]) && text[cursor + 1] ? 2 : 1;
        std::memmove(text + cursor, text + cursor + n, size_t(length - cursor - n + 1));
    }
    return true;
}

// Repeats is called before the edge test in both branches, so the count keeps running while the
// cursor is stuck at either end.
void CIme::MoveKeys() {
    if (!Down(kVkLeft)) {
        leftRepeat = 0;
    } else if (Repeats(leftRepeat) && cursor > 0) {
        cursor -= CharBefore(cursor);
    }
    if (!Down(kVkRight)) {
        rightRepeat = 0;
    } else if (Repeats(rightRepeat) && text[cursor]) {
        cursor += IsLead(text[cursor]) && text[cursor + 1] ? 2 : 1;
    }
}

// Gives at most one character per call, tried in the order letters, symbols, digit row, numeric
// pad.
char CIme::TypedCharacter() const {
    const bool shift = Down(kVkShift);
    for (int32_t key = kVkA; key <= kVkZ; ++key)
        if (Pressed(key)) return char((shift ? 'A' : 'a') + (key - kVkA));
    // Picks the column of SymbolKey::chars: the Japanese layout with Shift is 2 + 1 = 3, where key
    // 0x32 gives a double quote.
    const int32_t column = (services_.japaneseLayout ? 2 : 0) + (shift ? 1 : 0);
    const auto* symbol = std::find_if(std::begin(kSymbolKeys), std::end(kSymbolKeys),
                                      [this](const SymbolKey& k) { return Pressed(k.key); });
    // A 0 in the table falls through to the digits: key 0x31 without Shift has no symbol and gives
    // '1', with Shift it gives '!'.
    if (symbol != std::end(kSymbolKeys) && symbol->chars[column]) return symbol->chars[column];
    for (int32_t digit = 0; digit <= 9; ++digit)
        if (Pressed(kVk0 + digit)) return char('0' + digit);
    for (int32_t digit = 0; digit <= 9; ++digit)
        if (Pressed(kVkNumpad0 + digit)) return char('0' + digit);
    return 0;
}

void CIme::Insert(char c) {
    const size_t length = std::strlen(text);
    // Two limits apply: maxChars counts characters, kMaxTextLength counts bytes.
    if (CharacterCount() >= maxChars || length >= kMaxTextLength) return;
    std::memmove(text + cursor + 1, text + cursor, length - size_t(cursor) + 1);
    text[cursor++] = c;
}

bool CIme::Update() {
    if (!active) return false;
    // Handled before the keys, so a frame that ends the overlay's session applies no keyboard
    // input.
    if (overlayFinished) {
        overlayFinished = false;
        result = overlayCancelled ? kImeCancelled : kImeConfirmed;
        if (result == kImeConfirmed) resultText = text;
        active = false;
        return false;
    }
    bool decided = false, cancelled = false;
    // A pad button bound to a keyboard key confirms only while that key is
    // not being typed; Enter always does.
    const int32_t decideKey = services_.decideKey(), cancelKey = services_.cancelKey();
    if (Pressed(kVkReturn) || (services_.padDecide() && (decideKey == 0 || !Pressed(decideKey)))) {
        // Taken before the editing below, so a key typed in the same frame as the confirmation
        // changes `text` but not the result.
        resultText = text;
        decided = true;
    } else if (Pressed(kVkEscape) || (services_.padCancel() && (cancelKey == 0 || !Pressed(cancelKey)))) {
        decided = cancelled = true;
    }
    if (!EditKeys()) {
        MoveKeys();
        if (const char c = TypedCharacter()) Insert(c);
    }
    if (result == kImeEditing && decided) {
        result = cancelled ? kImeCancelled : kImeConfirmed;
        active = false;
        return false;
    }
    return true;
}
