/*
 * Runs two key assignment pages from one class, told apart by a KeyboardPageSpec. After
 * construction, KeyboardPage_SetupColumns gives the page its columns and BuildItems loads keyRows
 * from the saved bytes. Update then takes input through InputStep, which moves the cursor,
 * captures or clears a key, or drives the key test, and afterwards copies keyRows back out. Those
 * rows are the working copy that input, storage and drawing share, so they must be loaded before
 * the first Update, or empty rows would be stored over the saved keys.
 */
#include "menu/option_keyboard_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/draw_list.h"
#include "input/input_devices.h"
#include "input/key_names.h"
#include "input/numpad_direction.h"
#include "menu/option_apply.h"
#include "menu/option_input_icons.h"
#include "menu/system_setting_record.h"
#include "replay/save/system_save.h"
#include "scene/menu_sound.h"
#include "scene/option_text.h"
#include "scene/sys_window.h"
#include "systext/key_glyph.h"
#include "systext/key_glyph_sheet.h"
#include "systext/tagged_text.h"

// Eight keys are listed per player and the remaining bytes are 0, so entries 8 to 15 start with no
// key.
const uint8_t BattleKeyDefaults[kKeyboardColumns][kKeyboardEntryBytes] = {
    {'W', 'D', 'S', 'A', 'U', 'I', 'K', 'J'},
    {0x26, 0x27, 0x28, 0x25, 0x64, 0x65, 0x66, 0x61},
};
const uint8_t MenuKeyDefaults[kKeyboardColumns][kKeyboardEntryBytes] = {
    {'W', 'D', 'S', 'A', 'K', 'J', 'U', 'I', 'L', 'O', 0x0D, 0x08, 0xBB, 'P'},
    {0x26, 0x27, 0x28, 0x25, 0x66, 0x61, 0x64, 0x65, 0x62, 0x63, 0x67, 0x69, 0x60, 0x6E},
};

