/*
 * Edits the display settings as rows of choices and applies them on decide. BuildItems makes the
 * rows and loads the current settings into them. Update runs the page's input, sends the choices
 * on through Apply when decide was pressed, and writes the settings file on the reset row or on
 * leaving.
 */
#include "menu/option_display_page.h"

#include <iterator>

#include "scene/option_text.h"
#include "shell/game_thread.h"
#include "shell/settings_file.h"

namespace {
// The resolutions have texts of their own; the other items' come from the
// text table.
constexpr const char* kDisplayResolutionTexts[kDisplayResolutions] = {
    "1280 x 720", "1280 x 768", "1366 x 768", "1440 x 864", "1600 x 900",
    "1920 x 1080", "1920 x 1152", "2560 x 1440", "3840 x 2160",
};
constexpr OptionRowSpec kDisplayRows[] = {
    {65, 0, 0, 0, 55},    {66, 1, 3, 32, 56},   {53, 1, 2, 64, 8},
    {71, 1, 4, 96, 61},   {73, 1, 10, 128, 63}, {74, 1, 4, 160, 64},
    {75, 1, 2, 192, 65},  {kOptionRowReset, 0, 0, 256, 20}, {kOptionRowBack, 0, 0, 288, 21},
};
constexpr int32_t kDisplayTitleRow = 42;
constexpr int32_t kDisplayHeadingY = 0;
constexpr int32_t kDisplayWindowHeight = 480;
constexpr int32_t kDisplayDefaults[kDisplayPageValues] = {0, 0, 1, 0, 4, 0, 1};

// These values index the rows, the defaults and the value list in ReadSettings, so all of them
// must keep the same order.
enum DisplayDisplayItem : int32_t {
    kDisplayItemResolution = 0,
    kDisplayItemFullScreen = 1,
    kDisplayItemVSync = 2,
    kDisplayItemAntialias = 3,
    kDisplayItemBrightness = 4,
    kDisplayItemAspect = 5,
    kDisplayItemQuality = 6,
};
}  // namespace

int32_t COptionDisplay::DefaultChoice(int32_t item) const {
    return item >= 0 && item < kDisplayPageValues ? kDisplayDefaults[item] : kOptionNoDefault;
}

void COptionDisplay::BuildItems() {
    BuildRows(kDisplayRows, int32_t(std::size(kDisplayRows)), kDisplayTitleRow, kDisplayHeadingY, kDisplayWindowHeight);
    // The resolution choices must exist before ReadSettings, because SetChoice holds a value to
    // the choices its item has.
    for (int32_t r = 0; r < kDisplayResolutions; ++r) AddChoice(kDisplayItemResolution, kDisplayResolutionTexts[r], r);
    ReadSettings();
}

// The settings file is outside input: each value is held to its item's
// choices (SetChoice) before anything shows or requests it.
void COptionDisplay::ReadSettings() {
    const DisplaySettings& s = g_DisplaySettings;
    const int32_t values[kDisplayPageValues] = {s.ResolutionType, s.FullScreen, s.UseVSync, s.Antialias,
                                                s.Brightness, s.AspectRatio, s.CharacterQualityUp};
    for (int32_t item = 0; item < kDisplayPageValues; ++item) SetChoice(item, values[item]);
}

void COptionDisplay::ResetToDefaults() { ApplyDefaults(); }

void COptionDisplay::Apply() {
    // The request takes full screen before resolution, the reverse of the item order. The three
    // settings below bypass it and are written directly.
    DisplayRequest_Set({GetChoice(kDisplayItemFullScreen), GetChoice(kDisplayItemResolution), GetChoice(kDisplayItemVSync),
                        GetChoice(kDisplayItemAntialias)});
    g_DisplaySettings.Brightness = GetChoice(kDisplayItemBrightness);
    g_DisplaySettings.AspectRatio = GetChoice(kDisplayItemAspect);
    g_DisplaySettings.CharacterQualityUp = GetChoice(kDisplayItemQuality);
}

int32_t COptionDisplay::Update() {
    const bool decide = DecidePressed();
    const int32_t result = UpdateInput();
    // Leaving writes the file without calling Apply, so choices changed but not decided on are not
    // sent on here.
    if (result == kOptionPageLeave) {
        Settings_Write();
        return result;
    }
    // Decide on one value row applies all seven values, not just that row's.
    if (decide && cursor >= 0 && cursor <= kDisplayPageResetItem) {
        Apply();
        if (cursor == kDisplayPageResetItem) Settings_Write();
    }
    return kOptionPageStay;
}
