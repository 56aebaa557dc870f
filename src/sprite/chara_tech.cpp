/*
 * Maps effect ids to shader techniques, loads them, and queues the blur and mask steps drawn
 * around a pattern part. A begin hook fills g_Blur or g_Mask and queues the passes, then the part
 * is queued, then the end hook queues the set-up. Drawing runs that backwards: save targets,
 * prepare the work targets, draw the part into work target 3 as a mask, restore, and composite
 * through the mask. The queued callbacks point into the two static states, so these must outlive
 * the draw list, and an end hook relies on the layer and textures its begin hook stored.
 */
#include "sprite/chara_tech.h"

#include <string>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/screen_target.h"
#include "sprite/pattern_draw.h"

namespace {

const char* const kChara = "Shader/sh_chara.txt";

// CharaTech_Entry indexes this table by id - 1, so the rows must stay in id order without gaps.
const CharaTechEntry kFixedEntries[] = {
    {1, kChara, "TecCharaDrawEx"},
    {2, kChara, "TecCharaDraw_V"},
    {3, kChara, "TecCharaDraw_V_Grad"},
    {4, kChara, "TecCharaDraw_ShadowV"},
    {5, kChara, "TecCharaDraw_FillV"},
    {6, kChara, "TecCharaPtDraw_V"},
    {7, kChara, "TecCharaPtDraw_FillV"},
    {8, kChara, "TecCharaPtDraw_ShadowV"},
    {9, "Shader/sh_paniblur.txt", "TecCharaPtBlurDrawW"},
    {10, "Shader/sh_paniblur.txt", "TecCharaPtBlurDrawH"},
    {11, "Shader/sh_panimask.txt", "TecCharaPtMaskCopy"},
    {12, kChara, "TecCharaDraw_ShadowV_TEX"},
    {13, kChara, "TecCharaPtDraw_ShadowV_TEX"},
    {14, "Shader/sh_blur.txt", "CharaPointBlur_W"},
    {15, "Shader/sh_blur.txt", "CharaPointBlur_H"},
    {16, "Shader/sh_blur.txt", "CharaPointBlur_MagFilter"},
    {17, "Shader/sh_mono.txt", "Tec2Tone"},
    {18, "Shader/sh_mono.txt", "Tec2Tone_Alpha"},
    {19, "Shader/sh_mono.txt", "TecTexMask"},
    {20, "Shader/sh_talkmono.txt", "TecTalkMono"},
    {21, "Shader/sh_bgobject.txt", "TecBgObjectMono"},
    {22, "Shader/sh_bgspeculer.txt", "TecBgNoSpeculer"},
    {23, "Shader/sh_bgspeculer.txt", "TecBgSpeculer"},
    {24, "Shader/sh_bgspeculer.txt", "TecBgPaniSpecular"},
    {25, "Shader/bg.txt", "bloom"},
    {26, "Shader/bg.txt", "TinyFXAA"},
    {27, kChara, "TecCharaDrawBgColor_V"},
    {28, kChara, "TecCharaDrawBgColorFilter_V"},
    {29, kChara, "TecCharaDrawBgColorSpecular_V"},
    {30, kChara, "TecCharaDrawBgColorSpecularFilter_V"},
    {31, kChara, "TecCharaDrawBgColorBokashi_V"},
    {32, kChara, "TecCharaDrawBgColor_V_Grad"},
    {33, kChara, "TecCharaDrawBgColorFilter_V_Grad"},
    {34, kChara, "TecCharaDrawBgColorSpecular_V_Grad"},
    {35, kChara, "TecCharaDrawBgColorSpecularFilter_V_Grad"},
    {36, kChara, "TecCharaDrawBgColorBokashi_V_Grad"},
};
constexpr int32_t kFixedCount = 36;

// Id 48: the fighters' aura glow.
const CharaTechEntry kAuraEntry{kCharaTechCount, "Shader/sh_aura.txt", "TecAura"};

// Ids 37..47: the bloom family "Shader/bgN_N.txt" with technique "bloomN_N".
struct BloomNames {
    // The entries keep c_str pointers into these strings, so the object must stay where it was
    // built; a copy's entries would still point at the source's strings.
    std::string files[11];
    std::string techniques[11];
    CharaTechEntry entries[11];
    BloomNames() {
        // For n = 3 this gives id 39, file "Shader/bg3_3.txt" and technique "bloom3_3".
        for (int32_t n = 1; n <= 11; ++n) {
            std::string size = std::to_string(n) + "_" + std::to_string(n);
            files[n - 1] = "Shader/bg" + size + ".txt";
            techniques[n - 1] = "bloom" + size;
            entries[n - 1] = {kFixedCount + n, files[n - 1].c_str(), techniques[n - 1].c_str()};
        }
    }
};

CharaBlurState g_Blur;
CharaBlurState g_Mask;

// Captures the screen and work targets at queue time. The saved targets are left alone, as they
// belong to the callbacks that run at draw time.
void FillState(CharaBlurState& state, int32_t layer) {
    state.layer = layer;
    state.screen = ScreenTarget_Current();
    for (int i = 0; i < 3; ++i) state.work[i] = ScreenTarget_Work(i + 1);
    state.width = kScreenTargetWidth;
    state.height = kScreenTargetHeight;
    state.scale = 1.0f;
}

// Draw-list callbacks: each acts when drawn (phase 1) and asks the batcher
// to set its states again, since render targets changed under it.
int32_t BindTarget(int32_t phase, void* user) {
    // The user pointer addresses a handle slot inside the state, so the texture is looked up when
    // the command is drawn, not when it is queued.
    if (phase == 1) DxDevice_SetRenderTarget(0, DxTex_GetSurface(*static_cast<DxTexHandle*>(user)));
    return 1;
}

int32_t SaveTargets(int32_t phase, void* user) {
    if (phase == 1) {
        auto* state = static_cast<CharaBlurState*>(user);
        // Drops what an earlier save may still hold before the list is filled again.
        state->saved.ReleaseAll();
        DxRenderTargets_Save(3, &state->saved, 0);
    }
    return 1;
}

int32_t RestoreTargets(int32_t phase, void* user) {
    auto* state = static_cast<CharaBlurState*>(user);
    // Each begin hook queues two restores for one save. The first to run empties the list, which
    // turns the second into a no-op.
    if (phase == 1 && !state->saved.targets.empty()) {
        DxRenderTargets_Restore(&state->saved, 0);
        state->saved.ReleaseAll();
    }
    return 1;
}

void QueueFullScreen(const CharaBlurState& state, DxTexHandle texture) {
    DrawList_AddTexRect(nullptr, texture, 0, 0, state.width, state.height, 0, 0, state.width, state.height,
                        0xFFFFFFFFu, 0, state.layer, 0);
}

// A full-screen draw of texture through a technique whose two textures and
// optional texel step are set by name.
void QueuePass(const CharaBlurState& state, const char* technique, DxTexHandle texture, const char* baseName,
               const char* maskName, const float* texel) {
    // The tag is prepared before the rectangle is queued and cleared right after, so later draws
    // do not inherit the technique. Without a tag the rectangle is queued all the same. The mask
    // is work target 3, where the part was drawn.
    if (CDxEffTag* tag = DxEffTag_NewByName(technique)) {
        tag->SetTexture(baseName, texture ? texture->tex : nullptr);
        tag->SetTexture(maskName, state.work[2] ? state.work[2]->tex : nullptr);
        if (texel) tag->SetFloatArray("fBlurTexel", texel, 2);
    }
    QueueFullScreen(state, texture);
    DxEffTag_Clear();
}

// Read the steps from the bottom up for drawing order: save the targets, for a blur bind work
// target 1 and copy the screen into it, then bind work target 3 and fill it black. The part drawn
// next leaves its shape on that black.
void QueueEnd(CharaBlurState& state, bool copyScreen) {
    DrawList_AddSolidRect(nullptr, 0, 0, state.width, state.height, 0xFF000000u, state.layer, 0);
    DrawList_AddCallback(BindTarget, &state.work[2], state.layer);
    if (copyScreen) {
        QueueFullScreen(state, state.screen);
        DrawList_AddCallback(BindTarget, &state.work[0], state.layer);
    }
    DrawList_AddCallback(SaveTargets, &state, state.layer);
}

}  // namespace

