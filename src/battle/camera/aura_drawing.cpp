#include "battle/camera/aura_drawing.h"

#include <algorithm>
#include <utility>

#include "battle/camera/object_drawing.h"
#include "chara/effects/aura.h"
#include "chara/objects/battle_object.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_types.h"
#include "gfx/render_target.h"
#include "shell/frame_step.h"
#include "sprite/kdx6_draw.h"

namespace {

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
constexpr const char* kAuraTechnique = "TecAura";
// The three views of the fighter: as it stands and grown by this many
// shader parameters (texels of the target times the aura's scale).
constexpr float kViewSteps[] = {0.0f, 16.0f, 32.0f};
// The work list the views and the glow pass are drawn through.
constexpr int32_t kWorkLayers = 2;
constexpr int32_t kWorkCommands = 256;
constexpr uint8_t kAuraBlendNormal = 1;
constexpr uint8_t kAuraBlendAdd = 2;
constexpr uint8_t kAuraFilterLinear = 2;

struct AuraTargets {
    DxTexHandle targets[2] = {};  // [0] is drawn into, [1] receives the glow
    bool made = false;
    bool drawn = false;
};

AuraTargets g_targets[kAuraCount];
DxDrawList g_work;

int32_t IndexOf(const BtlAura& aura) {
    for (int32_t i = 0; i < kAuraCount; ++i)
        if (Aura_Get(i) == &aura) return i;
    return -1;
}

bool AnyMade() {
    return std::any_of(std::begin(g_targets), std::end(g_targets), [](const AuraTargets& t) { return t.made; });
}

// Draws the work list into `target` after clearing it to transparent.
void FlushInto(DxTexHandle target) {
    DxDevice_SetRenderTargetTextureAlways(target);
    DxDevice_Clear(kDxClearTarget, 0);
    DrawList_Flush(&g_work);
    DrawList_Reset(&g_work);
}

}  // namespace

void Aura_Create(int32_t index) {
    if (index < 0 || index >= kAuraCount || !DxDevice_Exists()) return;
    Aura_Release(index);
    AuraTargets& t = g_targets[index];
    for (DxTexHandle& target : t.targets)
        target = DxTex_CreateRenderTarget(kAuraTargetWidth, kAuraTargetHeight, kDxFmtA8R8G8B8);
    t.made = t.targets[0] && t.targets[1];
    if (!t.made) return Aura_Release(index);
    if (g_work.layerCount == 0) DrawList_Init(&g_work, kWorkLayers, kWorkCommands);
}

void Aura_Release(int32_t index) {
    if (index < 0 || index >= kAuraCount) return;
    AuraTargets& t = g_targets[index];
    for (DxTexHandle& target : t.targets) {
        if (target) DxTex_Release(target);
        target = nullptr;
    }
    t = AuraTargets{};
    if (!AnyMade()) DrawList_Free(&g_work);
}

void Aura_CreateAll() {
    for (int32_t i = 0; i < kAuraCount; ++i) Aura_Create(i);
}

void Aura_ReleaseAll() {
    for (int32_t i = 0; i < kAuraCount; ++i) Aura_Release(i);
}

bool Aura_IsMade(int32_t index) { return index >= 0 && index < kAuraCount && g_targets[index].made; }

DxTexHandle Aura_Front(int32_t index) {
    if (!Aura_IsMade(index) || !g_targets[index].drawn) return nullptr;
    return g_targets[index].targets[0];
}

void Aura_Draw(const BtlAura& aura, DxDrawList* list) {
    if (aura.mode == -1 || !aura.owner) return;
    // The passes into the targets draw at once, not through the draw list,
    // and every drawn frame makes them afresh: a frame that will not be shown
    // (a run without drawing, a test stepping the game, a frame dropped to
    // catch up) leaves them out, as the stage's passes are.
    if (g_FrameLoop.skipMode != kSkipNone || g_FrameLoop.skipAlways != kSkipNone) return;
    const int32_t index = IndexOf(aura);
    if (index < 0) return;
    if (!g_targets[index].made) Aura_Create(index);
    AuraTargets& t = g_targets[index];
    if (!t.made) return;
    float power[4];
    Aura_GetShaderParams(aura, power);

    CDxTargetArray saved;
    DxRenderTargets_Save(1, &saved, 1);
    DxDevice_SetDepthStencil(nullptr);
    const uint8_t blend = Dx_SetCurrentBlendMode(kAuraBlendNormal);
    const uint8_t filter = Dx_SetCurrentFilterMode(kAuraFilterLinear);

    // The fighter's frame in its three views, opaque white where it shows.
    const Kdx6LayerEntry solid{kAuraBlendNormal, 0xFFFFFFFFu, 0};
    for (float step : kViewSteps)
        BtlChara_DrawScaled(*aura.owner, &g_work, 1.0f + step * power[0], 1.0f + step * power[1], solid, 0);
    FlushInto(t.targets[0]);

    // The glow pass into the other target; then the two swap, so the first
    // holds the glow.
    if (CDxEffTag* tag = DxEffTag_NewByName(kAuraTechnique)) tag->SetFloatArray("g_fPower", power, 4);
    DrawList_AddTexRect(&g_work, t.targets[0], 0, 0, kAuraTargetWidth, kAuraTargetHeight, 0, 0, kAuraTargetWidth,
                        kAuraTargetHeight, 0xFFFFFFFFu, 0, 0, 0);
    DxEffTag_Clear();
    FlushInto(t.targets[1]);
    std::swap(t.targets[0], t.targets[1]);
    t.drawn = true;

    DxRenderTargets_Restore(&saved, 1);
    saved.ReleaseAll();

    Dx_SetCurrentBlendMode(aura.blend != 0 ? kAuraBlendAdd : kAuraBlendNormal);
    DrawList_AddTexRect(list, t.targets[0], 0, 0, kScreenWidth, kScreenHeight, 0, 0, kAuraTargetWidth,
                        kAuraTargetHeight, aura.colour, 0, Aura_DrawLayer(aura), 0);
    Dx_SetCurrentBlendMode(blend);
    Dx_SetCurrentFilterMode(filter);
}
