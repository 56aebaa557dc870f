// A cockpit on the recording device: loaded with blank textures of the sizes
// the cockpit's pictures have, drawing into a list of its own, and the
// rectangles it queued read back in queue order with their source
// rectangles in texels.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/hud/cockpit.h"
#include "gfx/draw_list.h"
#include "gfx/gfx_fixture.h"

struct QueuedRect {
    int32_t layer = 0;
    int32_t texture = -1;  // the cockpit's texture index; -1 none or another
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    uint32_t colour = 0, secondColour = 0;
    uint8_t blend = 0;
};

class CockpitTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        list.Release();
        DrawList_Init(&list, 1024, 512);
        Build(kCockpitNormal);
    }
    void TearDown() override {
        cockpit.reset();
        RecordingDeviceTest::TearDown();
    }

    void Build(int32_t kind) {
        cockpit = std::make_unique<CBattleCockpit>(kind);
        CockpitFiles none;
        cockpit->Load(none);
        const int32_t heights[kCockpitTextureCount] = {512, 0, 256, 512, 0};
        for (size_t i = 0; i < kCockpitTextureCount; ++i)
            if (heights[i]) cockpit->textures[i] = DxTex_CreateManaged(512, heights[i], 0);
        cockpit->drawList = &list;
    }

    // What the draw list holds, in the order it was queued; the list is then
    // emptied.
    std::vector<QueuedRect> Queued() {
        std::vector<QueuedRect> rects;
        for (int32_t layer = 0; layer < list.layerCount; ++layer) {
            std::vector<QueuedRect> inLayer;
            for (DrawNode* node = list.layers[layer].next; node && node->kind != kDrawCmdHead; node = node->next) {
                const auto* command = static_cast<const DxDrawCommand*>(node);
                if (command->kind != kDrawCmdQuad) continue;
                inLayer.push_back(Read(*command, layer));
            }
            // The newest command of a layer comes first in the walk.
            rects.insert(rects.end(), inLayer.rbegin(), inLayer.rend());
        }
        DrawList_Reset(&list);
        return rects;
    }

    QueuedRect Read(const DxDrawCommand& command, int32_t layer) const {
        QueuedRect r;
        r.layer = layer;
        const DxScreenVertex* v = command.quad.v;
        r.x = int32_t(std::lround(v[0].x));
        r.y = int32_t(std::lround(v[0].y));
        r.w = int32_t(std::lround(v[3].x - v[0].x));
        r.h = int32_t(std::lround(v[3].y - v[0].y));
        r.colour = v[0].diffuse;
        r.secondColour = v[0].specular;
        r.blend = command.quad.state.blendMode;
        for (size_t i = 0; i < kCockpitTextureCount; ++i) {
            const DxTexHandle tex = cockpit->textures[i];
            if (!tex || DxTex_GetTexture(tex) != command.quad.state.texture) continue;
            r.texture = int32_t(i);
            const float width = float(DxTex_GetSurfaceWidth(tex)), height = float(DxTex_GetSurfaceHeight(tex));
            r.sx = int32_t(std::lround(v[0].u * width - 0.5f));
            r.sy = int32_t(std::lround(v[0].v * height - 0.5f));
            r.sw = int32_t(std::lround(v[3].u * width)) - r.sx;
            r.sh = int32_t(std::lround(v[3].v * height)) - r.sy;
        }
        return r;
    }

    static std::vector<QueuedRect> From(const std::vector<QueuedRect>& rects, int32_t texture, int32_t sy) {
        std::vector<QueuedRect> found;
        std::copy_if(rects.begin(), rects.end(), std::back_inserter(found),
                     [&](const QueuedRect& r) { return r.texture == texture && r.sy == sy; });
        return found;
    }

    std::unique_ptr<CBattleCockpit> cockpit;
};
