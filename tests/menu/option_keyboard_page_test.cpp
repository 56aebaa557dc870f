// The keyboard pages played through fake pads and the keyboard device fed
// with key polls: what a capture takes, swaps and refuses, the defaults row,
// the key test's directions and buttons, the menu page's pause after a
// capture, and what reaches the settings record and the extra-key bytes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "input/fake_pad_backend.h"
#include "input/numpad_direction.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "menu/option_apply.h"
#include "menu/option_keyboard_page.h"
#include "menu/system_setting_record.h"
#include "replay/save/system_save.h"
#include "scene/option_page.h"
#include "support/menu_cues.h"

namespace {

constexpr int32_t kKeyDecide = 3;  // decide with the fixture's swap flag
constexpr int32_t kKeyClear = 9;

class KeyboardPageTest : public PadViewTest {
protected:
    void SetUp() override {
        PadViewTest::SetUp();
        Input_Init(backend);
        Menu_InstallSettingServices();
        Menu_InstallOptionPages();
        SystemSave_Reset();
        Option_ApplySettings();
    }
    void TearDown() override {
        page.reset();
        OptionPage_UnregisterAll();
        OptionPage_SetServices({});
        Input_Release();
        Input_SetServices({});
        PadViewTest::TearDown();
    }

    void Open(int32_t kind) {
        std::unique_ptr<COptionCSComponent> made = OptionPage_Create(kind);
        ASSERT_TRUE(made);
        page.reset(static_cast<KeyboardPage*>(made.release()));
        page->BuildItems();
        page->StartOpen(kOptionPageFadeSteps, kOptionInputAny);
        for (int i = 0; i < kOptionPageFadeSteps; ++i) Frame();
        cues.Take();
    }
    // One frame with these keys held (pressed when they were not held the
    // frame before) and these pad-0 buttons pressed.
    int32_t Frame(std::initializer_list<uint8_t> keys = {}, std::initializer_list<int32_t> buttons = {},
                  uint8_t dir = 0) {
        uint8_t state[kVirtualKeyCount] = {};
        for (uint8_t key : keys) state[key] = 0x80;
        Input_GetManager().GetKeyboard()->SetState(1, state);
        for (int32_t button : buttons) menu.pads[0].buttons[button] = kPressedNow;
        if (dir) menu.pads[0].dir = menu.pads[0].repeatDir = Dir(dir, dir, 0);
        const int32_t result = page->Update();
        menu.pads[0] = PadRecord{};
        return result;
    }
    // Presses a key alone (released on the next frame).
    int32_t Tap(uint8_t key) {
        const int32_t result = Frame({key});
        Frame();
        return result;
    }
    // The cursor to a row of column 0 from row 0, then decide to capture.
    void CaptureAt(int32_t row) {
        page->cursorRow = row;
        Frame({}, {kKeyDecide});
        ASSERT_EQ(page->captureColumn, 0);
        cues.Take();
    }
    uint8_t Stored(int32_t player, int32_t entry) const {
        if (entry < kSettingBattleKeyBytes) return SystemSetting_Live().BattleKeys(player)[entry];
        return g_SystemSave.image[kSysOptionWord + size_t(2 * player + entry - kSettingBattleKeyBytes)];
    }

