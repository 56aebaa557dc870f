// talvorin-menu-art: paints the options screen.
//
//   talvorin-menu-art FACE GAMEDIR
//
// writes, for each shipped language folder L (jp, en),
// GAMEDIR/L/grpdat/MainMenuCS/option_list00.png (the list's lettered
// plates, lettered from the outline FACE), and once
// GAMEDIR/grpdat/OptionCS/option_menu00.png (the page sheet),
// GAMEDIR/grpdat/MainMenuCS/mainmenu_bg00.pat (the background) and
// GAMEDIR/grpdat/System/cursor_ef00.pat (the list cursor).
#include <cstdio>
#include <filesystem>
#include <vector>

#include "menu_art.h"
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
    Save(MenuArt_PaintPageSheet(), game / "grpdat" / "OptionCS" / "option_menu00.png");
    Tool_WriteFile(game / "grpdat" / "MainMenuCS" / "mainmenu_bg00.pat", MenuArt_PaintBackground());
    Tool_WriteFile(game / "grpdat" / "System" / "cursor_ef00.pat", MenuArt_PaintCursor());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-menu-art", argc, argv, Run); }
