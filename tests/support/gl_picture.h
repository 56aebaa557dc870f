// Tests that draw real pixels: a hidden offscreen window with its OpenGL
// backend (Mesa's software rasteriser in a headless run), and the graphics
// device started on it, whose back buffer and surfaces are read back.
// The binary is registered with talvorin_test(... GL ...), which gives it the
// offscreen video driver. The device's game folder is TALVORIN_GFX_TEST_DATA,
// the folder the effect files are loaded from.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "gfx/image_pixels.h"
#include "gfx/screenshot.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"

// Starts the device on the current backend with a back buffer of the given
// size.
inline void StartTestDevice(int32_t width, int32_t height) {
    ASSERT_EQ(DxDevice_Init(), 1);
    DxDeviceRequest request;
    request.width = width;
    request.height = height;
    request.depthBuffer = 1;
    ASSERT_EQ(DxDevice_Create(request), 1);
    Os_SetGameFolder(TALVORIN_GFX_TEST_DATA);
}

inline void StopTestDevice() {
    DxDevice_Terminate();
    DxLostRes_DeleteAll();
    Dx_SetCurrentBlendMode(1);
    Dx_SetCurrentFilterMode(1);
}

// A hidden offscreen window of the given size with its OpenGL backend.
inline void OpenTestWindow(int32_t width, int32_t height, std::unique_ptr<GpuBackend>* backend) {
    ASSERT_TRUE(GpuVideo_Init(true));
    ASSERT_TRUE(GpuWindow_Create("test picture", width, height));
    ASSERT_TRUE(GpuWindow_MakeCurrent());
    *backend = GpuGl_CreateBackend();
}

inline void CloseTestWindow(std::unique_ptr<GpuBackend>* backend) {
    backend->reset();
    GpuWindow_ReleaseCurrent();
    GpuWindow_Destroy();
    GpuVideo_Shutdown();
}

// The window is opened once for the test suite (a context costs far more than
// a test); each test gets a fresh device on it whose back buffer is the
// window's size and starts opaque black.
template <int32_t Width, int32_t Height>
class GlPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenTestWindow(Width, Height, &backend); }
    static void TearDownTestSuite() { CloseTestWindow(&backend); }
    void SetUp() override {
        ASSERT_TRUE(backend) << "no offscreen OpenGL window";
        Gpu_SetBackend(backend.get());
        StartTestDevice(Width, Height);
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    }
    void TearDown() override {
        StopTestDevice();
        if (backend) backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
    }

    // The ARGB word at (x, y) of the back buffer, or of the surface.
    static uint32_t Pixel(int32_t x, int32_t y, GpuSurface* surface = nullptr) {
        uint32_t value = 0;
        EXPECT_EQ(DxDevice_ReadPixels(surface, x, y, 1, 1, &value), 1) << "reading (" << x << ", " << y << ")";
        return value;
    }

    // Clears the back buffer, runs `queue` (which queues draws into the
    // default list), draws the list and saves the picture as the next
    // screenshot under the user folder.
    template <class Queue>
    static void Shoot(Queue queue) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        queue();
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
        DrawList_Reset(nullptr);
        Screenshot_Request();
        EXPECT_EQ(Screenshot_Save(nullptr), 1);
    }

    // The whole back buffer.
    static ImagePixels Picture() {
        ImagePixels picture;
        picture.width = Width;
        picture.height = Height;
        picture.argb.resize(size_t(Width) * size_t(Height));
        EXPECT_EQ(DxDevice_ReadPixels(nullptr, 0, 0, Width, Height, picture.argb.data()), 1);
        return picture;
    }

    static inline std::unique_ptr<GpuBackend> backend;
};

// The screenshots of the running test land in a user folder of its own
// below shots (tests may run side by side); answers that folder.
inline std::filesystem::path PictureTest_UseOwnUserFolder(const std::filesystem::path& shots) {
    const std::filesystem::path user = shots / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    Os_SetUserFolder(user.string());
    return user;
}

// Moves the test's screenshot to shots/name.
inline void PictureTest_Keep(const std::filesystem::path& user, const std::filesystem::path& shots, const char* name) {
    std::filesystem::remove(shots / name);
    for (const auto& entry : std::filesystem::directory_iterator(user / "ScreenShot"))
        if (entry.path().filename().string()[0] == '0') std::filesystem::rename(entry.path(), shots / name);
    EXPECT_TRUE(std::filesystem::exists(shots / name));
}

// Pixels of the rectangle that are not near black.
inline int32_t PictureTest_Lit(const ImagePixels& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t c = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
            n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 40;
        }
    return n;
}

// Pixels of the rectangle that are near white (text drawn in white).
inline int32_t PictureTest_White(const ImagePixels& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t c = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
            n += std::min({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 200;
        }
    return n;
}
