// talvorin-menu-art: paints the front end: the options screen, the main
// menu's list (lettered from each language's MainMenuCSText.csv), the boot
// logos, the notice picture and the title.
//
//   talvorin-menu-art FACE GAMEDIR
//
// writes, for each shipped language folder L (jp, en),
// GAMEDIR/L/grpdat/MainMenuCS/option_list00.png (the list's lettered
// plates, lettered from the outline FACE), and once
// GAMEDIR/grpdat/OptionCS/option_menu00.png (the page sheet),
// GAMEDIR/grpdat/MainMenuCS/mainmenu_bg00.pat (the background, also written
// as GAMEDIR/grpdat/tutorial/tutorial_bg00.pat for the tutorial) and
// GAMEDIR/grpdat/System/cursor_ef00.pat (the list cursor),
// GAMEDIR/grpdat/System/now_loading00.pat (the loading screens' spinner),
// GAMEDIR/grpdat/MainMenuCS/honoo00.pat (the pad settings' glow),
// GAMEDIR/grpdat/MainMenuCS/menucha/menucha_system.pat (the main menu's
// navigator of the plain system voice); for each language
// GAMEDIR/L/grpdat/MainMenuCS/mainmenu_list00.png from
// GAMEDIR/L/System/str_jp/MainMenuCSText.csv, and once
// GAMEDIR/grpdat/MainMenuCS/submenu_arrow.png,
// GAMEDIR/grpdat/BootLogo/logo00.png and logo01.png,
// GAMEDIR/grpdat/System/_Fair.png and GAMEDIR/grpdat/Title/title.pat; for
// each stage the stage list GAMEDIR/bg/BgList.txt can pick (its select
// list and its random draw) the online menus' background
// GAMEDIR/grpdat/MenuCommon/menu_bg<nn>.pat, from the stage's select
// thumbnail GAMEDIR/grpdat/BgSelect/stage_sel<nnn>.png (and a painted
// sky for each number 1-9 that no stage has); and for the
// customize scene, for each language
// GAMEDIR/L/grpdat/Customize/customize_list00.png lettered from cell 2 of
// GAMEDIR/L/System/str_jp/CustomizeMenuText.csv, and once
// GAMEDIR/grpdat/Customize/customize00.pat, customize_navi00.png,
// customize_thumb_icon00.png, submenu_arrow.png, color_thum/color_thum_base00.png
// and the plain background
// GAMEDIR/grpdat/MenuCommon/menu_bg00.pat; and the online boards' window
// plates GAMEDIR/grpdat/Network/new/network00_boards.png and
// replay00_backdrop.png and the player-match room's pieces network00_room.png,
// which the pattern texts of the online menus cut.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menu_art.h"
#include "files/code_page.h"
#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "files/lang_path.h"
#include "platform/os/folders.h"
#include "stage/stage_list.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

