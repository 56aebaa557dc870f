#include "battle/camera/object_drawing.h"

#include "battle/camera/cut_in_blackout.h"

#include <algorithm>

#include "battle/camera/aura_drawing.h"
#include "battle/camera/battle_camera.h"
#include "chara/effects/after_images.h"
#include "chara/effects/colour_effects.h"
#include "chara/effects/cut_in.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/object_motion.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/talk_actor_slots.h"
#include "chara/state/object_render.h"
#include "chara/state/team_switch.h"
#include "gfx/draw_list.h"
#include "sprite/chara_data_set.h"
#include "sprite/kdx6_draw.h"
#include "sprite/kdx6_step.h"
#include "stage/stage_load.h"

namespace {

constexpr int32_t kShakeMin = 4;
constexpr int32_t kShakeMax = 20;
constexpr int32_t kShadowLayerFront = 403;
constexpr int32_t kShadowLayerBack = 338;
constexpr float kPixelsPerWorldX = 640.0f;
constexpr float kPixelsPerWorldY = 360.0f;
// How flat a fighter's shadow lies: its share of the fighter's height,
// mirrored below the floor line.
constexpr float kShadowFlatten = 0.15f;
// Cut-image textures of battle objects are cached per character, apart from
// the select screen's previews.
constexpr uint32_t kBattleCellKeyBase = 20000;
// Blend kinds of a layer entry.
constexpr uint8_t kBlendAlpha = 1;
constexpr uint8_t kBlendAdd = 2;

// The frame the cursor shows, eased towards the next one as the cursor's
// frame blends into it.
Kdx6FrameView FrameViewOf(const CHARA_DATA& object, const Kdx6PatternList* patterns) {
    CharaAnimDrawInfo info;
    CharaAnimState_GetDrawInfo(object, info);
    Kdx6FrameView view;
    view.pattern = info.action;
    view.frame = info.frame;
    if (info.blendKind == 0) return view;
    Kdx6AnimCursor cursor;
    cursor.data = const_cast<Kdx6PatternList*>(patterns);
    const Kdx6Frame* frame = Kdx6Draw_GetFrame(&cursor, info.action, info.frame);
    if (!frame) return view;
    view.t = info.blendWeight;
    view.easingKind = frame->display.interpolation;
    view.morphMode = info.blendKind;
    view.nextPattern = info.blendAction;
    view.nextFrame = info.blendFrame;
    return view;
}

// Local sprite pixels (y down, foot at the origin) to world units: scale,
// rotation and facing about the object, squashed by flatten (1: upright),
// then placed at x and y (pixels).
DxMatrix WorldMatrixOf(const CHARA_DATA& object, float flatten, float x, float y) {
    DxMatrix world = DxMatrix_Identity();
    Chara_ApplyDrawTransformForScreen(object, world, 1.0f / kPixelsPerWorldX, 1.0f / kPixelsPerWorldY);
    if (flatten != 1.0f) world = DxMatrix_Multiply(world, DxMatrix_Scaling(1.0f, flatten, 1.0f));
    return DxMatrix_Multiply(world, DxMatrix_Translation(x / kPixelsPerWorldX, -y / kPixelsPerWorldY, 0.0f));
}

uint32_t CellKeyBaseOf(const CCharaDataSet& set) {
    return (kBattleCellKeyBase + uint32_t(std::max(set.character + 1, 0))) << 16;
}

// What every draw of the object shares: its list, cell cache, layer mask,
// camera, pattern data and palette. None without pattern data.
const Kdx6PatternList* PrepareRequest(const CHARA_DATA& object, DxDrawList* list, Kdx6DrawRequest& request) {
    const CCharaDataSet* set = object.dataSet;
    if (!set) return nullptr;
    const Kdx6PatternList* patterns = object.motionList ? object.motionList : set->data.patterns;
    if (!patterns) return nullptr;
    const BtlCamera& camera = BtlCamera_Get();
    request.drawList = list ? list : DrawList_Default();
    request.cacheKeyBase = CellKeyBaseOf(*set);
    request.layerMask = object.layerMask;
    request.viewMatrix = &camera.matrices[kCamMatView];
    request.projection = &camera.matrices[kCamMatProjection];
    request.data = patterns;
    request.cuts = set->data.cuts;
    request.patterns = set->data.pani;
    // The palette texture is made from the set's colour on its first draw.
    request.paletteTexture = const_cast<CCharaDataSet*>(set)->paletteTexture.Texture();
    return patterns;
}

}  // namespace

bool BtlChara_IsDrawn(const CHARA_DATA& object) {
    if (object.objectFlags & kObjFlag_NoRender) return false;
    if (!BtlObjRender_Allows(object)) return false;
    if (BtlChara_IsHiddenByTalk(object)) return false;
    if (BtlTeam_IsWaiting(object)) return false;
    if (object.objectType != kObjectTypeFighter)
        return !((object.objectFlags & kObjFlag_NoRenderBlackOut) && BtlCutIn_GetDarkness() >= 1.0f);
    // The owner's flag that excludes it from the hit checks also takes it
    // off the screen.
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !(owner && (owner->playerFlags & kPlayerFlag_HitCheckOption));
}

