// Where the pieces lie in the system window sheets besides the skin
// (sys_win00, laid out at the top of sys_window.h). The menus cut these
// rectangles out of the textures that SysWinSkin_Get hands out, and the
// sample sheets are painted to the same table (tools/syswin).
#pragma once
#include <cstdint>

struct SysSheetRect {
    int32_t x, y, w, h;
};

// sys_win00, besides the window pieces: the separator rule under menu rows
// and the three 80 x 32 mode sprites of the online search dialogs.
constexpr SysSheetRect kSysSheetRule = {384, 440, 272, 8};
constexpr int32_t kSysSheetModeCount = 3;
constexpr SysSheetRect SysSheet_ModeSprite(int32_t mode) { return {0, 112 + 32 * mode, 80, 32}; }

// sys_win01 (512 x 512): a 48-high band (32-pixel caps around a 448-pixel
// middle), the list picker's three-by-three frame (192-pixel side columns
// around a 128-pixel middle, 80-pixel rows) and the 16 x 16 page dots.
constexpr int32_t kSysWin01Size = 512;
constexpr SysSheetRect kSysWin01BandLeft = {0, 0, 32, 48};
constexpr SysSheetRect kSysWin01BandMiddle = {32, 0, 448, 48};
constexpr SysSheetRect kSysWin01BandRight = {480, 0, 32, 48};
constexpr SysSheetRect kSysWin01Frame = {0, 64, 512, 240};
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

// system_button00_steam_type1/2 (256 x 256): the pad button marks of the
// tagged text and the two 64 x 32 guide bar pieces.
constexpr int32_t kSysButtonSheetSize = 256;
constexpr SysSheetRect kSysButtonGuideBar[2] = {{128, 96, 64, 32}, {192, 96, 64, 32}};
