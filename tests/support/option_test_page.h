// A small option page over the framework for tests: two items with choices
// (speed, default 1 of 3; mode, default 0 of 2), a disabled item, the reset
// item and the back item, and with `withLeave` the leave-options item. The
// choices are written into `stored` every frame; resets are counted.
#pragma once
#include <array>

#include "scene/option_page.h"
#include "scene/option_text.h"

class OptionTestPage : public COptionCSComponent {
public:
    static constexpr int32_t kSpeed = 0, kMode = 1, kLocked = 2, kReset = 3, kBack = 4, kLeave = 5;
    static constexpr std::array<int32_t, 3> kDefaults = {1, 0, 0};

    explicit OptionTestPage(bool withLeave = false) : withLeave(withLeave) {}

    void ResetToDefaults() override {
        ++resets;
        for (int32_t i = 0; i < 3; ++i) SetChoice(i, kDefaults[size_t(i)]);
        WriteSettings();
    }
    void WriteSettings() override {
        for (int32_t i = 0; i < 3; ++i) stored[size_t(i)] = GetChoice(i);
    }
    void ReadSettings() override {
        for (int32_t i = 0; i < 3; ++i) SetChoice(i, stored[size_t(i)]);
    }
    void BuildItems() override {
        SetItemCount(withLeave ? 6 : 5);
        SetItem(kSpeed, "Speed", "How fast");
        for (const char* text : {"Slow", "Normal", "Fast"}) AddChoice(kSpeed, text, 0);
        SetItem(kMode, "Mode", "Which mode");
        for (const char* text : {"A", "B"}) AddChoice(kMode, text, 0);
        SetItem(kLocked, "Locked", "");
        for (const char* text : {"On", "Off"}) AddChoice(kLocked, text, 0);
        DisableItem(kLocked);
        SetItem(kReset, OptionText_Get(kOptionRowReset), "");
        SetItem(kBack, OptionText_Get(kOptionRowBack), "");
        if (withLeave) SetItem(kLeave, OptionText_Get(kOptionRowLeave), "");
        for (int32_t i = 0; i < GetItemCount(); ++i) SetItemPos(i, 32 * i + (i >= kReset ? 64 : 0));
        SetWindow(400);
        ReadSettings();
    }
    int32_t Update() override {
        const int32_t result = UpdateInput();
        if (result != kOptionPageStay) return result;
        WriteSettings();
        return kOptionPageStay;
    }
    void Draw() override { DrawPage(); }
    uint32_t GetValueColor(int32_t item, int32_t choice, uint32_t defaultColor) override {
        return item < 3 && choice == kDefaults[size_t(item)] ? defaultColor : kOptionColourChanged;
    }

    bool withLeave;
    int32_t resets = 0;
    std::array<int32_t, 3> stored = kDefaults;
};