void Save(const ImagePixels& picture, const fs::path& path) {
    std::vector<uint8_t> png;
    if (!Png_Encode(picture, &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

struct ListLanguage {
    const char* folder;
    // The names by picture row: system, game, sound, (none), controller,
    // replay, licence, leave, keyboard (battle), keyboard (menus), display.
    std::vector<std::string> names;
};

// A language's text file as UTF-8 (the Japanese folder's are Shift-JIS, as
// the game reads them).
std::string ReadText(const fs::path& path, bool shiftJis) {
    if (!fs::is_regular_file(path)) throw ToolError("cannot read", path);
    std::string text = Tool_ReadFile(path);
    if (!shiftJis) return text;
    std::string utf8;
    if (!CodePage_ToUtf8(0, text, utf8)) throw ToolError("not a Shift-JIS text", path);
    return utf8;
}

// The labels of the main menu's table: column 0 the label, 1 the position
// code (100 and up a sub-item), 2 the picture row; the header row is
// skipped and the first row without a label ends the table.
std::vector<MainListLabel> ReadMainMenuTable(const fs::path& path, bool shiftJis) {
    std::stringstream in(ReadText(path, shiftJis));
    std::vector<MainListLabel> labels;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        if (cells.empty() || cells[0].empty()) break;
        if (cells.size() < 3) throw ToolError("a row without its position or picture row", path);
        labels.push_back({cells[0], std::atoi(cells[2].c_str()), std::atoi(cells[1].c_str()) >= 100});
    }
    return labels;
}

// The customize top menu's label strips: main item k in strip k, the
// sub-item of code c in strip c + 4, each named by cell 2 of its row.
std::vector<std::string> ReadCustomizeLabels(const fs::path& path, bool shiftJis) {
    constexpr size_t kSubStrip = 4, kRows = 12;
    std::string text = ReadText(path, shiftJis);
    CsvCellTable cells(text.data(), uint32_t(text.size()));
    std::vector<std::string> strips(2 * kSubStrip);
    size_t main = 0, code = 0;
    for (uint32_t row = 0; row < kRows && cells.GetCell(0, row); ++row) {
        const char* id = cells.GetCell(1, row);
        const char* label = cells.GetCell(2, row);
        if (!id || !label) throw ToolError("a row without its id or label", path);
        const size_t strip = std::atoi(id) < 100 ? main++ : kSubStrip + code++;
        if (strip >= strips.size()) strips.resize(strip + 1);
        strips[strip] = label;
    }
    return strips;
}

// The top menu's strips are as wide as the list's labels may run; their
// plates stop short of the card beside them.
constexpr int32_t kCustomizeStripWidth = 512, kCustomizePlateWidth = 300;
constexpr size_t kMainMenuCustomizeRow = 11;
constexpr uint32_t kInfoMenuTitleRow = 3;
constexpr size_t kDefaultColoursStrip = 6, kCustomColoursStrip = 7, kAnnouncersStrip = 2;

void PaintCustomize(const char* face, const fs::path& game) {
    for (const char* language : {"jp", "en"}) {
        const fs::path folder = game / language;
        const std::vector<std::string> labels = ReadCustomizeLabels(
            folder / "System" / "str_jp" / "CustomizeMenuText.csv", std::string(language) == "jp");
        Save(MenuArt_PaintList(face, labels, kCustomizeStripWidth, kCustomizePlateWidth),
             folder / "grpdat" / "Customize" / "customize_list00.png");
        // The headers carry the name of the main menu's customize item (its
        // row 11), those of the top menu's two card entries (strips 4 and 5),
        // the card texts menu's title entry, and the colour and announcer
        // items' (strips 6, 7 and 2).
        const std::vector<MainListLabel> main = ReadMainMenuTable(folder / "System" / "str_jp" / "MainMenuCSText.csv",
                                                                  std::string(language) == "jp");
        if (main.size() <= kMainMenuCustomizeRow) throw ToolError("no customize item", folder);
        // The title words' header: the card texts menu's title entry (row 3).
        std::string entries = ReadText(folder / "System" / "str_jp" / "CustomizePlayerInfoMenuText.csv",
                                       std::string(language) == "jp");
        const CsvCellTable entryCells(entries.data(), uint32_t(entries.size()));
        const char* titleEntry = entryCells.GetCell(0, kInfoMenuTitleRow);
        if (!titleEntry) throw ToolError("no title entry", folder);
        const CustomizeHeaderTitles titles{main[kMainMenuCustomizeRow].text, labels[4], labels[5], titleEntry,
                                           labels[kDefaultColoursStrip], labels[kCustomColoursStrip],
                                           labels[kAnnouncersStrip]};
        Tool_WriteFile(folder / "grpdat" / "Customize" / "customize00.pat", MenuArt_PaintCustomizeScreen(face, titles));
    }
    const fs::path customize = game / "grpdat" / "Customize";
    Save(MenuArt_PaintCustomizeNavigation(), customize / "customize_navi00.png");
    Save(MenuArt_PaintCustomizeThumbnails(), customize / "customize_thumb_icon00.png");
    Save(MenuArt_PaintArrow(), customize / "submenu_arrow.png");
    fs::create_directories(customize / "color_thum");
    Save(MenuArt_PaintColourThumbnailBase(), customize / "color_thum" / "color_thum_base00.png");
    // Customize stands on background 0, which no stage paints: the plain one.
    fs::create_directories(game / "grpdat" / "MenuCommon");
    Tool_WriteFile(game / "grpdat" / "MenuCommon" / "menu_bg00.pat", MenuArt_PaintStageBackground(ImagePixels{}));
}

void PaintBootPictures(const char* face, const fs::path& game) {
    ArtCard first{1280, 720, 0xFF101828u, 0xFF02040Au, {}};
    first.lines = {{"TALVORIN", 250.0, 120.0, 0xFFF0D070u}, {"a fighting game of our own", 440.0, 36.0, 0xFFC8D8F0u}};
    Save(MenuArt_PaintCard(face, first), game / "grpdat" / "BootLogo" / "logo00.png");
    ArtCard second{1280, 720, 0xFF0A2418u, 0xFF020A06u, {}};
    second.lines = {{"Sample Data", 270.0, 90.0, 0xFF90F0B0u}, {"made by the project's own tools", 430.0, 36.0, 0xFFD0F0D8u}};
    Save(MenuArt_PaintCard(face, second), game / "grpdat" / "BootLogo" / "logo01.png");
    ArtCard notice{1280, 720, 0xFF202020u, 0xFF080808u, {}};
    notice.lines = {{"NOTICE", 160.0, 80.0, 0xFFFFFFFFu},
                    {"Play fair, take breaks, and keep your room lit.", 360.0, 36.0, 0xFFE0E0E0u},
                    {"All characters and events are fictional.", 430.0, 36.0, 0xFFE0E0E0u}};
    Save(MenuArt_PaintCard(face, notice), game / "grpdat" / "System" / "_Fair.png");
    const ImagePixels backdrop = MenuArt_PaintCard(face, ArtCard{256, 144, 0xFF1C1030u, 0xFF301808u, {}});
    // Painted at the size it is shown, so the name stays sharp on the title.
    ArtCard lettering{768, 192, 0u, 0u, {}};
    lettering.lines = {{"TALVORIN", 18.0, 108.0, 0xFFF0D070u}};
    Tool_WriteFile(game / "grpdat" / "Title" / "title.pat",
                   MenuArt_PaintTitle(backdrop, MenuArt_PaintCard(face, lettering)));
    Save(MenuArt_PaintArrow(), game / "grpdat" / "MainMenuCS" / "submenu_arrow.png");
}

// The stages the stage list can pick (those of its select list and those
// the random position draws from, never 0, the random position itself),
// each with the number of its select thumbnail.
std::map<int32_t, int32_t> PickableStages(const fs::path& game) {
    Os_SetGameFolder(game.string());
    // The stage names are not painted, but the list's reader reads them
    // from a language folder: the English one.
    DxFile_SetSearchPath(kLangPathLanguageSlot, "en/");
    if (!BtlBg_LoadStageList()) throw ToolError("cannot read the stage list", game / "bg" / "BgList.txt");
    std::set<int32_t> stages;
    for (int32_t i = 0; i < BtlBg_GetSelectListCount(); ++i) stages.insert(BtlBg_GetSelectListEntry(i));
    for (int32_t n = 1; n < kBgStageCount; ++n)
        if (BtlBg_IsRandomEligible(n)) stages.insert(n);
    stages.erase(0);
    std::map<int32_t, int32_t> thumbnails;
    for (const int32_t stage : stages) thumbnails[stage] = BtlBg_GetStageSelTex(stage);
    BtlBg_FreeStageList();
    return thumbnails;
}

// The online menus stand on the local player's stage: one background for
// each stage that can be picked, from its select thumbnail.
void PaintOnlineBackgrounds(const fs::path& game) {
    const std::map<int32_t, int32_t> stages = PickableStages(game);
    for (const auto& [stage, thumbnailNumber] : stages) {
        char thumbnail[48], background[32];
        std::snprintf(thumbnail, sizeof thumbnail, "stage_sel%03d.png", thumbnailNumber);
        std::snprintf(background, sizeof background, "menu_bg%02d.pat", stage);
        ImagePixels picture;
        const fs::path path = game / "grpdat" / "BgSelect" / thumbnail;
        if (fs::is_regular_file(path)) {
            const std::string bytes = Tool_ReadFile(path);
            if (!Png_Decode(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &picture))
                throw ToolError("not a PNG picture", path);
        }
        fs::create_directories(game / "grpdat" / "MenuCommon");
        Tool_WriteFile(game / "grpdat" / "MenuCommon" / background, MenuArt_PaintStageBackground(picture));
    }
    // The replay list and the online menus draw one of the nine at random,
    // whether or not a stage stands behind its number.
    fs::create_directories(game / "grpdat" / "MenuCommon");
    for (int32_t number = 1; number <= 9; ++number) {
        if (stages.count(number)) continue;
        char background[32];
        std::snprintf(background, sizeof background, "menu_bg%02d.pat", number);
        Tool_WriteFile(game / "grpdat" / "MenuCommon" / background, MenuArt_PaintMenuBackground(number));
    }
}

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-menu-art FACE GAMEDIR\n");
        return 2;
    }
    const fs::path game = argv[2];
    const ListLanguage languages[] = {
        {"jp",
         {"システム", "ゲーム", "サウンド", "", "コントローラー", "リプレイ", "ライセンス", "オプションを終了",
          "キーボード（バトル）", "キーボード（メニュー）", "ディスプレイ"}},
        {"en",
         {"System", "Game", "Sound", "", "Controller", "Replay", "Licences", "Leave Options", "Keyboard (Battle)",
          "Keyboard (Menus)", "Display"}},
    };
    for (const ListLanguage& language : languages)
        Save(MenuArt_PaintList(argv[1], language.names),
             game / language.folder / "grpdat" / "MainMenuCS" / "option_list00.png");
    for (const ListLanguage& language : languages) {
        const fs::path folder = game / language.folder;
        Save(MenuArt_PaintMainList(argv[1], ReadMainMenuTable(folder / "System" / "str_jp" / "MainMenuCSText.csv",
                                                                    std::string(language.folder) == "jp")),
             folder / "grpdat" / "MainMenuCS" / "mainmenu_list00.png");
    }
    PaintBootPictures(argv[1], game);
    Save(MenuArt_PaintPageSheet(), game / "grpdat" / "OptionCS" / "option_menu00.png");
    Tool_WriteFile(game / "grpdat" / "MainMenuCS" / "mainmenu_bg00.pat", MenuArt_PaintBackground());
    // The tutorial's loader shows the same breathing backdrop (its first
    // eight frames) under the lesson menu, anchored at y 653.
    Tool_WriteFile(game / "grpdat" / "tutorial" / "tutorial_bg00.pat", MenuArt_PaintBackground(360 - 653));
    Tool_WriteFile(game / "grpdat" / "System" / "cursor_ef00.pat", MenuArt_PaintCursor());
    Tool_WriteFile(game / "grpdat" / "System" / "now_loading00.pat", MenuArt_PaintNowLoading());
    Tool_WriteFile(game / "grpdat" / "MainMenuCS" / "honoo00.pat", MenuArt_PaintEmbers());
    fs::create_directories(game / "grpdat" / "MainMenuCS" / "menucha");
    Tool_WriteFile(game / "grpdat" / "MainMenuCS" / "menucha" / "menucha_system.pat", MenuArt_PaintGuideNavigator());
    // The standard announcer's picture in the announcer menu (picture 99).
    Tool_WriteFile(game / "grpdat" / "MainMenuCS" / "menucha" / "menucha_chr099.pat", MenuArt_PaintGuideNavigator());
    PaintOnlineBackgrounds(game);
    // The boards' window plates, which talvorin-pat cuts into the online
    // patterns after this tool has run.
    const fs::path network = game / "grpdat" / "Network" / "new";
    fs::create_directories(network);
    Save(MenuArt_PaintBoardPlates(), network / "network00_boards.png");
    Save(MenuArt_PaintReplayBackdrop(), network / "replay00_backdrop.png");
    Save(MenuArt_PaintRoomPieces(argv[1]), network / "network00_room.png");
    PaintCustomize(argv[1], game);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-menu-art", argc, argv, Run); }