int32_t BtlChara_GetShakeOffset(const CHARA_DATA& object) {
    const int32_t shake = object.hitStopByte;
    if (shake == 0 || shake % 2 == 0) return 0;
    const int32_t pixels = std::clamp(shake, kShakeMin, kShakeMax);
    return object.muki == 1 ? pixels : -pixels;
}

void BtlChara_GetDrawLayers(const CHARA_DATA& object, BtlDrawLayers& out) {
    out.layer = object.drawOrder + kBtlObjectLayerBase;
    out.extra = {};
    if (out.layer >= 2)
        out.extra = {kShadowLayerFront, kShadowLayerBack, object.drawOrder + kBtlObjectLayerBase + 2,
                     object.drawOrder + kBtlObjectLayerBase - 2};
}

void BtlChara_Draw(const CHARA_DATA& object, DxDrawList* list) {
    Kdx6DrawRequest request;
    const Kdx6PatternList* patterns = PrepareRequest(object, list, request);
    if (!patterns) return;
    BtlDrawLayers layers;
    BtlChara_GetDrawLayers(object, layers);
    const Kdx6FrameView view = FrameViewOf(object, patterns);
    request.view = &view;
    const float x = float(int64_t(object.posX) + object.originX) / 128.0f + float(BtlChara_GetShakeOffset(object));
    const float y = float(int64_t(object.posY) + object.originY) / 128.0f;

    // A fighter's silhouette lies flat on the floor under it, also while it
    // is in the air: its colours multiplied to black at the stage's shadow
    // strength.
    if (object.objectType == kObjectTypeFighter && layers.extra[3] != 0) {
        const DxMatrix shadow = WorldMatrixOf(object, -kShadowFlatten, x, 0.0f);
        const uint32_t alpha = uint32_t(std::clamp(BtlBg_GetCurrentEntry().shadowAlpha, 0.0f, 1.0f) * 255.0f);
        for (Kdx6LayerEntry& entry : request.entries) entry.colour = alpha << 24;
        request.layerNumbers.fill(layers.extra[3]);
        request.world = &shadow;
        KDX6_DrawFrame(&request);
    }

    const DxMatrix world = WorldMatrixOf(object, 1.0f, x, y);
    Chara_ColourEntries(object, request.entries);
    request.layerNumbers.fill(layers.layer);
    request.world = &world;
    KDX6_DrawFrame(&request);
}

void BtlChara_DrawScaled(const CHARA_DATA& object, DxDrawList* list, float scaleX, float scaleY,
                         const Kdx6LayerEntry& entry, int32_t layer) {
    Kdx6DrawRequest request;
    const Kdx6PatternList* patterns = PrepareRequest(object, list, request);
    if (!patterns) return;
    const Kdx6FrameView view = FrameViewOf(object, patterns);
    const float x = float(EffVisibleX(object)) / 128.0f, y = float(EffVisibleY(object)) / 128.0f;
    const DxMatrix world =
        DxMatrix_Multiply(DxMatrix_Scaling(scaleX, scaleY, 1.0f), WorldMatrixOf(object, 1.0f, x, y));
    request.entries.fill(entry);
    request.layerNumbers.fill(layer);
    request.view = &view;
    request.world = &world;
    KDX6_DrawFrame(&request);
}

void BtlChara_DrawOverlays(const PLAYER_DATA& fighter, DxDrawList* list) {
    if (fighter.auraEffect) Aura_Draw(*fighter.auraEffect, list);

    // The after-images, newest first, each the fighter's stored frame where
    // it stood, turned as it was.
    const AfterImageState& record = fighter.afterImage;
    if (record.images.empty()) return;
    Kdx6DrawRequest request;
    const Kdx6PatternList* patterns = PrepareRequest(fighter, list, request);
    if (!patterns) return;
    BtlDrawLayers layers;
    BtlChara_GetDrawLayers(fighter, layers);
    request.layerNumbers.fill(layers.layer - 1);
    for (auto image = record.images.rbegin(); image != record.images.rend(); ++image) {
        const int32_t alpha = Afterimage_ImageAlpha(record, *image);
        if (alpha <= 0) continue;
        Kdx6FrameView view;
        view.pattern = image->anim[0];
        view.frame = image->anim[2];
        DxMatrix world = WorldMatrixOf(fighter, 1.0f, float(image->x) / 128.0f, float(image->y) / 128.0f);
        if (image->facing != fighter.muki) world = DxMatrix_Multiply(DxMatrix_Scaling(-1.0f, 1.0f, 1.0f), world);
        const uint8_t blend = image->blend ? kBlendAdd : kBlendAlpha;
        request.entries.fill({blend, (image->colour & 0xFFFFFFu) | uint32_t(alpha) << 24, 0});
        request.view = &view;
        request.world = &world;
        KDX6_DrawFrame(&request);
    }
}

void BtlChara_DrawStep(const CHARA_DATA& object) {
    if (!BtlChara_IsDrawn(object)) return;
    if (object.objectType == kObjectTypeFighter && object.GetObjectKind() == kObjectKindPlayer)
        BtlChara_DrawOverlays(static_cast<const PLAYER_DATA&>(object), DrawList_Default());
    BtlChara_Draw(object, DrawList_Default());
}

