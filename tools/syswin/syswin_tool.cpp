// talvorin-syswin: paints the sample system window sheets.
//
//   talvorin-syswin FACE GAMEDIR
//
// writes GAMEDIR/grpdat/System/sys_win00 (the skin), sys_win01,
// sys_win_title00/01/02, sys_win_title0s_steam (the page headings, also
// lettered in each shipped language under GAMEDIR/L/grpdat/System), sys_pausewin00 (its
// plates also lettered in each language), tutorial00,
// monitor and the controller select's sys_controller00, sys_controller_steam
// and sys_controller_ps4 (".png"), and the select screen's name pictures
// GAMEDIR/grpdat/CSel/name/csel_name<nnn>.png, one for each display name of
// GAMEDIR/System/BtlCharaTbl_str.ini. The pieces are flat plates in the skin's colours at
// the rectangles of src/scene/sys_window_sheets.h (the monitor holds the
// input history's icon and digit cells); plates a screen names are labelled in the outline face
// FACE so it shows plainly which piece it drew. The help picture and the
// controllers are painted pictures (syswin_pictures.h).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/image_pixels.h"
#include "scene/sys_window_sheets.h"
#include "syswin_pictures.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBody = 0xFF2E3650u;
constexpr uint32_t kBand = 0xFF34497Au;
constexpr uint32_t kEdge = 0xFFB8C8F0u;
constexpr uint32_t kPlate = 0xFF22305Au;
constexpr uint32_t kLit = 0xFFC87820u;
constexpr uint32_t kLabel = 0xFFFFFFFFu;
constexpr int32_t kCharaNameWidth = 256;
constexpr int32_t kCharaNameHeight = 48;

