// Drawing a kdx6 frame: its five layers from the top one down, each a cut
// image of the character's cut-bitmap set (a screen quad, or a world quad
// through the character techniques with the palette texture) or a pattern of
// its ".pat" record (through the pattern renderer), placed by the layer's
// offset, rotation and zoom, tinted by its colour and alpha, and optionally
// eased towards the frame that comes next. Cut-image textures come from the
// cell cache (kdx6_cell_cache.h). Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/chara_light.h"
#include "gfx/draw_list.h"
#include "gfx/dx_math.h"
#include "sprite/bmp_cut_file.h"
#include "sprite/kdx6_pattern.h"
#include "sprite/kdx6_step.h"

struct PAniDataRecord;

struct Kdx6FrameView {
    int32_t pattern = 0, frame = 0;
    float t = 1.0f;          // the character engine passes 1 - cursor progress
    int32_t easingKind = 0;  // 0 no interpolation; 1-5 an easing curve
    int32_t morphMode = 0;   // for pattern layers: 0, 1, or 3 (source rectangles morph too)
    int32_t nextPattern = 0, nextFrame = 0;
};

// The view of a cursor's current frame as the character engine draws it:
// eased by the frame's interpolation kind from 1 - progress towards the
// predicted next frame.
Kdx6FrameView Kdx6FrameView_FromCursor(const Kdx6AnimCursor& cursor);

// Draw types.
enum Kdx6DrawType : int32_t {
    Kdx6DrawType_Normal = 0,
    Kdx6DrawType_Gradient = 1,
    Kdx6DrawType_Fill = 10,
    Kdx6DrawType_TexShadow = 101,
    Kdx6DrawType_Shadow = 2,  // any value not named above draws a shadow
};

// Layer-mask bits beyond the five layer bits.
inline constexpr uint32_t kKdx6MaskCells = 1u << 30;
inline constexpr uint32_t kKdx6MaskPatterns = 1u << 31;

struct Kdx6LayerEntry {
    uint8_t blend = 0;  // 0: the frame layer's own
    uint32_t colour = 0xFFFFFFFF;  // multiplies the layer's; entry 0's alpha scales every layer
    uint32_t specular = 0;
};

struct Kdx6DrawRequest {
    DxDrawList* drawList = nullptr;  // null: the default list
    std::array<int32_t, kKdx6Layers> layerNumbers{};  // draw-list layer per layer slot
    std::array<Kdx6LayerEntry, kKdx6Layers> entries{};
    int32_t patternValue = 0;
    uint32_t cacheKeyBase = 0;  // OR-ed with the sprite number: the cell cache key
    int32_t drawType = Kdx6DrawType_Normal;
    float paletteCount = 0;
    bool secondPaletteRow = false;
    uint32_t layerMask = 0;
    const Kdx6FrameView* view = nullptr;
    const DxMatrix* flat = nullptr;  // screen path: applied after the layer matrix
    const DxMatrix* world = nullptr;  // given: the world path
    const DxMatrix* viewMatrix = nullptr;
    const DxMatrix* projection = nullptr;
    const Kdx6PatternList* data = nullptr;
    BmpCutImageSet* cuts = nullptr;
    PAniDataRecord* patterns = nullptr;
    int32_t imageOption = 0;
    DxTexHandle paletteTexture = nullptr;  // null: the cut set's own
    const uint32_t* paletteTable = nullptr;
    int32_t paletteIndex = -1;  // negative: the pattern's default palette
    CharaLightBlock* light = nullptr;
    bool grayscale = false;
};

void KDX6_DrawFrame(const Kdx6DrawRequest* request);
float Kdx6Ease(int32_t kind, float t);
// The layer's placement: offset, rotations in the layer's order and zoom
// (flattening onto z = 0), eased towards next by 1 - w when next is given.
DxMatrix KDX6_LayerMatrix(const Kdx6Layer& layer, const Kdx6Layer* next, float w);
