// The shader techniques that draw characters, pattern parts, talk pictures
// and stage backgrounds, loaded under fixed effect ids, and the draw hooks
// the pattern drawer calls around a part with blend mode 3: a blur pair that
// blurs the screen under the part through the work targets, and a mask pair
// that copies work target 1 through the part's shape.
//
// The hooks queue their steps into the default draw list at the part's
// layer. Inside a layer the newest command is drawn first, so the end hook's
// steps (queued last) run before the part and the begin hook's after it.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"
#include "gfx/render_target.h"

constexpr int32_t kCharaTechCount = 48;

struct CharaTechEntry {
    int32_t id;
    const char* file;
    const char* technique;
};
// The effect id, file and technique of id 1..48 (null for another id).
const CharaTechEntry* CharaTech_Entry(int32_t id);

// Loads every technique under its id; answers how many loaded.
int32_t CharaTech_LoadAll();
void CharaTech_ReleaseAll();

void CharaTech_InstallBlurHooks();
void CharaTech_InstallMaskHooks();
// Both pairs: the four hooks of the pattern drawer. The screen flush puts
// them back every frame, so a pattern queued by any screen finds them set.
void Screen_InstallDrawCallbacks();

// The hooks themselves (begin takes the part's layer, end ignores its argument).
void CharaTech_BlurBegin(int32_t* layer);
void CharaTech_BlurEnd(int32_t* layer);
void CharaTech_MaskBegin(int32_t* layer);
void CharaTech_MaskEnd(int32_t* layer);

// The pieces the hooks are made of: a state start (fill the record and
// queue the restore), the blur passes, and the end steps.
void CharaTech_BlurStart(int32_t layer);
void CharaTech_BlurPasses();
void CharaTech_MaskStart(int32_t layer);
void CharaTech_MaskPasses();

struct CharaBlurState {
    int32_t layer = 0;
    DxTexHandle screen = nullptr;
    DxTexHandle work[3] = {};  // work targets 1, 2, 3
    int32_t width = 1280, height = 720;
    float scale = 1.0f;
    CDxTargetArray saved{3};
};
CharaBlurState& CharaTech_BlurState();
CharaBlurState& CharaTech_MaskState();