namespace {
constexpr int32_t kKeyLabelRow = 29;
constexpr int32_t kKeyHeaderRow = 61;
constexpr int32_t kKeyCaptionOneRow = 69;
constexpr int32_t kKeyCaptureRow = 70;
constexpr int32_t kKeyCaptionTwoRow = 76;
// The chosen row's band: as tall as a row's key mark, half covering.
constexpr int32_t kKeyRowBandHeight = 30;
constexpr int32_t kKeyRowBandAlpha = 128;
constexpr int32_t kKeyLayer = 20;
constexpr int32_t kKeyFrameWidth = 720;
// The title's top below the frame's outer top edge.
constexpr int32_t kKeyTitleInset = 10;
constexpr int32_t kKeyWindowHeight = 738;
constexpr int32_t kKeyColumnStep = 320;
constexpr int32_t kKeyPanelWidth = 320;
constexpr int32_t kKeyAlphaStep = 32;
constexpr int32_t kSubButton2 = 9;
constexpr uint32_t kKeyPanelColour = 0xC0404040u;
constexpr uint32_t kKeyHeaderColour = 0xFFE800u;
// The generic Shift, Ctrl and Alt codes: the keyboard reports the side
// codes with them, and those are what an entry stores.
constexpr int32_t kGenericShift = 0x10;
constexpr int32_t kGenericAlt = 0x12;
// Menu-key snapshot slots and the menu-key entries they copy.
constexpr int32_t kSnapDecide = 0, kSnapUp = 1, kSnapRight = 2, kSnapDown = 3, kSnapLeft = 4;
// Decide comes from entry 5, the menu page's A row, and the four directions from entries 0 to 3.
constexpr int32_t kSnapshotEntries[5] = {5, 0, 1, 2, 3};
// Key test: the numpad direction of entries 0-3 and the button bits of
// entries 4-12.
constexpr int32_t kTestDirections[4] = {kDirUp, kDirRight, kDirDown, kDirLeft};
// Indexed by entry minus 4, as sums of A 1, B 2, C 4 and D 8: entry 9 gives 9, which is A with D.
constexpr int32_t kTestButtons[9] = {1, 2, 4, 8, 3, 9, 6, 7, 15};
const char* const kDirectionLabels[4] = {"UP", "RIGHT", "DOWN", "LEFT"};
const char* const kMenuKeyLabels[kKeyboardMenuEntries] = {"UP", "RIGHT", "DOWN", "LEFT", "B",     "A",    "X",
                                                          "Y",  "R1",    "L1",   "START", "BACK", "R2", "L2"};
// Label cells of the battle page's rows 4-18 in the option text row 29.
constexpr int32_t kBattleLabelCells[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 11, 12};

const char* KeyText(int32_t row, int32_t cell) {
    // A missing cell becomes an empty text, because the column header passes the result to
    // snprintf as %s, which must not get a null pointer.
    const char* text = OptionText_GetCell(row, cell);
    return text ? text : "";
}

// Alpha goes into the top byte, so 128 gives 0x80FFFFFF. The clamp keeps a value such as 300 from
// overflowing that byte.
uint32_t KeyWhite(int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu; }

uint8_t* KeyExtraBytes() { return g_SystemSave.image.data() + kSysOptionWord; }

bool KeyIsVertical(int32_t entry) { return entry == 0 || entry == 2; }

// Two held directions together: one vertical and one horizontal make the
// diagonal, two of one axis cancel out.
int32_t KeyCombineDirections(int32_t first, int32_t next) {
    // The arguments are entry numbers, not numpad values: 0 with 1 gives up-right, while 0 with 2
    // share the vertical axis and give none.
    if (KeyIsVertical(first) == KeyIsVertical(next)) return kDirNone;
    const bool up = first == 0 || next == 0;
    const bool right = first == 1 || next == 1;
    if (up) return right ? kDirUpRight : kDirUpLeft;
    return right ? kDirDownRight : kDirDownLeft;
}

// The first key from 0 to 255 (the generic modifier codes skipped) the
// keyboard reports pressed this frame, or 0.
int32_t KeyFirstPressed() {
    // The scan starts at 1 because 0 stands for no key. If several keys go down in one frame, the
    // lowest code wins.
    for (int32_t key = 1; key < kVirtualKeyCount; ++key)
        if ((key < kGenericShift || key > kGenericAlt) && Key_IsPressed(key)) return key;
    return 0;
}

void KeyReadView(PadState& view, int32_t pad) {
    // A hidden column has player -1 and so gets a freshly initialised view instead of a pad read.
    if (pad >= 0) PadState_GetPad(view, pad, 0);
    else PadState_Init(view);
}

bool KeyEitherDecides(const PadState& a, const PadState& b) {
    return PadState_CheckDecide(a, kPadTestPressed) || PadState_CheckDecide(b, kPadTestPressed);
}

bool KeyEitherInMask(const PadState& a, const PadState& b, uint32_t mask) {
    return PadState_AnyInMask(a, mask, kPadTestPressed) || PadState_AnyInMask(b, mask, kPadTestPressed);
}

// The glyph of a key centred on (x, y).
void KeyDrawGlyph(int32_t key, int32_t x, int32_t y, int32_t scale, uint32_t colour, int32_t layer) {
    // An entry without a key, or a key without a glyph, draws nothing and leaves just the row's
    // line.
    const int32_t glyph = key ? KeyGuide_GlyphOfKey(key) : -1;
    if (glyph < 0) return;
    SysText_DrawKeyGlyph(nullptr, x, y, scale, scale, glyph, KeyGlyphSheet_Get(), colour, layer);
}

// The titles stand inside the frame, in its top edge band (TitleRect). On
// the battle page the rows stand 28 pixels apart and begin 12 pixels lower,
// so that its column headers keep clear of the title and its last row still
// ends where it did.
constexpr KeyboardPageSpec kBattleSpec = {
    true, kKeyboardBattleRows, kKeyboardBattleEntries, 8, kKeyboardBattleDefaultsRow, kKeyboardBattleBackRow,
    BattleKeyDefaults, "<kg_keyboard_battle_settings>", 28, 90, 540, 175, 62, 175, 58, 448, 462, 248, 72,
};
// The values follow the field order of KeyboardPageSpec. The action base must stay pitch times
// entries (32 x 14 = 448 here, 28 x 16 = 448 on the battle page), so that the action rows carry on
// the grid's spacing.
constexpr KeyboardPageSpec kMenuSpec = {
    false, kKeyboardMenuRows, kKeyboardMenuEntries, 6, kKeyboardMenuDefaultsRow, kKeyboardMenuBackRow,
    MenuKeyDefaults, "<kg_keyboard_menu_settings>", 32, 100, 510, 170, 48, 170, 46, 448, 458, 231, 55,
};
}  // namespace

