// Drawing the battle objects: fighters and effect objects alike draw their
// current kdx6 frame from their animation cursor, through the world path with
// the battle camera's view and projection, in their data set's patterns, cuts
// and palette, with their colour flash and tint and their hit-stop shake.
// The battle frame calls the draw step once per drawn pass and object of the
// update list.
//
// Battle positions are 1/128 pixel with y down; the camera's world units
// are pixels / 640 across and pixels / 360 up (battle/camera/battle_camera.h).
#pragma once
#include <array>
#include <cstdint>

class CHARA_DATA;
class PLAYER_DATA;
class DxDrawList;
struct Kdx6LayerEntry;

// objectFlags bits that hide an object.
enum BtlDrawObjectFlag : uint32_t {
    kObjFlag_NoRenderBlackOut = 0x200000,  // hidden while a cut-in darkens the whole screen
    kObjFlag_NoRender = 0x20000000,
};

// The draw-list layers fighters and effects sit on: their draw order plus
// this, so they come above the stage (layer 250 and below) and under the
// cockpit.
constexpr int32_t kBtlObjectLayerBase = 256;

// Whether the object is drawn: never with the no-render flag, nor when the
// scripts' render selection hides it (chara/state/object_render.h); an effect
// object not with the black-out flag while a cut-in darkens the screen
// fully; a fighter not while its owner's flag 0x2 is set.
bool BtlChara_IsDrawn(const CHARA_DATA& object);

// The sideways shake of an object in hit stop, in pixels: 0 while the shake
// counter is 0 or even, else the counter limited to 4..20, to the right for
// an object facing left and to the left otherwise.
int32_t BtlChara_GetShakeOffset(const CHARA_DATA& object);

// The object's layer (draw order + 256) and four further layers for its
// shadow and light draws: 403, 338, order + 258 and order + 254 when the
// layer is 2 or more, else zeros.
struct BtlDrawLayers {
    int32_t layer = 0;
    std::array<int32_t, 4> extra{};
};
void BtlChara_GetDrawLayers(const CHARA_DATA& object, BtlDrawLayers& out);

// Queues the object's current frame into the list (null: the default list)
// at its layer, and for a fighter its shadow on the floor a layer below.
// An object without a data set or frame draws nothing.
void BtlChara_Draw(const CHARA_DATA& object, DxDrawList* list);
// What a fighter trails and wears: its aura (aura_drawing.h) and its
// after-images (its stored frames in their tint, fading as their record
// says), the after-images one layer below the fighter.
void BtlChara_DrawOverlays(const PLAYER_DATA& fighter, DxDrawList* list);
// The object's current frame grown about its feet by the two factors, every
// layer drawn with `entry`, at `layer` of the list.
void BtlChara_DrawScaled(const CHARA_DATA& object, DxDrawList* list, float scaleX, float scaleY,
                         const Kdx6LayerEntry& entry, int32_t layer);

// The battle frame's draw step of one object of the update list: a drawn
// object queues its frame into the default list, a fighter its after-images
// and aura first.
void BtlChara_DrawStep(const CHARA_DATA& object);

