// The talk's picture objects on the recording device with fresh game and
// user folders: pictures written as PNG files of known sizes, the sample
// message configuration on request, and the rectangles queued on a layer of
// the default draw list.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_test_support.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/image_pixels.h"
#include "platform/gpu/recording_backend.h"
#include "support/gl_picture.h"
#include "talk/talk_ini_cache.h"

// One queued rectangle: its corner, signed size (a mirrored picture has a
// negative width), colour and filter.
struct TalkQuad {
    int32_t x, y, w, h;
    uint32_t colour;
    uint8_t filter;
    bool operator==(const TalkQuad&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TalkQuad& q) {
    return out << "{" << q.x << ", " << q.y << ", " << q.w << ", " << q.h << ", 0x" << std::hex << q.colour
               << std::dec << ", filter " << int(q.filter) << "}";
}

class TalkMediaTest : public FileLayerTest {
protected:
    void SetUp() override {
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        FileLayerTest::SetUp();
        DrawList_InitDefault();
        g_TalkIniCache.Clear();
    }
    void TearDown() override {
        g_TalkIniCache.Clear();
        DrawList_FreeDefault();
        FileLayerTest::TearDown();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
    }

    // A plain picture of the size at the game path (".png" appended).
    void WritePicture(const std::string& path, int32_t width, int32_t height, uint32_t argb = 0xFF808080u) {
        ImagePixels image;
        image.width = width;
        image.height = height;
        image.argb.assign(size_t(width) * size_t(height), argb);
        std::vector<uint8_t> png;
        ASSERT_TRUE(Png_Encode(image, &png, true));
        WriteDiskFile(gameFolder / (path + ".png"), std::string(png.begin(), png.end()));
    }

    // The sample configuration's character offsets: in 320, out 400, back
    // 120, front 80, 16 pixels below the screen.
    void UseConfig() {
        WriteDiskFile(gameFolder / kTalkMessageConfig,
                      "[CHARACTER]\n"
                      "TALK_CHARA_IN_DEF_OFFSET_POS_X = 320\n"
                      "TALK_CHARA_OUT_DEF_OFFSET_POS_X = 400\n"
                      "TALK_CHARA_BACK_OFFSET_POS_X = 120\n"
                      "TALK_CHARA_FRONT_OFFSET_POS_X = 80\n"
                      "DEF_YURE_SIZE_H = 16\n"
                      "[NAME]\n"
                      "TALK_CHARA_NAME_LR_SPACE_W = 120\n"
                      "TALK_CHARA_NAME_DEF_POS_Y_BASE = 470\n");
        ASSERT_GE(g_TalkIniCache.Load(kTalkMessageConfig), 0);
    }

    // The rectangles of the layer in queue order.
    static std::vector<TalkQuad> Quads(int32_t layer) {
        std::vector<TalkQuad> quads;
        for (const DrawNode* node = DrawList_Default()->layers[layer].next; node && node->kind != kDrawCmdHead;
             node = node->next) {
            const DxDrawCommand& c = *static_cast<const DxDrawCommand*>(node);
            const DxScreenVertex* v = c.quad.v;
            quads.insert(quads.begin(), TalkQuad{int32_t(v[0].x), int32_t(v[0].y), int32_t(v[1].x - v[0].x),
                                                 int32_t(v[2].y - v[0].y), v[0].diffuse, c.quad.state.filterMode});
        }
        return quads;
    }
    static std::vector<TalkQuad> QueuedAndReset(int32_t layer) {
        std::vector<TalkQuad> quads = Quads(layer);
        DrawList_Reset(nullptr);
        return quads;
    }

    GpuRecordingBackend gpu;
};