KeyboardPage::KeyboardPage(const KeyboardPageSpec& pageSpec) : spec(pageSpec) {
    layer = kKeyLayer;
    SetItemCount(0);
    // The menu page needs no snapshot, as SnapshotKeyPressed answers false there. The battle page
    // copies the menu keys once, here, so that they can steer its cursor.
    if (!spec.battle) return;
    const SystemSettingRecord record = SystemSetting_Live();
    const int32_t players = Option_KeyboardPlayer2() ? kKeyboardColumns : 1;
    for (int32_t p = 0; p < players; ++p)
        for (int32_t slot = 0; slot < 5; ++slot) menuKeySnapshot[p][slot] = record.MenuKeys(p)[kSnapshotEntries[slot]];
}

COptionKeyboard::COptionKeyboard() : KeyboardPage(kBattleSpec) {}

COptionKeyboardMenu::COptionKeyboardMenu() : KeyboardPage(kMenuSpec) {}

// Must run before the page is used: with the initial -1 values no column is drawn and no pad is
// read. Column 1's player of -1 is also what SecondColumnShown tests.
void KeyboardPage_SetupColumns(KeyboardPage& page) {
    page.columnPlayer[0] = 0;
    page.columnPlayer[1] = Option_KeyboardPlayer2() ? 1 : -1;
    page.secondPad[0] = 0;
    page.secondPad[1] = 1;
}

void KeyboardPage::WriteSettings() {
    SystemSettingRecord record = SystemSetting_Live();
    // Both players' rows are written even when column 1 is hidden. That keeps player 2's keys,
    // because ReadSettings loaded both rows too.
    for (int32_t p = 0; p < kKeyboardColumns; ++p) {
        if (spec.battle) {
            std::memcpy(record.Data() + kSetBattleKeyRows + kSettingBattleKeyBytes * p, keyRows[p], kSettingBattleKeyBytes);
            // The last two battle entries do not fit the record's row, so they go to the system
            // save, two bytes per player: player 2's start at offset 2. ReadSettings must split
            // the row the same way.
            std::memcpy(KeyExtraBytes() + kKeyboardExtraKeysPerPlayer * p, keyRows[p] + kSettingBattleKeyBytes,
                        kKeyboardExtraKeysPerPlayer);
        } else {
            std::memcpy(record.Data() + kSetMenuKeyRows + kSettingMenuKeyBytes * p, keyRows[p], kKeyboardMenuEntries);
        }
    }
}

void KeyboardPage::ReadSettings() {
    const SystemSettingRecord record = SystemSetting_Live();
    for (int32_t p = 0; p < kKeyboardColumns; ++p) {
        if (spec.battle) {
            std::memcpy(keyRows[p], record.BattleKeys(p), kSettingBattleKeyBytes);
            std::memcpy(keyRows[p] + kSettingBattleKeyBytes, KeyExtraBytes() + kKeyboardExtraKeysPerPlayer * p,
                        kKeyboardExtraKeysPerPlayer);
        } else {
            std::memcpy(keyRows[p], record.MenuKeys(p), kKeyboardMenuEntries);
        }
    }
}

void KeyboardPage::BuildItems() {
    SetWindow(kKeyWindowHeight);
    cursorAnim.SetType(kCursorDialog);
    for (KeyboardTest& test : keyTest) test = KeyboardTest{};
    // Loading belongs here, ahead of input, because Update stores keyRows on the frames it stays
    // open.
    ReadSettings();
}

bool KeyboardPage::FindKey(int32_t key, int32_t& player, int32_t& entry) const {
    // Hidden rows are searched as well, so a key player 2 holds is still found. Key 0 would match
    // the first empty entry, so callers pass real keys only.
    for (int32_t p = 0; p < kKeyboardColumns; ++p)
        for (int32_t e = 0; e < spec.entries; ++e)
            if (keyRows[p][e] == key) {
                player = p;
                entry = e;
                return true;
            }
    return false;
}

void KeyboardPage::StoreChange() {
    // Update also copies the rows out but sets no mark, so an edit has to come through here to be
    // noted as a change.
    OptionPage_MarkSettingsChanged();
    WriteSettings();
}

void KeyboardPage::SetDefaults() {
    // Both players are reset, whether or not column 1 is shown.
    for (int32_t p = 0; p < kKeyboardColumns; ++p) std::copy_n(spec.defaults[p], spec.entries, keyRows[p]);
    StoreChange();
}

