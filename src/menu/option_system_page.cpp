/*
 * Ties the rows of this page to the stored settings: tables bind label rows to fields,
 * ReadSettings turns the fields into choices, and WriteSettings turns the choices back into fields
 * and refreshes the key guide and the icons. Update calls WriteSettings on ordinary frames while
 * the page stays open, so a changed choice reaches the live record in the same frame, while the
 * settings file is written only on leaving, resetting or certain decides. A running connection
 * test or save flow takes over both Update and Draw and blocks leaving until it ends.
 */
#include "menu/option_system_page.h"

#include <iterator>

#include "battle/messages/msg_flow.h"
#include "files/lang_path.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "menu/connection_test.h"
#include "menu/system_setting_record.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "scene/menu_sound.h"
#include "scene/option_text.h"
#include "scene/scene_leave.h"
#include "scene/sys_window.h"
#include "shell/settings_file.h"
#include "systext/key_glyph.h"
#include "systext/key_guide.h"

namespace {
// The order must match SystemPageItem, because DefaultChoice and ResetToDefaults go by item index,
// while reading and writing look items up by the first number, the label row. Row 52 stands ninth
// here, so kSystemItemLanguage must be 8.
constexpr OptionRowSpec kSystemRows[] = {
    {5, 1, 2, 0, 2},     {60, 1, 3, 32, 50},  {72, 1, 2, 64, 62},   {68, 1, 2, 96, 58},
    {6, 0, 0, 128, 3},   {10, 1, 2, 160, 6},  {11, 1, 2, 192, 7},   {59, 1, 4, 224, 49},
    {52, 1, kLanguageCount, 256, 9}, {7, 0, 0, 288, 53}, {kOptionRowReset, 0, 0, 320, 10},
    {kOptionRowBack, 0, 0, 352, 11},
};
constexpr int32_t kSystemTitleRow = 34;
constexpr int32_t kSystemHeadingY = 96;
constexpr int32_t kSystemWindowHeight = 544;
constexpr int32_t kSystemKeyGuideModes = 3;
constexpr int32_t kSystemIconStyles = 2;
// Rows the bindings name that no page builds (their bytes stay as they are).
constexpr int32_t kSystemFlag0Row = 4;
constexpr int32_t kSystemFlag5Row = 53;

// The on/off bytes of the record, by the label row of their item.
struct SystemFlagBinding {
    int32_t row;
    SettingField field;
};
constexpr SystemFlagBinding kSystemFlags[] = {
    {5, kSetAutoSave}, {10, kSetVsScreenFlagA}, {11, kSetVsScreenFlagB}, {kSystemFlag0Row, kSetFlag0}, {kSystemFlag5Row, kSetFlag5},
};
// The four-byte fields, each with the values it may hold (others read as 0).
struct SystemWordBinding {
    int32_t row;
    SettingField field;
    int32_t count;
};
constexpr SystemWordBinding kSystemWords[] = {
    {60, kSetKeyGuideMode, kSystemKeyGuideModes}, {72, kSetButtonIconStyle, kSystemIconStyles}, {68, kSetKeyboardPlayer2, 2},
};
constexpr int32_t kSystemPostMatchRow = 59;
constexpr int32_t kSystemLanguageRow = 52;
constexpr int32_t kSystemSaveNowRow = 6;
constexpr int32_t kSystemConnectionTestRow = 7;
// Under the connection test's dialog (which stands on layer 1150).
constexpr uint32_t kSystemVeil = 0x80000000u;
constexpr int32_t kSystemVeilLayer = 1149;

// Gives a reference into the save image itself, so assigning through it changes the image
// directly.
uint8_t& SystemPostMatchByte() { return g_SystemSave.image[kSysOptionByte]; }
}  // namespace

int32_t COptionSystem::DefaultChoice(int32_t item) const {
    switch (item) {
    case kSystemItemAutoSave: return 1;
    case kSystemItemSaveNow:
    case kSystemItemConnectionTest: return kOptionNoDefault;
    case kSystemItemLanguage: return StoreLanguage_ToLanguageType();
    // The remaining settings default to 0; the reset and back items, from kSystemItemReset on,
    // hold no choice to restore.
    default: return item < kSystemItemReset ? 0 : kOptionNoDefault;
    }
}

void COptionSystem::BuildItems() {
    BuildRows(kSystemRows, int32_t(std::size(kSystemRows)), kSystemTitleRow, kSystemHeadingY, kSystemWindowHeight);
    // Must follow BuildRows, since the items are looked up by the label rows it was given.
    ReadSettings();
}

void COptionSystem::ReadSettings() {
    SystemSettingRecord record = SystemSetting_Live();
    for (const SystemFlagBinding& flag : kSystemFlags) SetChoice(FindItemOfRow(flag.row), record.Byte(flag.field) != 0 ? 1 : 0);
    for (const SystemWordBinding& word : kSystemWords) {
        // A stored 3 in the key guide field, whose count is 3, is out of range and shows as choice
        // 0; the next WriteSettings then stores that 0.
        const int32_t value = record.Word(word.field);
        SetChoice(FindItemOfRow(word.row), value >= 0 && value < word.count ? value : 0);
    }
    SetChoice(FindItemOfRow(kSystemPostMatchRow), SystemPostMatchByte());
    SetChoice(FindItemOfRow(kSystemLanguageRow), g_DisplaySettings.Language);
}

