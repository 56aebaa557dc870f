// Fixtures for the graphics tests: a device on the recording backend, and a
// small picture on the offscreen OpenGL window.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "platform/gpu/recording_backend.h"
#include "support/gl_picture.h"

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

// A 16 x 16 picture with a draw list of 16 layers.
class PixelTest : public GlPictureTest<16, 16> {
protected:
    static constexpr int32_t kSize = 16;

    void SetUp() override {
        GlPictureTest::SetUp();
        DrawList_Init(&list, 16, 64);
    }
    void TearDown() override {
        list.Release();
        GlPictureTest::TearDown();
    }

    DxDrawList list;
};