int32_t KeyboardPage::Capture() {
    const int32_t key = KeyFirstPressed();
    // The capture stays open until a key arrives. Returning 0 lets Update try column 1, which
    // meets the same open capture and finds no key either.
    if (key == 0) return 0;
    captureColumn = -1;
    // A key that cannot be assigned ends the capture and leaves the entry as it was.
    if (!Key_IsAssignable(key)) {
        MenuSound_Play(kMenuSoundBack);
        return 1;
    }
    uint8_t& target = keyRows[cursorColumn][cursorRow];
    int32_t player = 0, entry = 0;
    if (FindKey(key, player, entry)) {
        // Player 1's directions and main buttons never lose their key to an
        // empty entry: the keyboard would be left without a way to play.
        if (target == 0 && player == 0 && entry < spec.protectedEntries) {
            MenuSound_Play(kMenuSoundBack);
            return 1;
        }
        keyRows[player][entry] = target;
    }
    target = uint8_t(key);
    StoreChange();
    MenuSound_Play(kMenuSoundConfirm);
    // Update takes one off at the end of this same frame, so a count of 5 leaves four frames
    // without input.
    if (!spec.battle) captureCooldown = kKeyboardCaptureCooldown;
    return 1;
}

void KeyboardPage::StepKeyTest(int32_t column, const PadState& viewA) {
    KeyboardTest& test = keyTest[column];
    // Keys are not read during either fade. In steps of 32 the alpha goes from 0 to 256 in eight
    // frames and is cut to 255; fading out takes eight frames as well.
    if (test.state == kKeyboardTestFadeIn) {
        test.alpha += kKeyAlphaStep;
        if (test.alpha >= 255) {
            test.alpha = 255;
            test.state = kKeyboardTestOn;
        }
        return;
    }
    if (test.state == kKeyboardTestFadeOut) {
        test.alpha -= kKeyAlphaStep;
        if (test.alpha <= 0) {
            test.alpha = 0;
            test.state = kKeyboardTestOff;
        }
        return;
    }
    // Each column's test shows only its own player's keys: a scan per
    // column into both records would meet every key twice and take a held
    // direction as two opposite ones.
    for (int32_t key = 1; key < kVirtualKeyCount; ++key) {
        if ((key >= kGenericShift && key <= kGenericAlt) || !Key_IsHeld(key) || !Key_IsAssignable(key)) continue;
        int32_t player = 0, entry = 0;
        // FindKey stops at the first holder, player 1's row first, so a key stored for both
        // players would show in player 1's column.
        if (!FindKey(key, player, entry) || player != columnPlayer[column]) continue;
        if (entry >= 4 && entry <= 12) {
            test.inputMask |= kTestButtons[entry - 4];
            continue;
        }
        // Entries 13 to 15 have no icon in the test and are passed over.
        if (entry > 3) continue;
        // The first direction found is kept as an entry number, since KeyCombineDirections works
        // on entries; alone it shows its plain numpad direction.
        const int32_t direction = test.firstDirection < 0 ? kTestDirections[entry] : KeyCombineDirections(test.firstDirection, entry);
        if (test.firstDirection < 0) test.firstDirection = entry;
        // The mask keeps the buttons already gathered and replaces the direction: up-right with A
        // becomes 0x90001.
        test.inputMask = (test.inputMask & 0xFF) | direction << 16;
    }
    // Either player's sub button ends the test for both columns, so they fade out together.
    if (PadState_CheckSubButton(viewA, kPadTestPressed)) {
        keyTest[0].state = kKeyboardTestFadeOut;
        if (SecondColumnShown()) keyTest[1].state = kKeyboardTestFadeOut;
    }
}

bool KeyboardPage::SnapshotKeyPressed(int32_t slot) const {
    if (!spec.battle) return false;
    if (Key_IsPressed(menuKeySnapshot[0][slot])) return true;
    // Either column's step sees both players' snapshot keys. Update therefore skips column 1 once
    // column 0 has used the frame, or one key press could act twice.
    return SecondColumnShown() && Key_IsPressed(menuKeySnapshot[1][slot]);
}

