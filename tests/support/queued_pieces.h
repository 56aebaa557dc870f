// What a 2D draw list holds, read back as the rectangles the drawers queued:
// the layer, where each lands, which part of which texture (in the
// texture's pixels; all 0 for an untextured one) and its colour, in the
// order they were queued.
#pragma once
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

#include "gfx/draw_list.h"
#include "platform/gpu/gpu_objects.h"

struct QueuedPiece {
    int32_t layer = 0;
    GpuTexture* texture = nullptr;
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    uint32_t colour = 0;

    // Where and from where, the fields a drawer's table fixes.
    struct Place {
        int32_t x, y, w, h, sx, sy, sw, sh;
        bool operator==(const Place&) const = default;
    };
    Place Where() const { return {x, y, w, h, sx, sy, sw, sh}; }
};

inline std::ostream& operator<<(std::ostream& out, const QueuedPiece::Place& p) {
    return out << "(" << p.x << ", " << p.y << ", " << p.w << " x " << p.h << ") from (" << p.sx << ", " << p.sy
               << ", " << p.sw << " x " << p.sh << ")";
}

// Every textured or coloured rectangle of the list (null: the default list).
inline std::vector<QueuedPiece> QueuedPieces(const DxDrawList* list = nullptr) {
    if (!list) list = DrawList_Default();
    std::map<const DrawNode*, int32_t> layerOf;
    for (int32_t layer = 0; layer < list->layerCount; ++layer)
        for (const DrawNode* node = list->layers[layer].next; node && node->kind != kDrawCmdHead; node = node->next)
            layerOf[node] = layer;
    std::vector<QueuedPiece> pieces;
    // The pool hands out commands in the order they are queued.
    for (int32_t i = 0; i < list->nextFree; ++i) {
        const DxDrawCommand& c = *list->pool[size_t(i)];
        const auto found = layerOf.find(&c);
        if (found == layerOf.end() || c.kind != kDrawCmdQuad) continue;
        const DxScreenVertex* v = c.quad.v;
        QueuedPiece p;
        p.layer = found->second;
        p.texture = c.quad.state.texture;
        p.x = int32_t(std::lround(v[0].x));
        p.y = int32_t(std::lround(v[0].y));
        p.w = int32_t(std::lround(v[3].x - v[0].x));
        p.h = int32_t(std::lround(v[3].y - v[0].y));
        p.colour = v[0].diffuse;
        if (p.texture) {
            // The top-left corner sits half a texel in.
            const float width = float(p.texture->Width()), height = float(p.texture->Height());
            p.sx = int32_t(std::lround(v[0].u * width - 0.5f));
            p.sy = int32_t(std::lround(v[0].v * height - 0.5f));
            p.sw = int32_t(std::lround(v[3].u * width)) - p.sx;
            p.sh = int32_t(std::lround(v[3].v * height)) - p.sy;
        }
        pieces.push_back(p);
    }
    return pieces;
}

// The pieces on one layer.
inline std::vector<QueuedPiece> QueuedPiecesOn(int32_t layer, const DxDrawList* list = nullptr) {
    std::vector<QueuedPiece> on;
    for (const QueuedPiece& p : QueuedPieces(list))
        if (p.layer == layer) on.push_back(p);
    return on;
}

// Where each piece lands and from where, in order.
inline std::vector<QueuedPiece::Place> Places(const std::vector<QueuedPiece>& pieces) {
    std::vector<QueuedPiece::Place> places;
    for (const QueuedPiece& p : pieces) places.push_back(p.Where());
    return places;
}
