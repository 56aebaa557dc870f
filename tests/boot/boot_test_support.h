// The boot tests' fixture: a 1280 x 720 device on a hidden offscreen OpenGL
// window, a fresh temporary game and user folder, and the scene and boot
// state back at their start values around each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/global_resources.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/pack_folder.h"
#include "files/pack_index.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"
#include "shell/pack_opener.h"
#include "shell/scene_state.h"

class BootDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(GpuVideo_Init(true));
        ASSERT_TRUE(GpuWindow_Create("boot test", 1280, 720));
        ASSERT_TRUE(GpuWindow_MakeCurrent());
        backend = GpuGl_CreateBackend();
    }
    static void TearDownTestSuite() {
        backend.reset();
        GpuWindow_ReleaseCurrent();
        GpuWindow_Destroy();
        GpuVideo_Shutdown();
    }

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvorin-boot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "game");
        Os_SetGameFolder((root / "game").string());
        Os_SetUserFolder((root / "user").string());
        ResetFiles();
        Gpu_SetBackend(backend.get());
        ASSERT_EQ(DxDevice_Init(), 1);
        DxDeviceRequest request;
        request.width = 1280;
        request.height = 720;
        request.depthBuffer = 1;
        ASSERT_EQ(DxDevice_Create(request), 1);
        SceneState_Reset();
    }

    void TearDown() override {
        GlobalResources_Release();
        SceneState_Reset();
        DxDevice_Terminate();
        DxLostRes_DeleteAll();
        backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
        ResetFiles();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static void ResetFiles() {
        PackIndex_Clear();
        for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
        DiskPath_ForgetListings();
    }

    // The sample game the data pipeline built.
    void UseSampleGame() {
        ResetFiles();
        Os_SetGameFolder(TALVORIN_GAME_DIR);
        std::string problem;
        ASSERT_TRUE(Shell_OpenPackIndex(&problem)) << problem;
    }

    // A game folder whose packs hold just these files (game path, content);
    // a leading "./" of a path is the game folder itself.
    void UsePack(const std::map<std::string, std::string>& files) {
        ResetFiles();
        const std::filesystem::path folder = root / ("game" + std::to_string(++packs));
        Os_SetGameFolder(folder.string());
        std::vector<PackSourceFile> sources;
        for (const auto& [path, text] : files)
            sources.push_back({path.rfind("./", 0) == 0 ? path.substr(2) : path, {text.begin(), text.end()}});
        std::string error;
        ASSERT_TRUE(PackFolder_Build(sources, (folder / "d").string(), error)) << error;
        ASSERT_TRUE(PackFolder_Register("d"));
    }

    static inline std::unique_ptr<GpuBackend> backend;
    std::filesystem::path root;
    int packs = 0;
};
