#include "online_sheet_cells.h"

#include <cstdio>

#include "net/platform_icon.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "scene/net_platform_icon.h"
#include "scene/net_points_number.h"

namespace {

std::string Numbered(const char* format, int32_t n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

SheetCell Entry(int32_t entry, CellLook look, int32_t index) { return {NetSpriteRect_Get(entry), look, index, ""}; }

// "new/network_icon00": status icons along the top, the icon sprites below
// them, the arrows and small icons, the tabs and page dots, the line, the
// frame cell and the second status set.
OnlineSheet IconSheet() {
    OnlineSheet sheet{Numbered(kNetIconSheetFormat, 0), 256, 256, {}};
    auto& cells = sheet.cells;
    for (int32_t column = 0; column < kNetStatusColumns; ++column)
        cells.push_back({NetStatus_FirstSetCell(column), CellLook::Status, column, ""});
    for (int32_t i = 0; i < kNetStatusColumns; ++i)
        cells.push_back({kNetStatusSecondSet[i], CellLook::Status, i, ""});
    // Sprite 11 (entry 190) shares the top-left corner with status column 0.
    for (int32_t n = 0; n < kNetIconSprites; ++n) cells.push_back(Entry(kNetIconSpriteFirst + n, CellLook::IconSprite, n));
    cells.push_back(Entry(53, CellLook::Arrow, 0));
    cells.push_back(Entry(54, CellLook::Arrow, 1));
    cells.push_back(Entry(55, CellLook::Arrow, 2));
    for (int32_t i = 0; i < 4; ++i)
        cells.push_back({kNetSmallIconCells[i], CellLook::SmallIcon, i, ""});
    for (int32_t i = 0; i < 3; ++i) cells.push_back({kNetTabCells[i], CellLook::Tab, i, ""});
    cells.push_back(Entry(kNetPageDotOn, CellLook::PageDot, 1));
    cells.push_back(Entry(kNetPageDotOff, CellLook::PageDot, 0));
    cells.push_back({kNetLineCell, CellLook::Line, 0, ""});
    cells.push_back({kNetFrameCell, CellLook::FrameCell, 0, ""});
    return sheet;
}

// "new/network_icon01": the 40 platform marks, 8 a row.
OnlineSheet PlatformSheet() {
    OnlineSheet sheet{Numbered(kNetIconSheetFormat, 1), 256, 160, {}};
    for (int32_t icon = 0; icon < kNetPlatformIcons; ++icon)
        sheet.cells.push_back({NetPlatformIcon_Cell(icon), CellLook::Platform, icon, ""});
    return sheet;
}

// "new/network_icon02": the panel halves, entries 126-129 (the same cells as
// 130-133).
OnlineSheet PanelSheet() {
    OnlineSheet sheet{Numbered(kNetIconSheetFormat, 2), 192, 256, {}};
    for (int32_t k = 0; k < 4; ++k)
        sheet.cells.push_back({NetSpriteRect_Get(kNetPanelLeftEntry + k), CellLook::Panel, k, ""});
    return sheet;
}

OnlineSheet TabSheet() {
    OnlineSheet sheet{Numbered(kNetIconSheetFormat, 3), 128, 128, {}};
    for (int32_t which = 0; which < 2; ++which)
        sheet.cells.push_back({NetTabPanel_Cell(which), CellLook::TabPanel, which, ""});
    return sheet;
}

// "new/network_list00": the bar each menu row draws, in the row's colour and
// with its choice's name, then the wide bars, the first two (the sub-rows'
// bars) with their entry's name.
OnlineSheet ListSheet(const ListBarNames& names) {
    OnlineSheet sheet{names.folder + kNetListSheetFile, 512, 256, {}};
    for (int32_t row = 0; row < int32_t(std::size(kNetListBarEntries)); ++row) {
        SheetCell bar = Entry(kNetListBarEntries[row], CellLook::ListBar, row);
        if (size_t(row) < names.names.size()) bar.label = names.names[size_t(row)];
        sheet.cells.push_back(bar);
    }
    for (int32_t kind = 0; kind < kNetListBarWideKinds; ++kind) {
        SheetCell bar = Entry(kNetListBarWideFirst + kind, CellLook::ListBar, 8 + kind);
        if (size_t(kind) < names.subNames.size()) bar.label = names.subNames[size_t(kind)];
        sheet.cells.push_back(bar);
    }
    return sheet;
}

OnlineSheet LevelSheet() {
    OnlineSheet sheet{kNetFpsLevelFile, 64, 64, {}};
    for (int32_t c = 0; c < kNetLevelCells; ++c)
        sheet.cells.push_back({NetLevel_Cell(c), CellLook::Level, c, ""});
    return sheet;
}

OnlineSheet RoomChipSheet(int32_t chip) {
    OnlineSheet sheet{Numbered(kNetRoomChipFormat, chip), 256, 192, {}};
    for (int32_t row = 0; row < kNetRoomTileRows; ++row)
        sheet.cells.push_back({NetRoomChip_TileCell(row), CellLook::RoomTile, row, "", chip});
    for (int32_t part = 0; part < 3; ++part)
        sheet.cells.push_back({kNetRoomColumnCells[part], CellLook::RoomColumn, part, "", chip});
    return sheet;
}

OnlineSheet RoomIconSheet() {
    OnlineSheet sheet{kNetRoomIconFile, 480, 400, {}};
    for (int32_t icon = 0; icon < kNetRoomIcons; ++icon)
        sheet.cells.push_back({NetRoomIcon_Cell(icon), CellLook::RoomIcon, icon, ""});
    return sheet;
}

// One cell per stage number the sheet holds, named as the stage list names
// the stage (cell 31 also stands for stage 90); a stage without a name is
// its picture alone.
OnlineSheet StageSheet(const std::string& folder, const std::vector<std::string>& stageNames) {
    OnlineSheet sheet{folder + kNetStageSampleFile, 1024, 1024, {}};
    for (int32_t cell = 0; cell < kNetStageCells; ++cell) {
        const std::string name = size_t(cell) < stageNames.size() ? stageNames[size_t(cell)] : "";
        sheet.cells.push_back({NetStage_Cell(cell), CellLook::Stage, cell, name});
    }
    return sheet;
}

OnlineSheet TableSheet() {
    OnlineSheet sheet{kNetTableFile, 256, 128, {}};
    sheet.cells.push_back({{0, 0, 256, 128}, CellLook::Table, 0, ""});
    return sheet;
}

// "System/sys_font02": five colour rows of digits, separator and label.
OnlineSheet PointsFont() {
    OnlineSheet sheet{kNetSystemFontFile, 234, 90, {}};
    for (int32_t row = 0; row < kNetPointsRows; ++row) {
        for (int32_t digit = 0; digit < 10; ++digit)
            sheet.cells.push_back({NetPoints_DigitCell(digit, row), CellLook::Digit, digit, "", row});
        sheet.cells.push_back({NetPoints_SeparatorCell(row), CellLook::Digit, 10, "", row});
        sheet.cells.push_back({NetPoints_LabelCell(row), CellLook::Digit, 11, "", row});
    }
    return sheet;
}

}  // namespace

std::vector<OnlineSheet> OnlineSheets_All(const std::vector<ListBarNames>& listNames) {
    std::vector<OnlineSheet> sheets = {IconSheet(),  PlatformSheet(), PanelSheet(), TabSheet(), LevelSheet(),
                                       RoomIconSheet(), TableSheet(), PointsFont()};
    for (const ListBarNames& names : listNames) {
        sheets.push_back(ListSheet(names));
        sheets.push_back(StageSheet(names.folder, names.stageNames));
    }
    for (int32_t chip = 0; chip < kNetRoomChips; ++chip) sheets.push_back(RoomChipSheet(chip));
    return sheets;
}
