// Whose objects are singled out for drawing: battle scripts set it with
// "SetObjectRender" ({type = 0, 1 or 2}); the battle object drawing asks it
// for every object that carries the render-select attribute (objectFlags
// 0x100000). Type 1 shows only the calling object's side, type 2 hides every
// such object, type 0 shows them all again. It is battle state (the
// "ObjectRender" block: mode, selected side, restriction, 12 big-endian
// bytes) and is not cleared at a round's start.
#pragma once
#include <cstddef>
#include <cstdint>

class CHARA_DATA;

enum BtlObjRenderFlag : uint32_t {
    kObjFlag_RenderSelect = 0x100000,
    kObjFlag_RenderRestricted = 0x40000000,
};

struct BtlObjRenderState {
    int32_t mode = 0;           // 1: render-select objects show only for the selected side
    int32_t selectedSide = -1;  // -1 selects none
    int32_t restriction = -1;   // 1 also hides restricted objects of the selected side
};

extern BtlObjRenderState g_BtlObjRenderState;

// The script call's effect for a caller of `side`; other types change nothing.
void BtlObjRender_Set(int32_t type, int32_t side);
// Whether the state lets the object be drawn.
bool BtlObjRender_Allows(const CHARA_DATA& object);

size_t BtlObjRender_Save(uint8_t* out, size_t room);
size_t BtlObjRender_Load(const uint8_t* in, size_t size);
