// talvorin-scene: writes converted 3D scene files from their readable
// descriptions (scene_description.h) through the game's own scene writer.
//
//   talvorin-scene <description.txt> <out.fbx.bin>
//
// The file written is read back with the game's reader before it is kept.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scene_description.h"
#include "stage/fbx_scene_file.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-scene <description.txt> <out.fbx.bin>\n");
        return 2;
    }
    const fs::path source = argv[1], target = argv[2];
    CFbxExp_Scene scene;
    std::string error;
    if (!SceneDescription_Parse(Tool_ReadFile(source), &scene, &error)) return Tool_Fail(error, source);
    const std::vector<uint8_t> bytes = FbxExpScene_Write(scene);
    CFbxExp_Scene check;
    if (FbxExpScene_ReadBlock(check, bytes.data(), bytes.size()) != FbxExpReadResult::Read ||
        check.nodes.size() != scene.nodes.size())
        return Tool_Fail("the written scene does not read back", source);
    Tool_WriteFile(target, bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-scene", argc, argv, Run); }