int32_t KeyboardPage::InputStep(int32_t column) {
    // The checks below run in order of priority, and the first that applies ends the step.
    if (captureCooldown > 0) return 0;
    PadState viewA, viewB;
    KeyReadView(viewA, columnPlayer[column]);
    KeyReadView(viewB, secondPad[column]);
    // Capture comes before all menu input, so the key meant for an entry cannot also move the
    // cursor or leave the page.
    if (captureColumn != -1) return Capture();
    if (spec.battle && keyTest[column].state != kKeyboardTestOff) {
        StepKeyTest(column, viewA);
        // Returning 0 lets Update go on to column 1, whose test has to advance in the same frame.
        return 0;
    }
    if (PadState_CheckSubButton(viewA, kPadTestPressed) || PadState_CheckSubButton(viewB, kPadTestPressed)) {
        MenuSound_Play(kMenuSoundConfirm);
        return -1;
    }
    const bool up = viewA.dir.newDir == kDirUp || viewB.dir.newDir == kDirUp || SnapshotKeyPressed(kSnapUp);
    const bool down = viewA.dir.newDir == kDirDown || viewB.dir.newDir == kDirDown || SnapshotKeyPressed(kSnapDown);
    if (up || down) {
        // Adding rows - 1 steps up without going negative: on the 19 battle rows, up from row 0
        // gives 18 and down from 18 gives 0.
        cursorRow = (cursorRow + (up ? spec.rows - 1 : 1)) % spec.rows;
        MenuSound_Play(kMenuSoundMove);
        return 1;
    }
    if (SecondColumnShown()) {
        const bool left = viewA.dir.newDir == kDirLeft || SnapshotKeyPressed(kSnapLeft);
        const bool right = viewA.dir.newDir == kDirRight || SnapshotKeyPressed(kSnapRight);
        if (left || right) {
            // With two columns, left and right both come down to the same switch.
            cursorColumn = 1 - cursorColumn;
            MenuSound_Play(kMenuSoundMove);
            return 1;
        }
    }
    if (KeyEitherDecides(viewA, viewB) || SnapshotKeyPressed(kSnapDecide)) {
        MenuSound_Play(kMenuSoundConfirm);
        if (spec.battle && cursorRow == kKeyboardTestRow) {
            for (int32_t k = 0; k < (SecondColumnShown() ? kKeyboardColumns : 1); ++k) {
                keyTest[k].state = kKeyboardTestFadeIn;
                keyTest[k].alpha = 0;
            }
            return 0;
        }
        // The test, defaults and back rows are dealt with first, so a capture begins only on an
        // entry row. The cursor cannot move while it is open, which keeps Capture's index within
        // keyRows.
        if (cursorRow == spec.defaultsRow) SetDefaults();
        else if (cursorRow == spec.backRow) return -1;
        else captureColumn = cursorColumn;
        // Returning 1 ends input for this frame. Otherwise column 1's step would find the capture
        // open and could take the deciding key itself as the new key.
        return 1;
    }
    if (KeyEitherInMask(viewA, viewB, 1u << kSubButton2)) {
        // Protection covers player 1's first eight battle entries or first six menu entries;
        // player 2's can be cleared freely.
        if (cursorColumn == 0 && cursorRow < spec.protectedEntries) {
            MenuSound_Play(kMenuSoundBack);
        } else {
            if (cursorRow < spec.entries) keyRows[cursorColumn][cursorRow] = 0;
            StoreChange();
            MenuSound_Play(kMenuSoundConfirm);
        }
        return 1;
    }
    return 0;
}

int32_t KeyboardPage::Update() {
    // StepKeyTest only adds to these values, so without the reset a released key would stay on
    // show.
    for (KeyboardTest& test : keyTest) {
        test.inputMask = 0;
        test.firstDirection = -1;
    }
    if (!closing && !IsAnimating()) {
        const int32_t first = InputStep(0);
        // Leaving skips the write below, but nothing is lost: captures, clears and defaults were
        // stored when they happened.
        if (first < 0) return kOptionPageLeave;
        if (first == 0 && SecondColumnShown() && InputStep(1) < 0) return kOptionPageLeave;
    }
    StepAnimation();
    WriteSettings();
    if (captureCooldown > 0) --captureCooldown;
    return kOptionPageStay;
}

int32_t KeyboardPage::ColumnX(int32_t column) const { return centerX + kKeyColumnStep * column; }

