// Drawing one pattern of a ".pat" record: its parts in priority order, each
// resolved to its cut, page and shape record, given its colour, specular,
// blend, filter and matrix, and queued into a 2D draw list as an image quad
// or as the segments of a primitive shape (prim_render.h). A pattern can be
// drawn morphing towards a second one: parts in the same slot are blended.
//
// The screen path transforms every corner on the CPU through a fixed
// perspective (parts turned about X or Y are foreshortened) and queues screen
// quads; the world path queues untransformed world quads and hands the
// part's matrix to the character part techniques.
#pragma once
#include <cstdint>

#include "gfx/draw_list.h"
#include "gfx/dx_math.h"
#include "sprite/pat_file.h"

// Pattern-value flags of a draw command.
constexpr int32_t kPAniOutlineParts = 1;  // a translucent outline quad over every image part
constexpr int32_t kPAniPaletteTint = 2;   // screen path: tint by the part's "PPPA" value

// Shape kinds: word 0 of the part's shape record.
enum PAniShapeKind : int32_t {
    kPAniShapeImage = 1,
    kPAniShapeRect = 2,
    kPAniShapeRing = 3,
    kPAniShapeDonut = 4,
    kPAniShapeSphere = 5,
    kPAniShapeCone = 6,
};

struct PAniDrawCommand {
    DxDrawList* drawList = nullptr;  // null: the default list
    int32_t layer = 0;
    uint8_t blend = 0;
    uint32_t colour = 0xFFFFFFFF;
    uint32_t specular = 0;
    int32_t patternValue = 0;
    int32_t drawType = 0;  // world path: 0/1 normal, 10 fill, 101 textured shadow, else shadow
    int32_t pattern = -1;
    int32_t nextPattern = -1;
    DxTexHandle paletteTexture = nullptr;
    const uint32_t* paletteTable = nullptr;  // world path: 256 entries, the "g_fPtLastColor" source
    const DxMatrix* matrix = nullptr;
    const DxMatrix* world = nullptr;
    const DxMatrix* view = nullptr;
    const DxMatrix* projection = nullptr;
    float weight = 1.0f;     // 1: the pattern itself; parts move towards the next by 1 - weight
    int32_t morphMode = 0;   // bit 1: source rectangles morph too
    PAniDataRecord* record = nullptr;
    const uint32_t* cutSetPalette = nullptr;  // world path: 256 entries used when there is no table
    int32_t imageOption = 0;  // screen path: image parts keep their depth, no fixed perspective
};

// Hook slots 0 and 1 run around a screen-path part with blend mode 3 (0 gets
// a pointer to the command's layer, 1 gets null); 2 and 3 are the mask pair.
using PAniDrawHook = void (*)(int32_t* layer);
constexpr int32_t kPAniDrawHooks = 4;
void PAni_SetDrawHook(int32_t slot, PAniDrawHook hook);
void PAni_CallDrawHook(int32_t slot, int32_t* layer);

int32_t PAni_BuildDrawOrder(PAniPattern* pattern, const PAniDataRecord& record);
void PAni_DrawPatternFlat(PAniDrawCommand* command);
void PAni_DrawPatternWorld(PAniDrawCommand* command);
// One part reference drawn as the pattern loops do (target may be null).
void PAni_DrawPartFlat(PAniDrawCommand* command, const PAniPartRef& ref, const PAniPartRef* target,
                       const DxMatrix& base);
void PAni_DrawPartWorld(PAniDrawCommand* command, const PAniPartRef& ref, const PAniPartRef* target,
                        const DxMatrix& base);

const DxMatrix& PAni_FixedPerspective();
// Angles in turns, blended the shorter way round.
float Kdx6LerpTurn(float a, float b, float w);
// The matrix of a part reference, morphed towards target by 1 - w.
DxMatrix PAni_PartMatrix(const PAniPartRef& ref, const PAniPartRef* target, float w, bool withPerspective);
