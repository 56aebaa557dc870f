// Where the pieces lie in the system window sheets. The menus cut these
// rectangles out of the textures that SysWinSkin_Get hands out, and the
// sample sheets are painted to the same table (tools/syswin).
#pragma once
#include <cstdint>

struct SysSheetRect {
    int32_t x, y, w, h;
};

// sys_win00 (1024 x 512), the skin. The window body that pause and option
// windows stretch across the screen: a 64-pixel top band, a middle band, a
// bottom band, the edge line under it and the footer ornament. Then the
// nine-part frame (32-pixel cells), the caption band, the bar (32-pixel caps
// around a 64-pixel middle), the dialog button plain and chosen, the two
// arrows and the separator rule under menu rows.
constexpr int32_t kSysSkinWidth = 1024;
constexpr int32_t kSysSkinHeight = 512;
constexpr SysSheetRect kSysSkinTop = {0, 0, 1024, 64};
constexpr SysSheetRect kSysSkinMiddle = {0, 64, 1024, 32};
constexpr SysSheetRect kSysSkinBottom = {0, 96, 1024, 32};
constexpr SysSheetRect kSysSkinEdge = {0, 128, 1024, 8};
constexpr SysSheetRect kSysSkinOrnament = {544, 448, 112, 64};
constexpr SysSheetRect kSysSkinFrame = {0, 160, 96, 96};
constexpr SysSheetRect kSysSkinCaption = {0, 256, 512, 32};
constexpr SysSheetRect kSysSkinBar = {0, 320, 128, 32};
constexpr SysSheetRect kSysSkinButtons[2] = {{0, 384, 256, 48}, {256, 384, 256, 48}};
constexpr SysSheetRect kSysSkinArrowLeft = {480, 448, 32, 32};
constexpr SysSheetRect kSysSkinArrowRight = {512, 448, 32, 32};
constexpr SysSheetRect kSysSheetRule = {384, 440, 272, 8};

// sys_win01 (512 x 512), the system sheet: a 48-high band (32-pixel caps
// around a 448-pixel middle), the three 80 x 32 mode sprites of the online
// search dialogs, the list picker's three-by-three frame (192-pixel side
// columns around a 128-pixel middle, 80-pixel rows) and the 16 x 16 page
// dots.
constexpr int32_t kSysWin01Size = 512;
constexpr SysSheetRect kSysWin01BandLeft = {0, 0, 32, 48};
constexpr SysSheetRect kSysWin01BandMiddle = {32, 0, 448, 48};
constexpr SysSheetRect kSysWin01BandRight = {480, 0, 32, 48};
constexpr int32_t kSysSheetModeCount = 3;
constexpr SysSheetRect SysSheet_ModeSprite(int32_t mode) { return {0, 112 + 32 * mode, 80, 32}; }
constexpr SysSheetRect kSysWin01Frame = {0, 256, 512, 240};
constexpr int32_t kSysWin01FrameSide = 192;
constexpr int32_t kSysWin01FrameRow = 80;
constexpr SysSheetRect kSysWin01DotOn = {496, 496, 16, 16};
constexpr SysSheetRect kSysWin01DotOff = {480, 496, 16, 16};

// sys_win_title00/01/02 and the store variant (1024 x 1024): title pictures
// of 256 x 32, picture n in column n / 32 and row n % 32.
constexpr int32_t kSysTitleSheetSize = 1024;
constexpr int32_t kSysTitleWidth = 256;
constexpr int32_t kSysTitleHeight = 32;
constexpr int32_t kSysTitleRows = kSysTitleSheetSize / kSysTitleHeight;
constexpr int32_t kSysTitleCount = kSysTitleRows * (kSysTitleSheetSize / kSysTitleWidth);
constexpr SysSheetRect SysSheet_TitlePicture(int32_t picture) {
    return {kSysTitleWidth * (picture / kSysTitleRows), kSysTitleHeight * (picture % kSysTitleRows), kSysTitleWidth,
            kSysTitleHeight};
}

// sys_pausewin00 (1024 x 1024): two 256 x 32 plates.
constexpr int32_t kSysPauseSheetSize = 1024;
constexpr SysSheetRect kSysPausePlates[2] = {{768, 768, 256, 32}, {768, 800, 256, 32}};

// tutorial00 (512 x 256): the mission plate (64 x 48 ends around a
// stretched middle) and the 32 x 32 check boxes.
constexpr int32_t kSysTutorialWidth = 512;
constexpr int32_t kSysTutorialHeight = 256;
constexpr SysSheetRect kSysTutorialPlateLeft = {0, 0, 64, 48};
constexpr SysSheetRect kSysTutorialPlateMiddle = {64, 0, 128, 48};
constexpr SysSheetRect kSysTutorialPlateRight = {192, 0, 64, 48};
constexpr SysSheetRect kSysTutorialChecked = {448, 144, 32, 32};
constexpr SysSheetRect kSysTutorialUnchecked = {480, 144, 32, 32};
// The lesson attribute icons: an 80 x 32 icon per lesson filter (1 and up)
// in the left column, a 144 x 32 icon per lesson-kind bit (0-3) beside it.
// A filter whose cell would lie below the sheet has no icon; the sample
// sheet has room for filters 1-5.
constexpr int32_t kSysTutorialFilterIconWidth = 80;
constexpr int32_t kSysTutorialItemIconWidth = 144;
constexpr int32_t kSysTutorialIconHeight = 32;
constexpr int32_t kSysTutorialItemIconBits = 4;
constexpr SysSheetRect SysSheet_TutorialFilterIcon(int32_t filter) {
    return {0, 48 + kSysTutorialIconHeight * filter, kSysTutorialFilterIconWidth, kSysTutorialIconHeight};
}
constexpr SysSheetRect SysSheet_TutorialItemIcon(int32_t bit) {
    return {112, 80 + kSysTutorialIconHeight * bit, kSysTutorialItemIconWidth, kSysTutorialIconHeight};
}
constexpr int32_t kSysTutorialLastFilterIcon = (kSysTutorialHeight - 48 - kSysTutorialIconHeight) / kSysTutorialIconHeight;

// system_button00_steam_type1/2 (256 x 256): the pad button marks of the
// tagged text and the two 64 x 32 guide bar pieces.
constexpr int32_t kSysButtonSheetSize = 256;
constexpr SysSheetRect kSysButtonGuideBar[2] = {{128, 96, 64, 32}, {192, 96, 64, 32}};
