// The one-line text entry behind the game's name and text fields (room
// names and passwords, search words, the player name): typing on the
// keyboard with a cursor, Backspace, Delete and the arrow keys with a
// held-key repeat, Enter or the pad's decide to confirm, Escape or the pad's
// cancel to cancel. The owner opens it with a text and a character limit,
// steps it once a frame and reads the result when Update answers false.
//
// Text is 8-bit: a byte with its high bit set starts a two-byte character,
// which counts as one towards the limit and moves and deletes as one.
// Typed characters are always one byte. When the store reports a controller
// whose overlay offers a gamepad keyboard, Open opens it too and the entry
// ends with the text the overlay hands back; on this platform the store
// reports no controller (services/store_text_input.h), so the keyboard and
// the pads type.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "input/input_devices.h"

struct StoreGamepadTextDismissed;

constexpr size_t kImeTextBytes = 256;
constexpr int32_t kImeDefaultMaxChars = 16;

enum ImeResult : int32_t { kImeEditing = 0, kImeConfirmed = 1, kImeCancelled = 2 };

// Where the entry reads its keys; an empty entry takes the game's own.
struct CImeServices {
    std::function<const qox::InputDevice*()> keyboard;  // the input manager's keyboard
    std::function<int32_t()> decideKey;  // virtual key bound to the pad's decide; 0 none
    std::function<int32_t()> cancelKey;
    // The pad's decide and cancel this frame (the owner pad through the
    // input locks).
    std::function<bool()> padDecide;
    std::function<bool()> padCancel;
    bool japaneseLayout = false;
};

class CIme {
public:
    explicit CIme(CImeServices services = {});
    // Leaves the store's overlay notices.
    virtual ~CIme();
    CIme(const CIme&) = delete;
    CIme& operator=(const CIme&) = delete;

    void SetInitialText(const std::string& text) { initialText = text; }
    void SetDefaultMaxLength() { maxChars = kImeDefaultMaxChars; }
    // false while open; otherwise starts from the initial text with the
    // cursor at its end.
    bool Open();
    // One frame; true while entry goes on, false once it ended (this frame
    // or before). Once the overlay has closed, the entry ends with the edit
    // text: confirmed when the player submitted it, else cancelled.
    bool Update();
    // The store's notice that its overlay text input closed; ignored unless
    // this entry opened the overlay. A submitted text that differs replaces
    // the edit text, cut to the edit text's 255 bytes at a character
    // boundary, with the cursor at its end.
    void OnGamepadTextInputDismissed(const StoreGamepadTextDismissed& notice);
    bool IsActive() const { return active; }
    bool IsOverlayOpen() const { return overlayOpen; }
    int32_t GetCursor() const { return cursor; }
    const char* GetText() const { return text; }
    // The confirmed text, when entry was confirmed and it fits size bytes.
    bool GetResultText(char* out, size_t size) const;

    int32_t maxChars = kImeDefaultMaxChars;
    int32_t result = kImeEditing;
    std::string resultText;

private:
    // Whether a held key acts this frame: its first frame, then every fourth
    // after 20 more; counts the frame.
    static bool Repeats(int32_t& count);
    bool Down(int32_t key) const;
    bool Pressed(int32_t key) const;
    bool EditKeys();
    void MoveKeys();
    char TypedCharacter() const;
    void Insert(char c);
    int32_t CharacterCount() const;
    int32_t CharBefore(int32_t at) const;

    CImeServices services_;
    bool active = false;
    char text[kImeTextBytes] = {};
    int32_t editRepeat = 0;
    bool editIsDelete = false;
    int32_t leftRepeat = 0;
    int32_t rightRepeat = 0;
    int32_t cursor = 0;
    std::string initialText;
    bool overlayOpen = false;
    bool overlayFinished = false;
    bool overlayCancelled = false;
};
