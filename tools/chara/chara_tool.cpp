// talvorin-chara: builds characters from readable descriptions.
//   talvorin-chara build <description.txt> <out folder>
//   talvorin-chara tree <folder of descriptions> <game folder>
// Descriptions may include other files of their folder (the pictures are
// kept in "<name>.art"). "tree" builds every <folder>/<name>.txt into <game folder>/data/<name>/
// (the project "<name>.kdx6" beside the character's scripts) and paints its
// select-screen portrait <game folder>/grpdat/CSel/face/csel_<name>.png and,
// for a character with a number, its cockpit portrait sheet
// <game folder>/grpdat/Cockpit/chara/gauge_chr<number>.png, with its talk faces
// <game folder>/BattleRes/talk/st_face/<number>/st_face_<number>_<face>.png
// and its single-player menu pictures <game folder>/grpdat/CSel/chara/cs_chr<number>.pat,
// its main menu navigator <game folder>/grpdat/MainMenuCS/menucha/menucha_<name>.pat
// (also as menucha_chr<number>.pat, its announcer picture), its online menus' large
// picture <game folder>/grpdat/Network/new/net_chr/net_chr<number>.pat
// and its online files (online_chara_files.h): palettes under data/chr<number>,
// avatar and dot faces, and its customize colour thumbnails
// (customize_chara_art.h); then the colour-edit info of every numbered
// character and the customize screens' icon set of them all.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "chara_description.h"
#include "customize_chara_art.h"
#include "online_chara_files.h"
#include "single_menu_art.h"
#include "tool_main.h"

namespace {

// Writes a PNG into the folder, making it.
bool WritePicture(const ImagePixels& image, bool keepAlpha, const std::filesystem::path& folder, const std::string& name,
                  const std::filesystem::path& description) {
    std::vector<uint8_t> png;
    if (!Png_Encode(image, &png, keepAlpha)) {
        Tool_Fail("cannot encode " + name, description);
        return false;
    }
    std::filesystem::create_directories(folder);
    Tool_WriteFile(folder / name, png);
    return true;
}

// Builds one character into <outFolder>/<name>/; with a game folder also
// its portrait and, for a numbered one, its pictures and online files, and
// its colour parts into `colourParts`.
bool BuildOne(const std::filesystem::path& description, const std::filesystem::path& outFolder,
              const std::filesystem::path& gameFolder = {}, std::vector<OnlineColourParts>* colourParts = nullptr,
              std::map<int, ImagePixels>* selectFaces = nullptr) {
    CharaBuild build;
    std::string error;
    if (!CharaDescription_Build(Tool_ReadFile(description), &build, &error, description.parent_path().string()) ||
        !CharaDescription_Write(build, (outFolder / build.name).string(), &error)) {
        Tool_Fail(error, description);
        return false;
    }
    if (gameFolder.empty()) return true;
    const std::string face = "csel_" + build.name + ".png";
    if (!WritePicture(build.portrait, false, gameFolder / "grpdat" / "CSel" / "face", face, description)) return false;
    if (build.number < 0) return true;
    for (const CharaFile& file : OnlineChara_Files(build)) {
        std::filesystem::create_directories((gameFolder / file.name).parent_path());
        Tool_WriteFile(gameFolder / file.name, file.bytes);
    }
    if (colourParts) colourParts->push_back({build.number, build.colourParts});
    if (selectFaces) (*selectFaces)[build.number] = build.portrait;
    const std::vector<ImagePixels> thumbnails = CustomizeCharaArt_Thumbnails(build);
    for (size_t sheet = 0; sheet < thumbnails.size(); ++sheet) {
        char name[40];
        std::snprintf(name, sizeof name, "color_thum_chr%03d_%02d.png", build.number, int(sheet));
        if (!WritePicture(thumbnails[sheet], true, gameFolder / "grpdat" / "Customize" / "color_thum", name, description))
            return false;
    }
    char sheet[32];
    std::snprintf(sheet, sizeof sheet, "gauge_chr%03d.png", build.number);
    if (!WritePicture(build.cockpit, true, gameFolder / "grpdat" / "Cockpit" / "chara", sheet, description)) return false;
    // The single-player menu's standing picture and grid icon.
    const auto calm = build.talkFaces.find(0);
    char pattern[32];
    std::snprintf(pattern, sizeof pattern, "cs_chr%03d.pat", build.number);
    std::filesystem::create_directories(gameFolder / "grpdat" / "CSel" / "chara");
    Tool_WriteFile(gameFolder / "grpdat" / "CSel" / "chara" / pattern,
                   SingleMenuArt_Paint(build.number, build.name,
                                       calm != build.talkFaces.end() ? calm->second : ImagePixels{}, build.portrait));
    // The online menus' large picture of the fighter.
    char online[32];
    std::snprintf(online, sizeof online, "net_chr%03d.pat", build.number);
    std::filesystem::create_directories(gameFolder / "grpdat" / "Network" / "new" / "net_chr");
    Tool_WriteFile(gameFolder / "grpdat" / "Network" / "new" / "net_chr" / online,
                   OnlinePictureArt_Paint(calm != build.talkFaces.end() ? calm->second : ImagePixels{}));
    std::filesystem::create_directories(gameFolder / "grpdat" / "MainMenuCS" / "menucha");
    const std::vector<uint8_t> navigator = MenuNavigatorArt_Paint(build.talkFaces);
    Tool_WriteFile(gameFolder / "grpdat" / "MainMenuCS" / "menucha" / ("menucha_" + build.name + ".pat"), navigator);
    // The same pictures by character number, for the announcer menu.
    char announcer[32];
    std::snprintf(announcer, sizeof announcer, "menucha_chr%03d.pat", build.number);
    Tool_WriteFile(gameFolder / "grpdat" / "MainMenuCS" / "menucha" / announcer, navigator);
    char folder[16];
    std::snprintf(folder, sizeof folder, "%04d", build.number);
    for (const auto& [face, picture] : build.talkFaces) {
        char name[48];
        std::snprintf(name, sizeof name, "st_face_%04d_%03d.png", build.number, face);
        if (!WritePicture(picture, true, gameFolder / "BattleRes" / "talk" / "st_face" / folder, name, description))
            return false;
    }
    return true;
}

int Run(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode == "build") return BuildOne(argv[2], argv[3]) ? 0 : 1;
    if (mode == "tree") {
        Tool_RequireFolder(argv[2]);
        const std::filesystem::path game = argv[3];
        bool ok = true;
        std::vector<OnlineColourParts> colourParts;
        std::map<int, ImagePixels> selectFaces;
        for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
            if (entry.path().extension() == ".txt")
                ok = BuildOne(entry.path(), game / "data", game, &colourParts, &selectFaces) && ok;
        std::filesystem::create_directories(game / "grpdat" / "Customize");
        Tool_WriteFile(game / "grpdat" / "Customize" / "customize_icon00.pat", CustomizeCharaArt_Icons(selectFaces));
        std::sort(colourParts.begin(), colourParts.end(),
                  [](const OnlineColourParts& a, const OnlineColourParts& b) { return a.number < b.number; });
        const std::string info = OnlineChara_ColourEditInfo(colourParts);
        std::filesystem::create_directories(game / "grpdat" / "coloredit");
        Tool_WriteFile(game / "grpdat" / "coloredit" / "coloreditinfo.txt", info.data(), info.size());
        return ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: talvorin-chara build <description.txt> <out folder>\n"
                         "       talvorin-chara tree <folder of descriptions> <game folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-chara", argc, argv, Run); }