const CharaTechEntry* CharaTech_Entry(int32_t id) {
    static const BloomNames bloom;
    // Ids 1 to 36 come from the table and 37 to 47 from the bloom family: id 40 gives bloom index
    // 40 - 36 - 1 = 3, which is "bloom4_4".
    if (id >= 1 && id <= kFixedCount) return &kFixedEntries[id - 1];
    if (id > kFixedCount && id <= kFixedCount + 11) return &bloom.entries[id - kFixedCount - 1];
    if (id == kAuraEntry.id) return &kAuraEntry;
    return nullptr;
}

int32_t CharaTech_LoadAll() {
    int32_t loaded = 0;
    for (int32_t id = 1; id <= kCharaTechCount; ++id) {
        // The entry is used without a null test, so CharaTech_Entry must cover each id up to
        // kCharaTechCount.
        const CharaTechEntry* entry = CharaTech_Entry(id);
        DxEffect_Load(entry->file, id, entry->technique);
        const DxEffectEntry* made = DxEffect_GetEntry(id);
        // A technique that failed to load lowers the count but does not stop the loop.
        if (made && made->holder && made->holder->effect && made->technique) ++loaded;
    }
    return loaded;
}

void CharaTech_ReleaseAll() { DxEffect_ReleaseAll(); }

