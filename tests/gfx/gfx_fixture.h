// Fixtures for the graphics tests: a device on the recording backend, and a
// device on a hidden offscreen OpenGL window whose pixels can be read back.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/recording_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"

// Starts the device on a backend with a back buffer of the given size; the
// list has 16 layers.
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

class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        DrawList_Init(&list, 16, 64);
        gpu.Forget();
    }
    void TearDown() override {
        list.Release();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
    }

    GpuRecordingBackend gpu;
    DxDrawList list;
};

// A hidden offscreen window of the given size with its OpenGL backend, for a
// whole test suite.
inline void OpenTestWindow(int32_t width, int32_t height, std::unique_ptr<GpuBackend>* backend) {
    ASSERT_TRUE(GpuVideo_Init(true));
    ASSERT_TRUE(GpuWindow_Create("gfx test", width, height));
    ASSERT_TRUE(GpuWindow_MakeCurrent());
    *backend = GpuGl_CreateBackend();
}

inline void CloseTestWindow(std::unique_ptr<GpuBackend>* backend) {
    backend->reset();
    GpuWindow_ReleaseCurrent();
    GpuWindow_Destroy();
    GpuVideo_Shutdown();
}

class PixelTest : public ::testing::Test {
protected:
    static constexpr int32_t kSize = 16;

    static void SetUpTestSuite() { OpenTestWindow(kSize, kSize, &backend); }
    static void TearDownTestSuite() { CloseTestWindow(&backend); }
    void SetUp() override {
        Gpu_SetBackend(backend.get());
        StartTestDevice(kSize, kSize);
        DrawList_Init(&list, 16, 64);
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    }
    void TearDown() override {
        list.Release();
        StopTestDevice();
        backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
    }

    // The ARGB word at (x, y) of the current frame's back buffer (or surface).
    uint32_t Pixel(int32_t x, int32_t y, GpuSurface* surface = nullptr) {
        uint32_t value = 0;
        EXPECT_EQ(DxDevice_ReadPixels(surface, x, y, 1, 1, &value), 1);
        return value;
    }

    static inline std::unique_ptr<GpuBackend> backend;
    DxDrawList list;
};
