// Scene fixtures for the 3D scene tests: readable descriptions turned into
// scenes by the scene tool's parser and into files by the game's writer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene_description.h"
#include "stage/fbx_scene_file.h"

// Node 1 is a plain node placed at (0, 1, 0); below it node 2, an additive
// red card, and node 3, a half-transparent blue card; node 4 stands beside
// them with a three-key track; node 5, a mesh under node 4, is textured.
inline const char* const kTwoMeshTree = R"(
texture sky sky.png
material red diffuse 0.5 0 0 1
material blue diffuse 0 0 1 0.5
material painted texture sky
node holder
key 0 1 0
mesh glow parent holder blend add
quad 2 2 material red
mesh pane parent holder blend alpha
quad 2 2 material blue at 0 0 1
node walker
key 1 0 0
key 2 0 0
key 3 0 0
mesh sign parent walker
quad 1 1 material painted
key 0 2 0
)";

// One mesh without shapes: no vertices and no material groups.
inline const char* const kEmptyMesh = R"(
mesh nothing
)";

// A fixture that does not parse is a mistake in this file: it stops the run.
inline CFbxExp_Scene SceneFrom(const char* description) {
    CFbxExp_Scene scene;
    std::string error;
    if (!SceneDescription_Parse(description, &scene, &error)) {
        std::fprintf(stderr, "scene fixture: %s\n", error.c_str());
        std::abort();
    }
    return scene;
}

inline std::vector<uint8_t> FileFrom(const char* description) { return FbxExpScene_Write(SceneFrom(description)); }

// A scene whose first mesh's group has 7 indices: the quad's 6 and one more.
inline std::vector<uint8_t> SevenIndexFile() {
    CFbxExp_Scene scene = SceneFrom("material m\nmesh card\nquad 1 1 material m\n");
    auto& mesh = static_cast<CFbxExp_Mesh&>(*scene.nodes[1]);
    mesh.groups[0]->indices.push_back(0);
    return FbxExpScene_Write(scene);
}