uint32_t Blend(uint32_t under, uint32_t over, uint32_t coverage) {
    auto channel = [&](int shift) {
        const uint32_t a = under >> shift & 0xFF;
        const uint32_t b = over >> shift & 0xFF;
        return (a * (255 - coverage) + b * coverage) / 255 << shift;
    };
    const uint32_t alpha = std::max(under >> 24, coverage);
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

class Sheet {
public:
    Sheet(int32_t width, int32_t height) {
        image_.width = width;
        image_.height = height;
        image_.argb.assign(size_t(width) * size_t(height), 0);
    }
    explicit Sheet(ImagePixels image) : image_(std::move(image)) {}

    void Fill(const SysSheetRect& r, uint32_t colour) {
        for (int32_t y = std::max(r.y, 0); y < std::min(r.y + r.h, image_.height); ++y)
            for (int32_t x = std::max(r.x, 0); x < std::min(r.x + r.w, image_.width); ++x)
                image_.argb[size_t(y) * size_t(image_.width) + size_t(x)] = colour;
    }
    // A plate with a one-pixel edge.
    void Plate(const SysSheetRect& r, uint32_t colour, uint32_t edge = kEdge) {
        Fill(r, edge);
        Fill({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, colour);
    }
    void Put(int32_t x, int32_t y, uint32_t colour, uint32_t coverage) {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || coverage == 0) return;
        uint32_t& pixel = image_.argb[size_t(y) * size_t(image_.width) + size_t(x)];
        pixel = Blend(pixel, colour, coverage);
    }
    const ImagePixels& Image() const { return image_; }
    ImagePixels& Pixels() { return image_; }

private:
    ImagePixels image_;
};

// The code points of a UTF-8 text (a broken sequence is skipped).
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = uint8_t(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) point = point << 6 | (uint8_t(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

// UTF-8 labels rendered with FreeType, centred in a rectangle.
class Lettering {
public:
    bool Open(const std::string& facePath) {
        return FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, facePath.c_str(), 0, &face_) == 0;
    }
    ~Lettering() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    void Label(Sheet& sheet, const SysSheetRect& r, const std::string& text, int32_t pixels,
               uint32_t colour = kLabel) {
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels));
        const std::vector<char32_t> points = CodePoints(text);
        int32_t width = 0;
        for (char32_t c : points)
            if (FT_Load_Char(face_, FT_ULong(c), FT_LOAD_DEFAULT) == 0) width += int32_t(face_->glyph->advance.x >> 6);
        const int32_t ascent = int32_t(face_->size->metrics.ascender >> 6);
        const int32_t descent = int32_t(-face_->size->metrics.descender >> 6);
        int32_t penX = r.x + (r.w - width) / 2;
        const int32_t baseline = r.y + (r.h - ascent - descent) / 2 + ascent;
        for (char32_t c : points) {
            if (FT_Load_Char(face_, FT_ULong(c), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = face_->glyph;
            for (uint32_t row = 0; row < slot->bitmap.rows; ++row)
                for (uint32_t col = 0; col < slot->bitmap.width; ++col)
                    sheet.Put(penX + slot->bitmap_left + int32_t(col), baseline - slot->bitmap_top + int32_t(row),
                              colour, slot->bitmap.buffer[int32_t(row) * slot->bitmap.pitch + int32_t(col)]);
            penX += int32_t(slot->advance.x >> 6);
        }
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

void WriteSheet(const fs::path& path, const Sheet& sheet) {
    std::vector<uint8_t> png;
    if (!Png_Encode(sheet.Image(), &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

// An arrow head in a square cell, pointing left or right: rows narrow from
// the base towards the tip at 45 degrees.
void Arrow(Sheet& sheet, const SysSheetRect& r, bool left) {
    const int32_t half = r.h / 4, centreY = r.y + r.h / 2;
    const int32_t tip = left ? r.x + r.w / 4 : r.x + r.w - r.w / 4 - 1;
    for (int32_t y = centreY - half; y <= centreY + half; ++y)
        for (int32_t step = std::abs(y - centreY); step <= half; ++step)
            sheet.Put(left ? tip + step : tip - step, y, kEdge, 255);
}

// The rule under a row: a light thread, bright in the middle, fading out
// towards both ends.
void PaintRule(Sheet& sheet) {
    const SysSheetRect& r = kSysSheetRule;
    for (int32_t x = 0; x < r.w; ++x) {
        const double fromEnd = std::min(x, r.w - 1 - x) / (r.w * 0.2);
        const uint32_t alpha = uint32_t(std::clamp(fromEnd, 0.0, 1.0) * 255.0);
        for (int32_t y = r.h / 2 - 1; y <= r.h / 2; ++y) sheet.Put(r.x + x, r.y + y, kEdge, alpha);
    }
}

Sheet PaintSkin() {
    Sheet sheet(kSysSkinWidth, kSysSkinHeight);
    sheet.Plate(kSysSkinTop, kBand);
    sheet.Fill(kSysSkinMiddle, kBody);
    sheet.Plate(kSysSkinBottom, kBand);
    sheet.Fill(kSysSkinEdge, kEdge);
    SysArt_PaintHelpPicture(sheet.Pixels(), kSysSkinOrnament.x, kSysSkinOrnament.y, kSysSkinOrnament.w,
                            kSysSkinOrnament.h);
    // The frame's corners and edges are the light border; its middle cell
    // stretches under the window's text.
    const SysSheetRect& f = kSysSkinFrame;
    sheet.Fill(f, kEdge);
    sheet.Fill({f.x + 3, f.y + 3, f.w - 6, f.h - 6}, kBody);
    for (int32_t row = 0; row < kSysSkinCaption.h; ++row) {
        const int32_t shade = 0x60 + std::abs(row - kSysSkinCaption.h / 2) * 4;
        sheet.Fill({kSysSkinCaption.x, kSysSkinCaption.y + row, kSysSkinCaption.w, 1},
                   0xFF000000u | uint32_t(shade) << 16 | uint32_t(shade) << 8 | uint32_t(shade + 0x10));
    }
    sheet.Plate(kSysSkinBar, kPlate, kBand);
    sheet.Plate(kSysSkinButtons[0], kPlate);
    sheet.Plate(kSysSkinButtons[1], kLit, 0xFFF0D040u);
    Arrow(sheet, kSysSkinArrowLeft, true);
    Arrow(sheet, kSysSkinArrowRight, false);
    PaintRule(sheet);
    return sheet;
}

Sheet PaintWin01(Lettering& letters) {
    Sheet sheet(kSysWin01Size, kSysWin01Size);
    sheet.Fill(kSysWin01BandLeft, kEdge);
    sheet.Fill({kSysWin01BandLeft.x + 2, 2, kSysWin01BandLeft.w - 2, 44}, kBand);
    sheet.Fill({kSysWin01BandMiddle.x, 0, kSysWin01BandMiddle.w, 2}, kEdge);
    sheet.Fill({kSysWin01BandMiddle.x, 2, kSysWin01BandMiddle.w, 44}, kBand);
    sheet.Fill({kSysWin01BandMiddle.x, 46, kSysWin01BandMiddle.w, 2}, kEdge);
    sheet.Fill(kSysWin01BandRight, kEdge);
    sheet.Fill({kSysWin01BandRight.x, 2, kSysWin01BandRight.w - 2, 44}, kBand);
    // The frame: an edged plate whose middle column and row stretch.
    sheet.Plate(kSysWin01Frame, kBody);
    const int32_t band = kSysWin01FrameRow;
    sheet.Fill({kSysWin01Frame.x + 1, kSysWin01Frame.y + 1, kSysWin01Frame.w - 2, band - 1}, kBand);
    sheet.Plate(kSysWin01DotOn, kLit);
    sheet.Plate(kSysWin01DotOff, kPlate);
    // The search modes' tags, each in its icon's colour: quick (blue),
    // custom (green), a room of one's own (gold).
    const char* names[kSysSheetModeCount] = {"MODE 1", "MODE 2", "MODE 3"};
    constexpr uint32_t kModeColours[kSysSheetModeCount] = {0xFF4A94D8u, 0xFF4EAE5Cu, 0xFFD8A830u};
    for (int32_t mode = 0; mode < kSysSheetModeCount; ++mode) {
        const SysSheetRect r = SysSheet_ModeSprite(mode);
        SysArt_PaintModeTag(sheet.Pixels(), r.x, r.y, r.w, r.h, kModeColours[mode]);
        letters.Label(sheet, r, names[mode], 16);
    }
    return sheet;
}

// Every title cell carries a plate; the pictures the menus ask for by number
// get their names, the rest their number.
using TitleNames = std::vector<std::pair<int32_t, std::string>>;

// A heading sheet: every picture a plate, those a screen shows lettered with
// their page's name (the others stay blank).
Sheet PaintTitles(Lettering& letters, const TitleNames& named) {
    Sheet sheet(kSysTitleSheetSize, kSysTitleSheetSize);
    for (int32_t picture = 0; picture < kSysTitleCount; ++picture) sheet.Plate(SysSheet_TitlePicture(picture), kBand);
    for (const auto& [number, name] : named) letters.Label(sheet, SysSheet_TitlePicture(number), name, 20);
    return sheet;
}

// The four heading sheets of one language: the pictures the screens take
// (the pause menu 1, the message pages 2, the options' System 3, Sound 4,
// Controller 5 and rule pages 6, the licence page 17; the replay page 6 and
// the online window 4 of the second sheet; the mission and tutorial talk
// menus 1 and 2 of the third; the display page 0 of the store sheet).
struct TitleLanguage {
    const char* folder;
    TitleNames first, second, third, store;
    // The second pause plate: the room menu's name plate, which stands on
    // the menu window's upper edge over a player-match room.
    const char* roomMenuPlate;
};

const TitleLanguage kTitleLanguages[] = {
    {"en",
     {{1, "PAUSE"}, {2, "MESSAGE"}, {3, "SYSTEM"}, {4, "SOUND"}, {5, "BUTTONS"}, {6, "MATCH RULES"}, {13, "MATCH"},
      {17, "LICENCES"}, {100, "SEARCH"}},
     {{2, "MESSAGE"}, {4, "ONLINE"}, {6, "REPLAY"}},
     {{1, "MISSION"}, {2, "TUTORIAL"}},
     {{0, "DISPLAY"}},
     "ROOM MENU"},
    {"jp",
     {{1, "ポーズ"}, {2, "メッセージ"}, {3, "システム"}, {4, "サウンド"}, {5, "ボタン設定"}, {6, "対戦ルール"},
      {13, "対戦"}, {17, "ライセンス"}, {100, "検索"}},
     {{2, "メッセージ"}, {4, "オンライン"}, {6, "リプレイ"}},
     {{1, "ミッション"}, {2, "チュートリアル"}},
     {{0, "ディスプレイ"}},
     "ルームメニュー"},
};

Sheet PaintPause(Lettering& letters, const TitleLanguage& language) {
    Sheet sheet(kSysPauseSheetSize, kSysPauseSheetSize);
    const char* names[2] = {"PLATE A", language.roomMenuPlate};
    for (int32_t i = 0; i < 2; ++i) {
        sheet.Plate(kSysPausePlates[i], i == 0 ? kBand : kPlate);
        letters.Label(sheet, kSysPausePlates[i], names[i], 20);
    }
    return sheet;
}

// The lesson icons name the sample's lesson filters (its two fighters) and
// its lesson kinds (the bits of "itemtype").
Sheet PaintTutorial(Lettering& letters) {
    Sheet sheet(kSysTutorialWidth, kSysTutorialHeight);
    const SysSheetRect plate = {kSysTutorialPlateLeft.x, kSysTutorialPlateLeft.y,
                                kSysTutorialPlateRight.x + kSysTutorialPlateRight.w, kSysTutorialPlateLeft.h};
    sheet.Plate(plate, kPlate, kLit);
    sheet.Plate(kSysTutorialChecked, kPlate);
    sheet.Plate(kSysTutorialUnchecked, kPlate);
    const SysSheetRect tick = kSysTutorialChecked;
    sheet.Fill({tick.x + 8, tick.y + 8, tick.w - 16, tick.h - 16}, kLit);
    const char* filters[] = {"KESRA", "OMBREL"};
    for (int32_t filter = 1; filter <= kSysTutorialLastFilterIcon; ++filter) {
        const SysSheetRect r = SysSheet_TutorialFilterIcon(filter);
        sheet.Plate(r, kBand, kLit);
        letters.Label(sheet, r, filter <= 2 ? filters[filter - 1] : "F" + std::to_string(filter), 16);
    }
    const char* kinds[kSysTutorialItemIconBits] = {"MOVE", "ATTACK", "DEFENCE", "KIND 4"};
    for (int32_t bit = 0; bit < kSysTutorialItemIconBits; ++bit) {
        const SysSheetRect r = SysSheet_TutorialItemIcon(bit);
        sheet.Plate(r, bit == 0 ? kLit : kPlate);
        letters.Label(sheet, r, kinds[bit], 18);
    }
    return sheet;
}

// The monitor picture: the input history's cells. Row 0 holds the ten
// direction icons (numpad 0-9, 25 x 25, an arrow from the centre, a dot for
// neutral); from y 50 a 4 x 4 grid of 64 x 25 button icons, the column
// naming buttons A and B, the row C and D; at y 152 the digits 0-9, 16 x 20.
Sheet PaintMonitor(Lettering& letters) {
    constexpr int32_t kIcon = 25, kButtonWidth = 64, kButtonTop = 50, kDigitTop = 152, kDigitWidth = 16,
                      kDigitHeight = 20;
    Sheet sheet(256, 176);
    for (int32_t d = 0; d <= 9; ++d) {
        const int32_t x = d * kIcon;
        sheet.Plate({x, 0, kIcon, kIcon}, kPlate);
        const int32_t cx = x + kIcon / 2, cy = kIcon / 2;
        sheet.Fill({cx - 2, cy - 2, 5, 5}, kLit);
        if (d == 0 || d == 5) continue;
        const int32_t dx = (d - 1) % 3 - 1, dy = 1 - (d - 1) / 3;
        for (int32_t step = 3; step <= 9; ++step) sheet.Fill({cx + dx * step - 1, cy + dy * step - 1, 3, 3}, kLabel);
    }
    for (int32_t bits = 0; bits < 16; ++bits) {
        const SysSheetRect cell{(bits & 3) * kButtonWidth, kButtonTop + (bits >> 2) * kIcon, kButtonWidth, kIcon};
        std::string names;
        for (int32_t b = 0; b < 4; ++b)
            if (bits >> b & 1) names += char('A' + b);
        sheet.Plate(cell, bits ? kBand : kPlate);
        letters.Label(sheet, cell, names, 18);
    }
    for (int32_t digit = 0; digit <= 9; ++digit)
        letters.Label(sheet, {digit * kDigitWidth, kDigitTop, kDigitWidth, kDigitHeight}, std::to_string(digit), 18);
    return sheet;
}

// The controller select's frame sheet: the side frame (448 x 352 at the
// origin, drawn mirrored for the right side), the two side bars below it
// (384 x 48 at y 352 and 400) and the left and right arrows (64 x 64 at
// y 448).
Sheet PaintControllerFrames(Lettering& letters) {
    Sheet sheet(512, 512);
    sheet.Plate({0, 0, 448, 352}, kBody);
    sheet.Fill({8, 8, 432, 336}, 0);
    sheet.Plate({0, 352, 384, 48}, kBand);
    letters.Label(sheet, {0, 352, 384, 48}, "PLAYER 1", 24);
    sheet.Plate({0, 400, 384, 48}, kBand);
    letters.Label(sheet, {0, 400, 384, 48}, "PLAYER 2", 24);
    Arrow(sheet, {0, 448, 64, 64}, true);
    Arrow(sheet, {64, 448, 64, 64}, false);
    return sheet;
}

// The controller select's picture sheet: a controller (256 x 160 at the
// origin, lit below it for a confirmed side) and the keyboard (unlit at
// 0, 320 and lit at 256, 320), each drawn in its cell's upper 96 pixels
// where its panel does not cover it; the pads' panels (160 x 48 at x 256,
// one a pad), the waiting side's label under them, the keyboard's panel at
// y 240, and the pad numbers (48 x 16 at x 416).
Sheet PaintControllers(Lettering& letters, SysArtController pad) {
    Sheet sheet(512, 512);
    for (int32_t lit = 0; lit < 2; ++lit) {
        SysArt_PaintController(sheet.Pixels(), 0, 160 * lit, pad, lit != 0);
        SysArt_PaintController(sheet.Pixels(), 256 * lit, 320, kSysArtKeyboard, lit != 0);
    }
    for (int32_t pad = 0; pad < 4; ++pad) {
        sheet.Plate({256, 48 * pad, 160, 48}, kBand);
        letters.Label(sheet, {256, 48 * pad, 160, 48}, "PAD " + std::to_string(pad + 1), 20);
        letters.Label(sheet, {416, 16 * pad, 48, 16}, std::to_string(pad + 1), 14);
    }
    sheet.Plate({256, 192, 160, 48}, kPlate);
    letters.Label(sheet, {256, 192, 160, 48}, "CPU", 20);
    sheet.Plate({256, 240, 160, 48}, kBand);
    letters.Label(sheet, {256, 240, 160, 48}, "KEYBOARD", 20);
    return sheet;
}

// The display names of the character table's names file: "nnn=Name" lines.
std::vector<std::pair<int32_t, std::string>> ReadCharaNames(const fs::path& path) {
    std::vector<std::pair<int32_t, std::string>> names;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0 || !std::isdigit(uint8_t(line[0]))) continue;
        names.emplace_back(std::stoi(line.substr(0, equals)), line.substr(equals + 1));
    }
    return names;
}

// A name picture: the name in white on a clear ground, for the select
// screen to lay over its own plates.
Sheet PaintName(Lettering& letters, const std::string& name) {
    Sheet sheet(kCharaNameWidth, kCharaNameHeight);
    letters.Label(sheet, {0, 0, kCharaNameWidth, kCharaNameHeight}, name, 32);
    return sheet;
}

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-syswin FACE GAMEDIR\n");
        return 2;
    }
    Lettering letters;
    if (!letters.Open(argv[1])) return Tool_Fail("cannot open the face", argv[1]);
    const fs::path dir = fs::path(argv[2]) / "grpdat" / "System";

    const std::vector<std::pair<std::string, Sheet>> sheets = {
        {"sys_win00", PaintSkin()},
        {"sys_win01", PaintWin01(letters)},
        {"tutorial00", PaintTutorial(letters)},
        {"monitor", PaintMonitor(letters)},
        {"sys_controller00", PaintControllerFrames(letters)},
        {"sys_controller_steam", PaintControllers(letters, kSysArtPad)},
        {"sys_controller_ps4", PaintControllers(letters, kSysArtPadSticks)},
    };
    for (const auto& [name, sheet] : sheets) WriteSheet(dir / (name + ".png"), sheet);
    // The headings and the pause plates are words: each shipped language gets its own sheets,
    // found before the game folder's own, which are the English ones.
    std::vector<std::pair<const TitleLanguage*, fs::path>> titleFolders = {{&kTitleLanguages[0], dir}};
    for (const TitleLanguage& language : kTitleLanguages)
        titleFolders.push_back({&language, fs::path(argv[2]) / language.folder / "grpdat" / "System"});
    for (const auto& [language, folder] : titleFolders) {
        fs::create_directories(folder);
        WriteSheet(folder / "sys_win_title00.png", PaintTitles(letters, language->first));
        WriteSheet(folder / "sys_win_title01.png", PaintTitles(letters, language->second));
        WriteSheet(folder / "sys_win_title02.png", PaintTitles(letters, language->third));
        WriteSheet(folder / "sys_win_title0s_steam.png", PaintTitles(letters, language->store));
        WriteSheet(folder / "sys_pausewin00.png", PaintPause(letters, *language));
    }

    const fs::path names = fs::path(argv[2]) / "grpdat" / "CSel" / "name";
    fs::create_directories(names);
    for (const auto& [number, name] : ReadCharaNames(fs::path(argv[2]) / "System" / "BtlCharaTbl_str.ini")) {
        char file[32];
        std::snprintf(file, sizeof file, "csel_name%03d.png", number);
        WriteSheet(names / file, PaintName(letters, name));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-syswin", argc, argv, Run); }