void COptionSystem::WriteSettings() {
    SystemSettingRecord record = SystemSetting_Live();
    for (const SystemFlagBinding& flag : kSystemFlags) {
        const int32_t item = FindItemOfRow(flag.row);
        // A negative item means the page has no such row, and its stored byte must not be
        // overwritten.
        if (item >= 0) record.SetByte(flag.field, uint8_t(GetChoice(item) != 0 ? 1 : 0));
    }
    for (const SystemWordBinding& word : kSystemWords) {
        const int32_t item = FindItemOfRow(word.row);
        if (item >= 0) record.SetWord(word.field, GetChoice(item));
    }
    // The key guide and the icon style follow at once, so the help line's
    // marks change in the same frame.
    const int32_t keyGuide = FindItemOfRow(60);
    // WriteSettings runs on ordinary frames even when nothing moved, so the mode is set again only
    // if it differs.
    if (keyGuide >= 0 && GetChoice(keyGuide) != g_KeyGuideSettings.keyGuideMode) {
        g_KeyGuideSettings.keyGuideMode = GetChoice(keyGuide);
        KeyGuide_SetMode(g_KeyGuideSettings.keyGuideMode);
    }
    const int32_t iconStyle = FindItemOfRow(72);
    if (iconStyle >= 0) {
        g_KeyGuideSettings.glyphKind = GetChoice(iconStyle);
        g_KeyGuideGlyphState.glyphKind = GetChoice(iconStyle);
        SetIconTexture(SysGlyph_GetTexture());
    }
    const int32_t postMatch = FindItemOfRow(kSystemPostMatchRow);
    if (postMatch >= 0) SystemPostMatchByte() = uint8_t(GetChoice(postMatch));
    const int32_t language = FindItemOfRow(kSystemLanguageRow);
    // The language is kept twice, in the display settings that ReadSettings shows and in the
    // record; both are set here so that they agree.
    if (language >= 0) {
        g_DisplaySettings.Language = GetChoice(language);
        record.SetByte(kSetLanguage, uint8_t(GetChoice(language)));
    }
}

void COptionSystem::ResetToDefaults() {
    // Stops before the reset item and leaves disabled items at their present choice. WriteSettings
    // then stores the result before the file is written.
    for (int32_t item = 0; item < kSystemItemReset; ++item)
        if (DefaultChoice(item) != kOptionNoDefault && !IsItemDisabled(item)) SetChoice(item, DefaultChoice(item));
    WriteSettings();
    Settings_Write();
}

int32_t COptionSystem::Update() {
    // The page's own input is not read while the test runs; a cancel press goes to the test
    // instead, and the scene may not be left.
    if (ConnectionTest_Running()) {
        PadState pad;
        PadState_GetAnyPad(pad);
        ConnectionTest_Step(PadState_CheckCancel(pad, kPadTestPressed) != 0);
        SceneLeaveAllowed = 0;
        return kOptionPageStay;
    }
    if (SaveDataFlow_IsBusy()) {
        SaveDataFlow_Step();
        // The choices are read again after each step of the flow, so the next WriteSettings does
        // not put older choices over a record the flow has changed.
        ReadSettings();
        SceneLeaveAllowed = 0;
        return kOptionPageStay;
    }
    // Read before UpdateInput but acted on after it, so the press applies to the item where
    // UpdateInput left the cursor.
    const bool decide = DecidePressed();
    const int32_t result = UpdateInput();
    if (result != kOptionPageStay) {
        // Earlier frames have already stored the choices, so leaving only has to write the file.
        Settings_Write();
        return result;
    }
    WriteSettings();
    if (!decide) return kOptionPageStay;
    if (IsItemDisabled(cursor)) {
        MenuSound_Play(kMenuSoundMove);
        return kOptionPageStay;
    }
    if (cursor == FindItemOfRow(kSystemSaveNowRow)) {
        Settings_Write();
        // Only starts the flow; the busy branch above steps it on the following frames.
        SaveDataFlow_StartSave();
        MenuSound_Play(kMenuSoundConfirm);
    } else if (cursor == FindItemOfRow(kSystemConnectionTestRow)) {
        ConnectionTest_Start();
        MenuSound_Play(kMenuSoundConfirm);
    } else if (cursor == FindItemOfRow(kSystemLanguageRow)) {
        // The file is written before the reload is requested, so it already holds the new
        // language.
        Settings_Write();
        MenuSound_Play(kMenuSoundConfirm);
        return kOptionPageLeaveReload;
    }
    return kOptionPageStay;
}

void COptionSystem::Draw() {
    if (ConnectionTest_Running()) {
        DrawPage();
        // The page dims under the test's messages.
        DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, kSystemVeil, kSystemVeilLayer, 0);
        MsgFlow_Draw();
        return;
    }
    if (SaveDataFlow_IsBusy()) {
        DrawPage();
        SaveDataFlow_Draw();
        return;
    }
    OptionRowPage::Draw();
}
