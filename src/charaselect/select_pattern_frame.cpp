/*
 * Turns a data set, a frame view and a placement record into one KDX6 draw request and issues it.
 */
#include "charaselect/select_pattern_frame.h"

#include "gfx/dx_math.h"
#include "sprite/chara_data_set.h"

CharaSelDualView CharaSelect_DualView;

void CharaSelect_DrawPatternFrame(CCharaDataSet& set, const Kdx6FrameView& view, const CharaSelDrawRecord& record,
                                  uint32_t key, DxDrawList* list) {
    if (!set.data.patterns) return;
    Kdx6DrawRequest request;
    request.drawList = list;
    request.layerNumbers.fill(record.layer);
    request.view = &view;
    request.data = set.data.patterns;
    request.cuts = set.data.cuts;
    request.paletteTexture = set.paletteTexture.Texture();
    request.patternValue = record.patternValue;
    request.cacheKeyBase = key;
    const float scale = record.scale;
    // Scaling comes before the move, so size and mirroring work around the foot point: with x 100
    // and scale 2, a point 10 to its right lands at 120, or at 80 when facing left.
    const DxMatrix place = DxMatrix_Multiply(DxMatrix_Scaling(record.faceLeft ? -scale : scale, scale, 1.0f),
                                             DxMatrix_Translation(float(record.x), float(record.y), 0));
    request.flat = &place;
    KDX6_DrawFrame(&request);
}
