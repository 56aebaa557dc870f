// The keyboard pages: the battle keys (kind 5) and the menu keys (kind 6) of
// the one or two players who play on the keyboard. Each shows a column per
// keyboard player and a row per key; decide on a key row waits for the next
// key pressed and gives it to that row. A key one entry already holds moves:
// the two entries swap keys. Player 1's directions and main buttons can be
// neither cleared nor taken away for an empty entry, so the keyboard always
// keeps a way to play and to move through the menus.
//
// Keys are Windows virtual-key codes, one byte each, 0 for none; only keys
// with a name (Key_Name) can be given. Every change goes into the settings
// record at once (battle keys 0-13 and menu keys 0-13 per player) and the
// battle page's entries 14 and 15 into the four extra-key bytes of the
// system save beside it; the input layer reads both from there.
//
// The battle page also runs a key test: the held keys of each column show as
// a numpad direction and button bits until the sub button ends it. The menu
// page ignores input for four frames after a capture, so the key just given
// does not at once act as a menu key.
//
// The pages use the framework's window and animation only: they read the
// pads and keyboard themselves and draw their own grid. The owner (the
// options list, the keyboard screen, a mode page) gets them from the page
// factory with the columns already set up (KeyboardPage_SetupColumns).
#pragma once
#include <cstdint>

#include "scene/option_page.h"
#include "scene/sys_window_sheets.h"

constexpr int32_t kKeyboardColumns = 2;
constexpr int32_t kKeyboardEntryBytes = 16;
constexpr int32_t kKeyboardExtraKeysPerPlayer = 2;
constexpr int32_t kKeyboardCaptureCooldown = 5;

// Battle page rows: entries 0-15, then the key test, defaults and back.
constexpr int32_t kKeyboardBattleRows = 19;
constexpr int32_t kKeyboardBattleEntries = 16;
constexpr int32_t kKeyboardTestRow = 16;
constexpr int32_t kKeyboardBattleDefaultsRow = 17;
constexpr int32_t kKeyboardBattleBackRow = 18;
// Menu page rows: entries 0-13, then defaults and back.
constexpr int32_t kKeyboardMenuRows = 16;
constexpr int32_t kKeyboardMenuEntries = 14;
constexpr int32_t kKeyboardMenuDefaultsRow = 14;
constexpr int32_t kKeyboardMenuBackRow = 15;

enum KeyboardTestState : int32_t {
    kKeyboardTestOff = 0,
    kKeyboardTestFadeIn = 1,
    kKeyboardTestOn = 10,
    kKeyboardTestFadeOut = 255,
};

// The factory keys of players 1 and 2.
extern const uint8_t BattleKeyDefaults[kKeyboardColumns][kKeyboardEntryBytes];
extern const uint8_t MenuKeyDefaults[kKeyboardColumns][kKeyboardEntryBytes];

// What a held key shows in the key test: numpad direction in bits 16-23,
// button bits in bits 0-7.
struct KeyboardTest {
    int32_t inputMask = 0;
    int32_t firstDirection = -1;
    int32_t state = kKeyboardTestOff;
    int32_t alpha = 0;
};

// What tells the two pages apart.
struct KeyboardPageSpec {
    bool battle;
    int32_t rows;
    int32_t entries;
    int32_t protectedEntries;
    int32_t defaultsRow;
    int32_t backRow;
    const uint8_t (*defaults)[kKeyboardEntryBytes];
    const char* title;
    int32_t rowPitch;
    int32_t glyphScale;
    int32_t frameHeight;
    int32_t labelBase;     // row label y = (pitch x i - labelBase) x ratio + cy + rowsTop
    int32_t rowsTop;
    int32_t columnBase;    // column top = cy - columnBase x ratio - columnGap
    int32_t columnGap;
    int32_t actionBase;    // first action row's label below the column top
    int32_t panelHeight;
    int32_t panelTop;      // capture panel top = cy - panelTop
    int32_t panelText;     // its first text at cy - panelText, the second 40 lower
};

class KeyboardPage : public COptionCSComponent {
public:
    explicit KeyboardPage(const KeyboardPageSpec& spec);
    // Does nothing: the factory keys are the page's defaults row.
    void ResetToDefaults() override {}
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;
    int32_t Update() override;
    void Draw() override;
    uint32_t GetValueColor(int32_t, int32_t, uint32_t colour) override { return colour; }

    // Player 0 or 1 and entry of the first entry holding the key, player 1's
    // row first; false when no entry holds it.
    bool FindKey(int32_t key, int32_t& player, int32_t& entry) const;
    bool SecondColumnShown() const { return columnPlayer[1] >= 0; }
    const KeyboardPageSpec& Spec() const { return spec; }
    // Where the title stands: in the frame's top edge band, centred (its
    // left edge at least 40). The frame's outer edges as the page draws
    // it now, its edge cells included.
    SysSheetRect TitleRect() const;
    SysSheetRect FrameRect() const;

    int32_t captureColumn = -1;
    int32_t columnPlayer[kKeyboardColumns] = {-1, -1};
    int32_t secondPad[kKeyboardColumns] = {-1, -1};
    int32_t cursorColumn = 0;
    int32_t cursorRow = 0;
    uint8_t keyRows[kKeyboardColumns][kKeyboardEntryBytes + 3] = {};
    // Battle page: decide, up, right, down and left of each player's menu
    // keys, taken when the page is made; player 2's only while the keyboard
    // plays player 2.
    uint8_t menuKeySnapshot[kKeyboardColumns][5] = {};
    KeyboardTest keyTest[kKeyboardColumns];
    int32_t captureCooldown = 0;

private:
    // One player's input for the frame: 1 used it, 0 did not, -1 leave.
    int32_t InputStep(int32_t column);
    int32_t Capture();
    void StepKeyTest(int32_t column, const PadState& viewA);
    bool SnapshotKeyPressed(int32_t slot) const;
    void SetDefaults();
    void StoreChange();
    void DrawColumn(int32_t column, int32_t x, int32_t top, uint32_t white);
    void DrawKeyTest(int32_t column, int32_t x, int32_t top);
    int32_t ColumnX(int32_t column) const;

    KeyboardPageSpec spec;
};

class COptionKeyboard : public KeyboardPage {
public:
    COptionKeyboard();
};

class COptionKeyboardMenu : public KeyboardPage {
public:
    COptionKeyboardMenu();
};

// Column 0 shows keyboard player 1 and reads pad 0; column 1 shows player 2
// and reads pad 1, shown only while the keyboard plays player 2 (a hidden
// column is neither drawn nor read). The second pads are 0 and 1.
void KeyboardPage_SetupColumns(KeyboardPage& page);
