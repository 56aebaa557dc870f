// A game folder of its own for the 3D scene tests, holding the game's scene
// effect, scene files written by the writer and pictures, with the device
// started on whichever backend the test set.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "files/disk_path.h"
#include "gfx/image_pixels.h"
#include "platform/os/folders.h"
#include "scene_fixtures.h"
#include "stage/fbx_scene_render.h"
#include "stage/fbx_scene_view.h"
#include "stage/fbx_shader_record.h"
#include "support/temp_folder.h"

class SceneFolder {
public:
    SceneFolder() {
        std::ifstream effect(std::string(TALVORIN_SOURCE_DIR) + "/data/game/Shader/fbxshader.txt", std::ios::binary);
        folder.Write("shader/fbxshader.txt", std::string(std::istreambuf_iterator<char>(effect), {}));
        Use();
    }
    // Makes the folder the game's data folder.
    void Use() const {
        Os_SetGameFolder(folder.Path().string());
        DiskPath_ForgetListings();
    }
    void Scene(const std::string& model, const std::vector<uint8_t>& bytes) const {
        folder.Write(model + kFbxExpFileSuffix, std::string(bytes.begin(), bytes.end()));
    }
    void Picture(const std::string& path, uint32_t argb, int32_t size = 4) const {
        ImagePixels picture;
        picture.width = picture.height = size;
        picture.argb.assign(size_t(size * size), argb);
        std::vector<uint8_t> png;
        ASSERT_TRUE(Png_Encode(picture, &png, true));
        folder.Write(path, std::string(png.begin(), png.end()));
    }

    TempFolder folder{"talvorin-scene"};
};

// Back to no scene, no effect, default settings.
inline void ResetSceneModule() {
    FbxExp_ReleaseScene();
    FbxShader_Release();
    g_FbxExpRender = FbxExpRenderSettings{};
}
