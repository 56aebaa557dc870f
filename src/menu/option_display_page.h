// The Display page (kind 2): resolution, full-screen kind, vertical sync,
// antialiasing, brightness, aspect ratio and character quality, the display
// values of the settings file. Left and right only change what the page
// shows; decide on any of the seven items (or on reset) applies all seven:
// the display mode goes to the main thread as one request, which it applies
// under the frame lock, and the other three take effect at once. The
// settings file is written when the page is left or reset.
#pragma once
#include <cstdint>

#include "menu/option_row_page.h"

constexpr int32_t kDisplayPageValues = 7;
constexpr int32_t kDisplayPageResetItem = 7;
constexpr int32_t kDisplayResolutions = 9;

class COptionDisplay : public OptionRowPage {
public:
    COptionDisplay() { inputMode = kOptionInputAny; }
    void ResetToDefaults() override;
    // Nothing: the page applies on decide only.
    void WriteSettings() override {}
    void ReadSettings() override;
    void BuildItems() override;
    int32_t Update() override;

protected:
    int32_t DefaultChoice(int32_t item) const override;

private:
    void Apply();
};
