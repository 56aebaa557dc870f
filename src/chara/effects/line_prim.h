// Line primitives: a ribbon an object draws through its recent positions
// (trails, lightning, swinging lines). The object feeds it its position once
// a frame; by its mode the ribbon keeps a history of the last positions or
// lays its points out once and lets them drift towards their targets. Its
// texture follows a pattern part of the owner's data set.
//
// A ribbon changes nothing the battle depends on: its random directions come
// from a generator of its own, not the battle's synchronised one, so whether
// a ribbon exists after a rollback never shifts the battle's random draws.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "files/rand_gen.h"
#include "gfx/dx_math.h"
#include "gfx/dx_texture.h"
#include "sprite/kdx6_step.h"

class CCharaDataSet;
class DxDrawList;

// Point modes.
enum BtlLinePrimMode : int32_t {
    kLineTrail = 0,      // the ribbon follows the positions
    kLineScatter = 1,    // each point starts off by a radius and closes in on its position
    kLineDrift = 2,      // each point flies off at a speed
    kLineLightning = 3,  // laid out once as a forked bolt
    kLineStraight = 4,   // laid out once along a straight line
};

// A point in 1/128 pixel with its target (or, in drift mode, its velocity).
struct BtlLinePoint {
    int32_t x = 0, y = 0, z = 0;
    int32_t tx = 0, ty = 0, tz = 0;
};

struct BtlLinePrim {
    BtlLinePoint head;
    std::vector<std::optional<BtlLinePoint>> ring;  // slots are filled on first use
    int32_t headIndex = 0;
    int32_t count = 0;
    float width = 0.0f;  // pixels
    int32_t mode = kLineTrail;
    int32_t params[5] = {};  // radius or spacing, angle or divisor, spread, smoothing divisor, unused
    int32_t drawType = 0;    // 0: the texture follows the pattern animation
    int32_t pattern = -1;
    int32_t part = -1;
    int32_t alpha = 100;
    bool laidOut = false;  // lightning and straight modes have placed their points
    int32_t sprite = -1;   // the cut image the ribbon shows now; -1 none
    int32_t blend = 1;
    int32_t uvMode = 0;    // 0: the ribbon runs along u; else along v
    int32_t wrapMode = 0;  // how the coordinate along the ribbon advances
    const CCharaDataSet* dataSet = nullptr;
    Kdx6AnimCursor anim;
    float totalLength = 0.0f;  // pixels
    int32_t segments = 0;      // of one pixel or more
    SyncRand random;
};

// Defaults: trail mode, width 0, alpha 100, no part, blend 1, an empty ring
// of one slot; the generator is seeded with `seed`.
void BtlLinePrim_Reset(BtlLinePrim& line, int32_t seed);
// Drops the points. Frees nothing else: the object owns the primitive.
void BtlLinePrim_Release(BtlLinePrim& line);
// A ring of `size` empty slots; a size of 0 or below holds one point.
void BtlLinePrim_Resize(BtlLinePrim& line, int32_t size);
// Copies the head into the next ring slot.
void BtlLinePrim_PushHead(BtlLinePrim& line);
// Feeds a position (1/128 pixel) by mode.
void BtlLinePrim_SetPoint(BtlLinePrim& line, int32_t x, int32_t y, int32_t z);
// One frame: the animation, the points by mode, the history, the length.
void BtlLinePrim_Step(BtlLinePrim& line);
// Total length in pixels and the segments of one pixel or more, from the
// head backwards.
void BtlLinePrim_MeasureLength(BtlLinePrim& line);
// The ring point `back` steps behind the head (0 the newest); none past the
// points held.
const BtlLinePoint* BtlLinePrim_PointBack(const BtlLinePrim& line, int32_t back);

// The texture of a cut image of a data set, and its UV rectangle (left, top,
// right, bottom); false when it has none.
using BtlLineTextureLookup = bool (*)(const CCharaDataSet& set, int32_t sprite, DxTexHandle* texture, float uv[4]);

struct BtlLineDrawRequest {
    DxDrawList* list = nullptr;  // null: the default list
    int32_t layer = 0;
    DxMatrix toScreen = DxMatrix_Identity();  // battle units to screen pixels
    float zoom = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;  // the object's colour; its alpha is scaled by the ribbon's
    BtlLineTextureLookup texture = nullptr;  // none: the ribbon is drawn in the colour alone
};

// Queues one quad per segment; nothing when no segment is a pixel long.
// Reads the primitive only.
void BtlLinePrim_Draw(const BtlLinePrim& line, const BtlLineDrawRequest& request);