void KeyboardPage::DrawColumn(int32_t column, int32_t x, int32_t top, uint32_t white) {
    const float r = openRatio;
    const uint32_t alpha = white & 0xFF000000u;
    char header[128];
    // Players count from 0 in the code and from 1 on screen.
    std::snprintf(header, sizeof header, "%s%d%s", KeyText(kKeyHeaderRow, 0), columnPlayer[column] + 1,
                  KeyText(kKeyHeaderRow, 1));
    // The header stands 33 pixels above the column top that Draw works out from the same base and
    // gap.
    SysWin_DrawFont3Text(x, centerY - int32_t(float(spec.columnBase) * r) - spec.columnGap - 33, header,
                         alpha | kKeyHeaderColour, layer, 1);
    for (int32_t i = 0; i < spec.entries; ++i) {
        // Offsets are multiplied by the open ratio, so the rows spread out as the window opens:
        // battle row 3 is 84 pixels down at ratio 1 and 42 at one half.
        const int32_t y = int32_t(float(spec.rowPitch * i) * r) + top + 8;
        KeyDrawGlyph(keyRows[column][i], x, y, spec.glyphScale, white, layer);
        if (menuTexture)
            DrawList_AddTexRect(nullptr, menuTexture, x - 105, y + 14, 210, 8, 384, 440, 272, 8, white, 0, layer, 0);
    }
}

void KeyboardPage::DrawKeyTest(int32_t column, int32_t x, int32_t top) {
    const KeyboardTest& test = keyTest[column];
    // This is the first action row, which on the battle page is the key test row.
    const int32_t h = top + int32_t(float(spec.actionBase) * openRatio);
    const int32_t testLayer = layer + (SecondColumnShown() ? 2 : 1);
    const int32_t iconX = !SecondColumnShown() ? x - 50 : column == 0 ? x : x - 180;
    InputIcons_Draw(iconX, h - 4, test.inputMask >> 16 & 0xFF, test.inputMask & 0xF, KeyWhite(test.alpha), testLayer);
    // The label, frame and prompt are shared by both columns, so column 0 draws them once, moved
    // 160 pixels right to the midpoint when two columns show.
    if (column != 0) return;
    const int32_t x0 = x + (SecondColumnShown() ? 160 : 0);
    const uint32_t first = KeyWhite(keyTest[0].alpha);
    SysWin_DrawFont3Text(x0, h - 56, KeyText(kKeyLabelRow, 15), first, layer + 1, 1);
    SysWin_DrawFrame(x0, h, 80, 20, first, layer + 1);
    const char* prompt = "%START%<kg_return>";
    const int32_t width = SysText_MeasureTagged(prompt, 100, 100, 0);
    // The prompt ends at x0 + 206, so its left edge depends on the measured width, but is never
    // less than 40.
    SysText_DrawTaggedScaled(std::max(40, x0 + 206 - width), h + 20, prompt, iconTexture, first, layer + 1, false, 100,
                             100, 0);
}

// The title stands in the frame's top edge band, above the column headers:
// inside the page, so that over a fight it stays clear of the battle clock,
// which the frame covers there.
SysSheetRect KeyboardPage::TitleRect() const {
    const int32_t width = SysText_MeasureTagged(spec.title, 100, 100, 0);
    const SysSheetRect frame = FrameRect();
    return {std::max(40, centerX - width / 2), frame.y + kKeyTitleInset, width, kSysTextLineHeight};
}

SysSheetRect KeyboardPage::FrameRect() const {
    // The height follows the open ratio, so the title, placed from this top edge, moves with the
    // opening frame.
    const int32_t height = int32_t(float(spec.frameHeight) * openRatio);
    return {centerX - kKeyFrameWidth / 2 - kSysWinFrameCell, centerY - height / 2 - kSysWinFrameCell,
            kKeyFrameWidth + 2 * kSysWinFrameCell, height + 2 * kSysWinFrameCell};
}