    FakePadBackend backend;
    MenuCueRecorder cues{{143, 150, 156}};
    std::unique_ptr<KeyboardPage> page;
};

TEST_F(KeyboardPageTest, CaptureRefusesUnnamedKeysSwapsHeldKeysAndKeepsPlayerOnesMainKeys) {
    Open(kOptionPageKeyboard);
    for (uint8_t key : {uint8_t(0x1B), uint8_t(0x2D), uint8_t(0x78)}) {
        SCOPED_TRACE(int(key));
        CaptureAt(4);
        Tap(key);
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
        EXPECT_EQ(page->captureColumn, -1) << "any key ends the wait";
        EXPECT_EQ(Stored(0, 4), 'U');
    }

    // Player 1's entry 4 takes player 2's entry 5 (keypad 5): they swap.
    CaptureAt(4);
    Tap(0x65);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    EXPECT_EQ(Stored(0, 4), 0x65);
    EXPECT_EQ(Stored(1, 5), 'U');

    // W is player 1's up key: an empty entry may not take it.
    CaptureAt(9);
    Tap('W');
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
    EXPECT_EQ(Stored(0, 9), 0);
    EXPECT_EQ(Stored(0, 0), 'W');
    // With F in entry 9, W moves there and up takes F.
    CaptureAt(9);
    Tap('F');
    CaptureAt(9);
    Tap('W');
    EXPECT_EQ(Stored(0, 9), 'W');
    EXPECT_EQ(Stored(0, 0), 'F');
    // The key the entry already holds changes nothing.
    CaptureAt(9);
    Tap('W');
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    EXPECT_EQ(Stored(0, 9), 'W');
    EXPECT_EQ(Stored(0, 0), 'F');
    // A side-specific Shift is what the entry stores, not the generic code
    // the keyboard reports with it.
    CaptureAt(14);
    Frame({0x10, 0xA0});
    EXPECT_EQ(Stored(0, 14), 0xA0) << "entries 14 and 15 live in the extra-key bytes";
    EXPECT_TRUE(g_SystemSave.dirty);
}

TEST_F(KeyboardPageTest, ClearSparesPlayerOnesMainEntriesAndTheDefaultsRowZeroesTheExtraKeys) {
    SystemSettingRecord(SystemSetting_Live()).SetWord(kSetKeyboardPlayer2, 1);
    Option_ApplySettings();
    Open(kOptionPageKeyboard);
    ASSERT_TRUE(page->SecondColumnShown());
    page->cursorRow = 7;
    Frame({}, {kKeyClear});
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
    EXPECT_EQ(Stored(0, 7), 'J');
    page->cursorColumn = 1;
    Frame({}, {kKeyClear});
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    EXPECT_EQ(Stored(1, 7), 0) << "player 2's keys all clear";

    g_SystemSave.image[kSysOptionWord + 1] = 'Z';
    page->cursorColumn = 0;
    page->cursorRow = kKeyboardBattleDefaultsRow;
    Frame({}, {kKeyDecide});
    for (int32_t player = 0; player < 2; ++player)
        for (int32_t entry = 0; entry < kKeyboardBattleEntries; ++entry)
            EXPECT_EQ(Stored(player, entry), BattleKeyDefaults[player][entry]) << player << " " << entry;
}

TEST_F(KeyboardPageTest, TheKeyTestShowsHeldDirectionsAsOneNumpadValueWithTheButtonBits) {
    SystemSettingRecord(SystemSetting_Live()).SetWord(kSetKeyboardPlayer2, 1);
    Option_ApplySettings();
    Open(kOptionPageKeyboard);
    page->cursorRow = kKeyboardTestRow;
    Frame({}, {kKeyDecide});
    for (int i = 0; i < 8; ++i) Frame();
    ASSERT_EQ(page->keyTest[0].state, kKeyboardTestOn);
    ASSERT_EQ(page->keyTest[1].state, kKeyboardTestOn);
    struct Case {
        std::vector<uint8_t> keys;
        int32_t player;
        int32_t direction;
        int32_t buttons;
    } cases[] = {
        {{'W', 'D'}, 0, kDirUpRight, 0}, {{'W', 'S'}, 0, kDirNone, 0}, {{'W', 'D', 'U'}, 0, kDirUpRight, 1},
        {{'W'}, 0, kDirUp, 0},            {{0x26, 0x27}, 1, kDirUpRight, 0}, {{'J', 'K'}, 0, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        uint8_t state[kVirtualKeyCount] = {};
        for (uint8_t key : c.keys) state[key] = 0x80;
        Input_GetManager().GetKeyboard()->SetState(1, state);
        page->Update();
        EXPECT_EQ(page->keyTest[c.player].inputMask >> 16, c.direction);
        EXPECT_EQ(page->keyTest[c.player].inputMask & 0xFF, c.buttons);
        EXPECT_EQ(page->keyTest[1 - c.player].inputMask, 0) << "the other player's test shows nothing";
        Frame();
    }
    Frame({}, {kSubButton});
    EXPECT_EQ(page->keyTest[0].state, kKeyboardTestFadeOut);
    EXPECT_EQ(page->keyTest[1].state, kKeyboardTestFadeOut);
}

TEST_F(KeyboardPageTest, TheMenuPageIgnoresInputForFourFramesAfterACaptureButNotAfterARefusal) {
    Open(kOptionPageKeyboardMenu);
    CaptureAt(8);
    Tap('F');
    EXPECT_EQ(SystemSetting_Live().MenuKeys(0)[8], 'F');
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame({}, {kSubButton}), kOptionPageStay) << i;
    EXPECT_EQ(Frame({}, {kSubButton}), kOptionPageLeave);

    // K is player 1's entry 4, kept for an empty entry on this page too.
    Open(kOptionPageKeyboardMenu);
    page->keyRows[0][9] = 0;
    CaptureAt(9);
    Tap('K');
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});
    EXPECT_EQ(page->keyRows[0][4], 'K');
    EXPECT_EQ(Frame({}, {kSubButton}), kOptionPageLeave) << "a refusal leaves no pause";
}

}  // namespace
