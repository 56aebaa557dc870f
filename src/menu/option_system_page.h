// The System page (kind 0): auto-save, the key guide and button icons, the
// keyboard for player 2, the two VS-screen options, what follows a match,
// the language, an item that saves at once and one that runs the
// connection test (connection_test.h) in the page. Its items find their
// settings by their labels, every change is stored at once, the settings
// file is written whenever the page is left or reset, and saving runs the
// system save flow inside the page.
//
// The language changes the moment the choice moves; leaving the page then
// answers kOptionPageLeaveReload, and the options go on to the language
// reload (scene 41). Decide on the language item leaves that way at once.
#pragma once
#include <cstdint>

#include "menu/option_row_page.h"

enum SystemPageItem : int32_t {
    kSystemItemAutoSave = 0,
    kSystemItemKeyGuide = 1,
    kSystemItemIconStyle = 2,
    kSystemItemKeyboardPlayer2 = 3,
    kSystemItemSaveNow = 4,
    kSystemItemVsScreenA = 5,
    kSystemItemVsScreenB = 6,
    kSystemItemPostMatch = 7,
    kSystemItemLanguage = 8,
    kSystemItemConnectionTest = 9,
    kSystemItemReset = 10,
    kSystemItemBack = 11,
};

class COptionSystem : public OptionRowPage {
public:
    COptionSystem() { inputMode = kOptionInputAny; }
    void ResetToDefaults() override;
    void WriteSettings() override;
    void ReadSettings() override;
    void BuildItems() override;
    int32_t Update() override;
    void Draw() override;

protected:
    int32_t DefaultChoice(int32_t item) const override;
};