void KeyboardPage::Draw() {
    const float r = openRatio;
    const int32_t cx = centerX, cy = centerY;
    // With no animation steps the page counts as fully shown, which also avoids a division by
    // zero. Step 4 of 8 gives alpha 127, and closing runs the same scale backwards.
    float fade = animSteps > 0 ? float(animStep) / float(animSteps) * 255.0f : 255.0f;
    if (closing) fade = 255.0f - fade;
    const int32_t alpha = int32_t(fade);
    const uint32_t white = KeyWhite(alpha);
    DrawFade(alpha / 2, layer);

    const SysSheetRect title = TitleRect();
    SysText_DrawTaggedScaled(title.x, title.y, spec.title, iconTexture, white, layer, false, 100, 100, 3);

    const int32_t top = cy - int32_t(float(spec.columnBase) * r) - spec.columnGap;
    for (int32_t i = 0; i < spec.entries; ++i) {
        const char* label = spec.battle ? (i < 4 ? kDirectionLabels[i] : KeyText(kKeyLabelRow, kBattleLabelCells[i - 4]))
                                        : kMenuKeyLabels[i];
        const int32_t y = int32_t(float(spec.rowPitch * i - spec.labelBase) * r) + cy - spec.rowsTop;
        SysWin_DrawFont3Text(cx - kKeyColumnStep, y, label, white, layer, 1);
        if (menuTexture)
            DrawList_AddTexRect(nullptr, menuTexture, cx - kKeyColumnStep - 105, y + 22, 210, 8, 384, 440, 272, 8, white,
                                0, layer, 0);
    }
    // With two columns the action labels stand halfway between them, as they belong to neither.
    const int32_t actionX = SecondColumnShown() ? cx + kKeyColumnStep / 2 : cx;
    for (int32_t row = spec.entries; row < spec.rows; ++row) {
        const int32_t j = row - spec.entries;
        // Cells 11 and 12 are defaults and back on both pages: battle row 17 reads index 13 of the
        // table, which is cell 11.
        const char* label = KeyText(kKeyLabelRow, spec.battle ? kBattleLabelCells[row - 4] : (row == spec.defaultsRow ? 11 : 12));
        SysWin_DrawFont3Text(actionX, int32_t(float(spec.actionBase + spec.rowPitch * j) * r) + top - 2, label, white,
                             layer, 1);
    }
    for (int32_t column = 0; column < kKeyboardColumns; ++column)
        if (columnPlayer[column] >= 0) DrawColumn(column, ColumnX(column), top, white);

    int32_t cursorX = ColumnX(cursorColumn);
    // From either column the cursor lands on the same midpoint: cx + 160, or cx + 320 - 160.
    if (cursorRow >= spec.entries && SecondColumnShown()) cursorX += cursorColumn == 0 ? 160 : -160;
    cursorAnim.x = cursorX;
    // The same formula as the row labels plus 11, which sets the cursor slightly below the label's
    // top. A change to the label position has to be made here too.
    cursorAnim.y = int32_t(float(spec.rowPitch * cursorRow - spec.labelBase + 11) * r) + cy - spec.rowsTop;
    cursorAnim.visible = 1;
    cursorAnim.alpha = alpha;
    cursorAnim.layer = layer;
    cursorAnim.width = 420;
    cursorAnim.Update();
    cursorAnim.Draw();
    // The warm band marks the row even where no cursor pattern is registered
    // (the skin's bar is the panel's colour and hardly shows). On one layer
    // what is queued first shows on top: the grid, the band, then the frame.
    DrawList_AddSolidRect(nullptr, cursorX - 210, cursorAnim.y - 16, 420, kKeyRowBandHeight,
                          uint32_t(alpha * kKeyRowBandAlpha / 255) << 24 | kOptionRowBandColour, layer, 1);

    SysWin_DrawFrame(cx, cy, kKeyFrameWidth, int32_t(float(spec.frameHeight) * r), white, layer);
    SysWin_DrawCaptionBar(kSysWinCaptionY, OptionText_Get(SecondColumnShown() ? kKeyCaptionTwoRow : kKeyCaptionOneRow),
                          white, layer + 1);

    // The panel uses fixed offsets and full alpha, because a capture can start only when the page
    // is not animating.
    if (captureColumn >= 0) {
        const int32_t x = ColumnX(captureColumn);
        DrawList_AddSolidRect(nullptr, x - kKeyPanelWidth / 2, cy - spec.panelTop, kKeyPanelWidth, spec.panelHeight,
                              kKeyPanelColour, layer + 1, 0);
        SysWin_DrawFont3Text(x, cy - spec.panelText, KeyText(kKeyCaptureRow, 0), 0xFFFFFFFFu, layer + 2, 1);
        SysWin_DrawFont3Text(x, cy - spec.panelText + 40, KeyText(kKeyCaptureRow, 1), 0xFFFFFFFFu, layer + 2, 1);
    }
    // Column 0's state stands for both, since the tests are started and faded out as a pair.
    if (spec.battle && keyTest[0].state != kKeyboardTestOff)
        for (int32_t column = 0; column < kKeyboardColumns; ++column)
            if (columnPlayer[column] >= 0) DrawKeyTest(column, ColumnX(column), top);
}
