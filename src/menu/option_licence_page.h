// The licence page (kind 8): the licence texts of the game and of the
// libraries it is built on, one line per row of "System/str_jp/LicenseTxt.csv"
// (cell 0), 29 lines at a time. Up and down scroll a line, left and right a
// page; decide or cancel leaves. Without the text the page draws nothing and
// still leaves.
#pragma once
#include <cstdint>
#include <string>

#include "files/csv_cell_table.h"
#include "scene/option_page.h"

constexpr int32_t kLicenceVisibleLines = 29;

class COptionLicense : public COptionCSComponent {
public:
    void ResetToDefaults() override {}
    void WriteSettings() override {}
    void ReadSettings() override {}
    // Line 0, one empty item, and the text the options loader read.
    void BuildItems() override;
    int32_t Update() override;
    void Draw() override;
    bool OnDirection(int32_t direction, int32_t& result) override;
    bool OnPadInput(const PadState& pad, int32_t& result) override;
    void OnCursorMoved(int32_t direction) override;
    uint32_t GetValueColor(int32_t, int32_t, uint32_t colour) override { return colour; }

    // Takes a copy of a whole licence file's text (null: no text).
    void SetText(const char* text);
    int32_t LineCount() const { return lineCount; }

    int32_t topLine = 0;

private:
    int32_t LastTopLine() const { return LineCount() > kLicenceVisibleLines ? LineCount() - kLicenceVisibleLines : 0; }

    std::string text;
    CsvCellTable lines;
    bool hasText = false;
    int32_t lineCount = 0;
};