void CharaTech_InstallBlurHooks() {
    PAni_SetDrawHook(0, CharaTech_BlurBegin);
    PAni_SetDrawHook(1, CharaTech_BlurEnd);
}

void CharaTech_InstallMaskHooks() {
    PAni_SetDrawHook(2, CharaTech_MaskBegin);
    PAni_SetDrawHook(3, CharaTech_MaskEnd);
}

void Screen_InstallDrawCallbacks() {
    CharaTech_InstallBlurHooks();
    CharaTech_InstallMaskHooks();
}

CharaBlurState& CharaTech_BlurState() { return g_Blur; }
CharaBlurState& CharaTech_MaskState() { return g_Mask; }

// The restore queued here is the first command of the sequence and therefore the last one drawn.
void CharaTech_BlurStart(int32_t layer) {
    FillState(g_Blur, layer);
    DrawList_AddCallback(RestoreTargets, &g_Blur, layer);
}

void CharaTech_BlurPasses() {
    // One texel of a 1280x720 target times the scale: a scale of 2 steps 2/1280 across. BlurStart
    // resets the scale to 1, so another value has to be set between it and this call.
    const float texel[2] = {1.0f / 1280.0f * g_Blur.scale, 1.0f / 720.0f * g_Blur.scale};
    // Drawn in reverse: bind work target 2, run the H pass from work target 1 into it, restore the
    // saved targets, then run the W pass from work target 2 onto them. Swapping the queue order
    // would make a pass read a target not yet written.
    QueuePass(g_Blur, "TecCharaPtBlurDrawW", g_Blur.work[1], "tex_BlurBase", "tex_Mask", texel);
    DrawList_AddCallback(RestoreTargets, &g_Blur, g_Blur.layer);
    QueuePass(g_Blur, "TecCharaPtBlurDrawH", g_Blur.work[0], "tex_BlurBase", "tex_Mask", texel);
    DrawList_AddCallback(BindTarget, &g_Blur.work[1], g_Blur.layer);
}

void CharaTech_BlurBegin(int32_t* layer) {
    CharaTech_BlurStart(layer ? *layer : 0);
    CharaTech_BlurPasses();
}

void CharaTech_BlurEnd(int32_t*) { QueueEnd(g_Blur, true); }

void CharaTech_MaskStart(int32_t layer) {
    FillState(g_Mask, layer);
    DrawList_AddCallback(RestoreTargets, &g_Mask, layer);
}

void CharaTech_MaskPasses() {
    // Drawn after the restore queued below it, so the copy lands on the saved targets. Work target
    // 1 is only read here; unlike the blur, the mask's end hook does not fill it.
    QueuePass(g_Mask, "TecCharaPtMaskCopy", g_Mask.work[0], "tex_Base", "tex_Mask", nullptr);
    DrawList_AddCallback(RestoreTargets, &g_Mask, g_Mask.layer);
}

void CharaTech_MaskBegin(int32_t* layer) {
    CharaTech_MaskStart(layer ? *layer : 0);
    CharaTech_MaskPasses();
}

void CharaTech_MaskEnd(int32_t*) { QueueEnd(g_Mask, false); }
