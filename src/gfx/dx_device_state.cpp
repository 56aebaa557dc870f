/*
 * Keeps Direct3D-style device state and draws with it through the backend. Setters only record
 * what is wanted in g_state; a draw call checks its arguments, then Commit compares the wanted
 * state with what was last sent and passes on the differences, ending with the program and its
 * uniforms. A clear commits the targets alone. ForgetApplied must run when the backend's state is
 * no longer known, as around a reset, or stale comparisons would suppress needed calls. Textures,
 * targets and the depth surface are held by reference until they are replaced or
 * DxDeviceState_ReleaseBindings runs.
 */
#include "gfx/dx_device_state.h"

#include "gfx/dx_device.h"
#include "gfx/dx_prim.h"
#include "platform/gpu/gpu_backend.h"

#include <algorithm>
#include <array>
#include <cstring>

// A linked program with the locations of the uniforms the device feeds it.
struct DxProgramSlot {
    uint32_t program = 0;
    // -1 is OpenGL's location for a uniform that a program lacks, as when an effect does not read
    // the alpha test.
    int32_t targetSize = -1;
    int32_t alphaTest = -1;
    int32_t useTexture = -1;
    int32_t specular = -1;
    int32_t worldLayout = -1;
    int32_t worldViewProj = -1;
    int32_t texture0 = -1;
    // What was last uploaded, so unchanged values are not sent again.
    struct Values {
        float targetSize[2] = {0, 0};
        float alphaTest[2] = {-1, -1};
        int32_t useTexture = -1;
        int32_t specular = -1;
        int32_t worldLayout = -1;
        float worldViewProj[16] = {};
        bool operator==(const Values&) const = default;
    } uploaded;
    // While false, each uniform is sent whatever the cached values say.
    bool uploadedValid = false;
};

namespace {
// Texture stages tracked and bound; the built-in program samples stage 0 only.
constexpr int32_t kStages = 2;
constexpr int32_t kTargets = 3;

// Inputs every program shares, and the conversions of Direct3D 9's pixel
// rules: pixel centres lie on integer screen coordinates (GL's lie half a
// pixel further), depth runs 0..1, and targets keep their top row first.
constexpr const char* kVertexPrelude = R"(#version 330 core
layout(location = 0) in vec4 dxPosition;
layout(location = 1) in vec4 dxDiffuse;
layout(location = 2) in vec4 dxSpecular;
layout(location = 3) in vec2 dxTexCoord;
layout(location = 4) in vec3 dxNormal;
uniform vec2 dxTargetSize;
// A pre-transformed vertex (x, y, z, rhw) in pixels of the target.
vec4 Dx_ScreenToClip(vec4 p) {
    float w = (p.w == 0.0) ? 1.0 : 1.0 / p.w;
    vec2 ndc = (p.xy + 0.5) * 2.0 / dxTargetSize - 1.0;
    return vec4(ndc * w, (2.0 * p.z - 1.0) * w, w);
}
// A clip-space position as a Direct3D transform pipeline leaves it (a point
// times its matrices as row vectors: vec4(p, 1.0) * world * view * projection).
vec4 Dx_ClipToGL(vec4 c) {
    return vec4(c.x + c.w / dxTargetSize.x, -c.y + c.w / dxTargetSize.y, 2.0 * c.z - c.w, c.w);
}
)";

// Alpha is rounded to 0..255 before it is compared, as the reference is a byte: 0.5 becomes 128,
// which passes "greater or equal" 128 and fails "greater" 128. Comparison 1 matches no clause and
// so discards each pixel.
constexpr const char* kFragmentPrelude = R"(#version 330 core
out vec4 dxFragColor;
// The batch's texture (stage 0).
uniform sampler2D dxTexture0;
// x: comparison (0 off, Direct3D's 1 never .. 8 always), y: reference 0..255.
uniform vec2 dxAlphaTest;
void Dx_Output(vec4 c) {
    int f = int(dxAlphaTest.x);
    float a = floor(clamp(c.a, 0.0, 1.0) * 255.0 + 0.5);
    float r = dxAlphaTest.y;
    bool pass = f == 0 || f == 8 || (f == 2 && a < r) || (f == 3 && a == r) || (f == 4 && a <= r) ||
                (f == 5 && a > r) || (f == 6 && a != r) || (f == 7 && a >= r);
    if (!pass) discard;
    dxFragColor = c;
}
)";

// The same for draws with the alpha test off. A program that can discard
// keeps the software renderer off its fast paths (no early depth test, no
// whole-tile writes) even where it never does, so every program has a twin
// made from this for the untested draws, which are nearly all 2D drawing.
constexpr const char* kUntestedFragmentPrelude = R"(#version 330 core
out vec4 dxFragColor;
uniform sampler2D dxTexture0;
void Dx_Output(vec4 c) { dxFragColor = c; }
)";

// Stage 0 modulates texture and diffuse colour, stage 1 is off, and the
// specular colour adds its RGB afterwards.
constexpr const char* kFixedVertex = R"(
uniform int dxWorldLayout;
uniform mat4 dxWorldViewProj;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;
void main() {
    gl_Position = dxWorldLayout != 0 ? Dx_ClipToGL(vec4(dxPosition.xyz, 1.0) * dxWorldViewProj)
                                     : Dx_ScreenToClip(dxPosition);
    vDiffuse = dxDiffuse;
    vSpecular = dxSpecular;
    vTexCoord = dxTexCoord;
}
)";

// Ends in Dx_Output, which both fragment preludes define, so one text serves the tested and the
// untested program. The specular sum is capped at 1 and leaves alpha alone.
constexpr const char* kFixedFragment = R"(
uniform int dxUseTexture;
uniform int dxSpecularEnable;
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;
void main() {
    vec4 c = vDiffuse;
    if (dxUseTexture != 0) c *= texture(dxTexture0, vTexCoord);
    if (dxSpecularEnable != 0) c.rgb = min(c.rgb + vSpecular.rgb, 1.0);
    Dx_Output(c);
}
)";

// The first part is what callers asked for, the rest mostly what the backend was last given.
// Render states start at zero and get their working values from DxDeviceState_ApplyDefaultStates.
struct DeviceState {
    std::array<uint32_t, kDxRenderStateCount> renderStates{};
    uint32_t samplerStates[kStages][kDxSamplerStateCount] = {};
    uint32_t stageStates[kStages][kDxTextureStageStateCount] = {};
    // Textures, targets and depth are owned references, changed through Hold.
    GpuTexture* textures[kStages] = {};
    GpuSurface* targets[kTargets] = {};
    GpuSurface* depth = nullptr;
    DxMatrix world = DxMatrix_Identity();
    DxMatrix view = DxMatrix_Identity();
    DxMatrix projection = DxMatrix_Identity();
    uint32_t fvf = 0;
    GpuScissor scissor;

    // What the backend holds now. The depth surface is attached only while
    // the depth test is on or a clear asks for it: a target drawn flat never
    // touches the depth buffer, and one never attached is never given
    // storage (about 3.5 MiB for a 1280 x 720 screen on the software renderer).
    bool targetsDirty = true;
    bool depthAttached = false;
    bool blendValid = false;
    GpuBlendState blend;
    bool depthValid = false;
    GpuDepthState depthState;
    bool samplerValid[kStages] = {};
    GpuSamplerState sampler[kStages] = {};
    bool cullValid = false;
    GpuCull cull = GpuCull::None;
    bool scissorValid = false;
    GpuScissor appliedScissor;
    GpuTexture* boundTextures[kStages] = {};
    bool texturesValid = false;
    DxProgramSlot* boundSlot = nullptr;
    // Size of target 0 at the last CommitTargets, used for the viewport and the shaders' pixel
    // conversion. It is 0 until a target has been committed, which makes Commit refuse the draw.
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;

    // The built-in program, with the alpha test and without it.
    DxProgramSlot* fixed[2] = {};
    bool fixedTried[2] = {};
    DxProgramSlot* selected = nullptr;
};
DeviceState g_state;

GpuBlendFactor FactorOf(uint32_t blend) {
    switch (blend) {
    case kDxBlendZero: return GpuBlendFactor::Zero;
    case kDxBlendOne: return GpuBlendFactor::One;
    case kDxBlendSrcColor: return GpuBlendFactor::SrcColor;
    case kDxBlendInvSrcColor: return GpuBlendFactor::InvSrcColor;
    case kDxBlendSrcAlpha: return GpuBlendFactor::SrcAlpha;
    case kDxBlendInvSrcAlpha: return GpuBlendFactor::InvSrcAlpha;
    case kDxBlendDestAlpha: return GpuBlendFactor::DstAlpha;
    case kDxBlendInvDestAlpha: return GpuBlendFactor::InvDstAlpha;
    case kDxBlendDestColor: return GpuBlendFactor::DstColor;
    case kDxBlendInvDestColor: return GpuBlendFactor::InvDstColor;
    default: return GpuBlendFactor::One;
    }
}

GpuBlendOp OpOf(uint32_t op) {
    switch (op) {
    case kDxBlendOpSubtract: return GpuBlendOp::Subtract;
    case kDxBlendOpRevSubtract: return GpuBlendOp::RevSubtract;
    case kDxBlendOpMin: return GpuBlendOp::Min;
    case kDxBlendOpMax: return GpuBlendOp::Max;
    default: return GpuBlendOp::Add;
    }
}

GpuBlendState BlendFromStates() {
    const auto& rs = g_state.renderStates;
    GpuBlendState blend;
    blend.enable = rs[kDxRsAlphaBlendEnable] != 0;
    blend.colorOp = OpOf(rs[kDxRsBlendOp]);
    blend.srcColor = FactorOf(rs[kDxRsSrcBlend]);
    blend.dstColor = FactorOf(rs[kDxRsDestBlend]);
    // Direct3D reads the alpha factors only while this switch is on; otherwise alpha blends as
    // colour does, whatever values were stored.
    if (rs[kDxRsSeparateAlphaBlendEnable]) {
        blend.alphaOp = OpOf(rs[kDxRsBlendOpAlpha]);
        blend.srcAlpha = FactorOf(rs[kDxRsSrcBlendAlpha]);
        blend.dstAlpha = FactorOf(rs[kDxRsDestBlendAlpha]);
    } else {
        blend.alphaOp = blend.colorOp;
        blend.srcAlpha = blend.srcColor;
        blend.dstAlpha = blend.dstColor;
    }
    // One times the source plus zero times the target is the source: the
    // same pixels without blending, which spares the renderer reading the
    // target (the stage's copies between its textures draw this way).
    if (blend.enable && blend == GpuBlendState{}) blend.enable = false;
    return blend;
}

GpuDepthState DepthFromStates() {
    const auto& rs = g_state.renderStates;
    GpuDepthState depth;
    depth.test = rs[kDxRsZEnable] != 0;
    // Direct3D writes no depth while the test is off, so both states must be on.
    depth.write = rs[kDxRsZEnable] != 0 && rs[kDxRsZWriteEnable] != 0;
    const uint32_t func = rs[kDxRsZFunc];
    // The cast relies on GpuCompare using Direct3D's numbers 1 to 8. Other values, including an
    // unset 0, fall to Always.
    depth.func = func >= 1 && func <= 8 ? GpuCompare(func) : GpuCompare::Always;
    return depth;
}

// Anisotropic and the quad filters have no closer match than linear; the
// mirror and border addressing modes have none closer than clamp.
GpuSamplerState SamplerFromStates(int32_t stage) {
    const uint32_t* states = g_state.samplerStates[stage];
    const uint32_t filter = states[kDxSampMinFilter];
    GpuSamplerState sampler;
    // The minification filter decides for both directions; changing only the magnification filter
    // has no effect here.
    sampler.filter = filter == kDxTexfPoint || filter == kDxTexfNone ? GpuFilter::Point : GpuFilter::Linear;
    sampler.addressU = states[kDxSampAddressU] == kDxTaddressWrap ? GpuAddress::Wrap : GpuAddress::Clamp;
    sampler.addressV = states[kDxSampAddressV] == kDxTaddressWrap ? GpuAddress::Wrap : GpuAddress::Clamp;
    return sampler;
}

GpuCull CullFromStates() {
    switch (g_state.renderStates[kDxRsCullMode]) {
    case kDxCullClockwise: return GpuCull::Clockwise;
    case kDxCullCounterClockwise: return GpuCull::CounterClockwise;
    default: return GpuCull::None;
    }
}

// Takes the new reference before dropping the old one. Binding the object already held, with its
// count at 1, goes to 2 and back to 1; the other order would reach 0 and destroy it. Null empties
// the slot.
void Hold(GpuTexture*& slot, GpuTexture* texture) {
    if (texture) texture->AddRef();
    if (slot) slot->Release();
    slot = texture;
}

void Hold(GpuSurface*& slot, GpuSurface* surface) {
    if (surface) surface->AddRef();
    if (slot) slot->Release();
    slot = surface;
}

// The built-in program with the alpha test (variant 0) or without it (1),
// made at its first use.
DxProgramSlot* FixedVariant(GpuBackend& gpu, size_t untested) {
    // Marked as tried before building, so a program that fails to build is not compiled again at
    // each draw. The slot then stays null until DxDeviceState_Shutdown clears the flags.
    if (!g_state.fixedTried[untested]) {
        g_state.fixedTried[untested] = true;
        const char* prelude = untested ? kUntestedFragmentPrelude : kFragmentPrelude;
        const uint32_t program = gpu.CreateProgram(std::string(kVertexPrelude) + kFixedVertex,
                                                   std::string(prelude) + kFixedFragment, nullptr);
        if (program) g_state.fixed[untested] = DxProgramSlot_Create(program);
    }
    return g_state.fixed[untested];
}

// The built-in program for the current alpha test; the tested one serves
// when the untested one does not build.
DxProgramSlot* FixedSlot(GpuBackend& gpu) {
    DxProgramSlot* untested = DxDevice_AlphaTestPassesAll() ? FixedVariant(gpu, 1) : nullptr;
    return untested ? untested : FixedVariant(gpu, 0);
}

// Sends the colour targets, with the back buffer used for an empty target 0, and a viewport over
// the whole target. The device pointer is used unchecked, so callers come through DrawingBackend.
// With no colour surface at all it returns with targetsDirty as it was, so a pending change is
// tried again later.
void CommitTargets(GpuBackend& gpu, bool withDepth) {
    DxDevice* device = DxDevice_Get();
    GpuSurface* colors[kTargets] = {g_state.targets[0] ? g_state.targets[0] : device->backBuffer, g_state.targets[1],
                                    g_state.targets[2]};
    if (!colors[0]) return;
    gpu.SetRenderTargets(colors, withDepth ? g_state.depth : nullptr);
    // Records the request, not the surface: with the depth test on but no depth surface, the flag
    // still matches the test and the targets are not sent again for each draw.
    g_state.depthAttached = withDepth;
    g_state.targetWidth = colors[0]->Width();
    g_state.targetHeight = colors[0]->Height();
    gpu.SetViewport(0, 0, g_state.targetWidth, g_state.targetHeight);
    g_state.targetsDirty = false;
}

// Fills a full set of values, compares it with the slot's last upload and sends only what differs.
// OpenGL 3.3 sets uniforms on the program in use, so Commit selects the program first.
void CommitUniforms(GpuBackend& gpu, DxProgramSlot& slot, bool world, bool textured) {
    const auto& rs = g_state.renderStates;
    DxProgramSlot::Values values;
    values.targetSize[0] = float(g_state.targetWidth);
    values.targetSize[1] = float(g_state.targetHeight);
    // With the test off both numbers are 0, so changes to the stored function or reference cause
    // no upload. With it on, only the low byte of the reference counts: 0x180 is taken as 128.
    values.alphaTest[0] = rs[kDxRsAlphaTestEnable] ? float(rs[kDxRsAlphaFunc]) : 0.0f;
    values.alphaTest[1] = rs[kDxRsAlphaTestEnable] ? float(rs[kDxRsAlphaRef] & 0xFF) : 0.0f;
    values.useTexture = textured ? 1 : 0;
    values.specular = rs[kDxRsSpecularEnable] ? 1 : 0;
    values.worldLayout = world ? 1 : 0;
    // For screen vertices the matrix stays zero, because the built-in shader takes its other path;
    // changed transforms then cause no upload.
    if (world) {
        // Row-vector order: world applies first, then view, then projection, matching the shader's
        // vector * matrix product.
        const DxMatrix wvp =
            DxMatrix_Multiply(DxMatrix_Multiply(g_state.world, g_state.view), g_state.projection);
        std::memcpy(values.worldViewProj, wvp.m, sizeof wvp.m);
    }
    if (slot.uploadedValid && slot.uploaded == values) return;
    DxProgramSlot::Values& old = slot.uploaded;
    const bool all = !slot.uploadedValid;
    if (all || std::memcmp(old.targetSize, values.targetSize, sizeof old.targetSize) != 0)
        gpu.SetUniform(slot.targetSize, GpuUniformType::Vec2, 1, values.targetSize);
    if (all || std::memcmp(old.alphaTest, values.alphaTest, sizeof old.alphaTest) != 0)
        gpu.SetUniform(slot.alphaTest, GpuUniformType::Vec2, 1, values.alphaTest);
    if (all || old.useTexture != values.useTexture)
        gpu.SetUniform(slot.useTexture, GpuUniformType::Int, 1, &values.useTexture);
    if (all || old.specular != values.specular) gpu.SetUniform(slot.specular, GpuUniformType::Int, 1, &values.specular);
    if (all || old.worldLayout != values.worldLayout)
        gpu.SetUniform(slot.worldLayout, GpuUniformType::Int, 1, &values.worldLayout);
    if (all || std::memcmp(old.worldViewProj, values.worldViewProj, sizeof old.worldViewProj) != 0)
        gpu.SetUniform(slot.worldViewProj, GpuUniformType::Mat4, 1, values.worldViewProj);
    if (all) {
        // The sampler reads unit 0, where Commit binds stage 0's texture. That does not change, so
        // it is sent only with a full upload.
        const int32_t unit0 = 0;
        gpu.SetUniform(slot.texture0, GpuUniformType::Sampler, 1, &unit0);
    }
    slot.uploaded = values;
    slot.uploadedValid = true;
}

// Hands what changed to the backend; false when nothing can be drawn.
bool Commit(GpuBackend& gpu, bool world) {
    const GpuDepthState depth = DepthFromStates();
    // The depth surface follows the test: if a clear attached it and the next draw has the test
    // off, the targets are sent again without it. This comes first, as it also sets the size that
    // is checked below and used by the uniforms.
    if (g_state.targetsDirty || depth.test != g_state.depthAttached) CommitTargets(gpu, depth.test);
    if (g_state.targetWidth <= 0) return false;
    const GpuBlendState blend = BlendFromStates();
    // Each group from here on is sent when its applied copy is unknown or differs, and the copy is
    // updated with it. A new group needs its own flag, reset in ForgetApplied.
    if (!g_state.blendValid || !(blend == g_state.blend)) {
        gpu.SetBlend(blend);
        g_state.blend = blend;
        g_state.blendValid = true;
    }
    if (!g_state.depthValid || !(depth == g_state.depthState)) {
        gpu.SetDepth(depth);
        g_state.depthState = depth;
        g_state.depthValid = true;
    }
    const GpuCull cull = CullFromStates();
    if (!g_state.cullValid || cull != g_state.cull) {
        gpu.SetCull(cull);
        g_state.cull = cull;
        g_state.cullValid = true;
    }
    if (!g_state.scissorValid || !(g_state.scissor == g_state.appliedScissor)) {
        gpu.SetScissor(g_state.scissor);
        g_state.appliedScissor = g_state.scissor;
        g_state.scissorValid = true;
    }
    for (int32_t stage = 0; stage < kStages; ++stage) {
        const GpuSamplerState sampler = SamplerFromStates(stage);
        if (!g_state.samplerValid[stage] || !(sampler == g_state.sampler[stage])) {
            gpu.SetSampler(stage, sampler);
            g_state.sampler[stage] = sampler;
            g_state.samplerValid[stage] = true;
        }
        GpuTexture* texture = g_state.textures[stage];
        const bool changed = !g_state.texturesValid || texture != g_state.boundTextures[stage];
        // A texture that reports itself dirty is bound again although the pointer is the same.
        if (changed || (texture && texture->IsDirty())) {
            gpu.BindTexture(stage, texture);
            g_state.boundTextures[stage] = texture;
        }
    }
    // Set only after both stages, since the loop tests it for each; setting it inside could skip
    // stage 1 when its pointer happens to match.
    g_state.texturesValid = true;
    // A selected program wins over the built-in one. If neither exists the draw is refused, while
    // the states already sent stay recorded as applied.
    DxProgramSlot* slot = g_state.selected ? g_state.selected : FixedSlot(gpu);
    if (!slot) return false;
    if (slot != g_state.boundSlot) {
        gpu.UseProgram(slot->program);
        g_state.boundSlot = slot;
    }
    CommitUniforms(gpu, *slot, world, g_state.textures[0] != nullptr);
    return true;
}

// Null without a created device, so the drawing, clearing and copying calls below need just this
// one test.
GpuBackend* DrawingBackend() {
    GpuBackend* gpu = Gpu();
    return DxDevice_Exists() && gpu ? gpu : nullptr;
}

// Accepts exactly three vertex formats; with another combination of flags the draw fails before
// state is sent.
bool LayoutOf(uint32_t fvf, GpuVertexLayout* layout) {
    if (fvf == kDxFvfScreen) *layout = GpuVertexLayout::Screen;
    else if (fvf == kDxFvfWorld) *layout = GpuVertexLayout::World;
    else if (fvf == kDxFvfMesh) *layout = GpuVertexLayout::Mesh;
    else return false;
    return true;
}

// Lists only: 2 triangles give 6 indices, and so do 3 lines. Strips and fans are refused, with the
// outputs left unset.
bool PrimitiveOf(int32_t type, uint32_t primitiveCount, GpuPrimitive* primitive, uint32_t* indexCount) {
    if (type == kDxPtTriangleList) {
        *primitive = GpuPrimitive::TriangleList;
        *indexCount = primitiveCount * 3;
    } else if (type == kDxPtLineList) {
        *primitive = GpuPrimitive::LineList;
        *indexCount = primitiveCount * 2;
    } else {
        return false;
    }
    return true;
}

// The backend's objects were dropped or are new: send everything again.
void ForgetApplied() {
    // The wanted states and the slots that hold references are untouched; only the record of what
    // was sent is dropped.
    g_state.targetsDirty = true;
    g_state.blendValid = false;
    g_state.depthValid = false;
    g_state.samplerValid[0] = g_state.samplerValid[1] = false;
    g_state.cullValid = false;
    g_state.scissorValid = false;
    g_state.texturesValid = false;
    g_state.boundSlot = nullptr;
    // The built-in programs are kept, but their uniforms go out in full at the next use.
    for (DxProgramSlot* fixed : g_state.fixed)
        if (fixed) fixed->uploadedValid = false;
}
}  // namespace

// Dx_ScreenToClip adds half a pixel because Direct3D 9 centres lie on whole coordinates: on a
// 640-wide target x = 0 becomes 0.5 * 2 / 640 - 1, about -0.9984, the centre of OpenGL's first
// column. Row 0 likewise lands near -1, OpenGL's first row, so the top row is stored first;
// Dx_ClipToGL negates y for the same reason. Multiplying by w = 1 / rhw cancels the later divide
// and keeps texture coordinates perspective-correct.
const char* DxShader_VertexPrelude() { return kVertexPrelude; }
const char* DxShader_FragmentPrelude() { return kFragmentPrelude; }
const char* DxShader_UntestedFragmentPrelude() { return kUntestedFragmentPrelude; }

// Picks between the two built-in programs. The start-up states use "greater" with reference 0, so
// the test is live there: alpha 0 is dropped and 1 of 255 passes.
bool DxDevice_AlphaTestPassesAll() {
    const auto& rs = g_state.renderStates;
    return !rs[kDxRsAlphaTestEnable] || rs[kDxRsAlphaFunc] == kDxCmpAlways;
}

// The caller owns the slot and gives it back through DxProgramSlot_Destroy. Uniforms are matched
// by exact name, and names not listed here are ignored.
DxProgramSlot* DxProgramSlot_Create(uint32_t program) {
    GpuBackend* gpu = Gpu();
    if (!gpu || program == 0) return nullptr;
    DxProgramSlot* slot = new DxProgramSlot;
    slot->program = program;
    for (const GpuUniformInfo& uniform : gpu->ProgramUniforms(program)) {
        const std::string& name = uniform.name;
        if (name == "dxTargetSize") slot->targetSize = uniform.location;
        else if (name == "dxAlphaTest") slot->alphaTest = uniform.location;
        else if (name == "dxUseTexture") slot->useTexture = uniform.location;
        else if (name == "dxSpecularEnable") slot->specular = uniform.location;
        else if (name == "dxWorldLayout") slot->worldLayout = uniform.location;
        else if (name == "dxWorldViewProj") slot->worldViewProj = uniform.location;
        else if (name == "dxTexture0") slot->texture0 = uniform.location;
    }
    return slot;
}

void DxProgramSlot_Destroy(DxProgramSlot* slot) {
    if (!slot) return;
    // Clears the pointers kept here before the memory goes; a later slot at the same address could
    // otherwise pass for the bound one.
    if (g_state.boundSlot == slot) g_state.boundSlot = nullptr;
    if (g_state.selected == slot) g_state.selected = nullptr;
    // The program may be dropped off the drawing thread; the backend deletes it later.
    if (GpuBackend* gpu = Gpu()) GpuObjects_QueueDelete(gpu, GpuObjectKind::Program, slot->program);
    delete slot;
}

uint32_t DxProgramSlot_Program(const DxProgramSlot* slot) { return slot ? slot->program : 0; }

void DxDevice_UseProgramSlot(DxProgramSlot* slot) { g_state.selected = slot; }

void DxDevice_BindProgramSlot(DxProgramSlot* slot) {
    g_state.selected = slot;
    GpuBackend* gpu = DrawingBackend();
    // Bound at once, so a caller can set its own uniforms before the draw. Without a device, or
    // for null, only the selection changes.
    if (gpu && slot && slot != g_state.boundSlot) {
        gpu->UseProgram(slot->program);
        g_state.boundSlot = slot;
    }
}

// Runs once a device counts as created, since the setters below otherwise ignore their values. It
// leaves no depth surface bound, so the caller binds one afterwards.
void DxDeviceState_ApplyDefaultStates(bool multisample) {
    ForgetApplied();
    g_state.scissor = GpuScissor{};
    Dx_SetCurrentBlendMode(1);
    Dx_SetCurrentFilterMode(1);
    DxDevice_SetDepthStencil(nullptr);
    for (int32_t stage = 0; stage < kStages; ++stage) {
        DxDevice_SetTextureStageState(stage, kDxTssTexCoordIndex, uint32_t(stage));
        DxDevice_SetTextureStageState(stage, kDxTssColorOp, stage == 0 ? 4 : 1);
        DxDevice_SetTextureStageState(stage, kDxTssColorArg1, 2);
        DxDevice_SetTextureStageState(stage, kDxTssColorArg2, stage == 0 ? 0 : 1);
        DxDevice_SetTextureStageState(stage, kDxTssAlphaOp, 4);
        DxDevice_SetTextureStageState(stage, kDxTssAlphaArg1, 2);
        DxDevice_SetTextureStageState(stage, kDxTssAlphaArg2, 0);
        DxDevice_SetSamplerStateOn(stage, kDxSampMagFilter, kDxTexfPoint);
        DxDevice_SetSamplerStateOn(stage, kDxSampMinFilter, kDxTexfPoint);
        DxDevice_SetSamplerStateOn(stage, kDxSampAddressU, kDxTaddressClamp);
        DxDevice_SetSamplerStateOn(stage, kDxSampAddressV, kDxTaddressClamp);
    }
    // Render states in the order the device start-up sets them.
    const std::pair<int32_t, uint32_t> states[] = {
        {kDxRsAlphaTestEnable, 1},
        {kDxRsAlphaRef, 0},
        {kDxRsAlphaFunc, kDxCmpGreater},
        {kDxRsMultisampleAntialias, 0},
        {kDxRsMultisampleAntialias, 1},
        {kDxRsAlphaBlendEnable, 1},
        {kDxRsSeparateAlphaBlendEnable, 1},
        {kDxRsClipping, 1},
        {kDxRsFogEnable, 0},
        {kDxRsFillMode, 3},
        {kDxRsShadeMode, 2},
        {kDxRsDitherEnable, 0},
        {kDxRsSpecularEnable, 1},
        {kDxRsCullMode, 1},
        {kDxRsLastPixel, 1},
        {kDxRsLighting, 0},
        {kDxRsNormalizeNormals, 1},
    };
    // Applied in order, so the later of two entries for one state wins. Multisample antialiasing
    // ends the loop at 1 and is settled by the branch below.
    for (const auto& [state, value] : states) DxDevice_SetRenderState(state, value);
    if (multisample) {
        DxDevice_SetRenderState(kDxRsAntialiasedLineEnable, 1);
        DxDevice_SetRenderState(kDxRsMultisampleAntialias, 1);
        DxDevice_SetRenderState(kDxRsMultisampleMask, 0x7FFFFFFF);
    } else {
        DxDevice_SetRenderState(kDxRsAntialiasedLineEnable, 0);
        DxDevice_SetRenderState(kDxRsMultisampleAntialias, 0);
    }
}

// Run before the device releases its surfaces, or the references held here would keep the old ones
// alive through a reset. Render states, sampler states and transforms stay.
void DxDeviceState_ReleaseBindings() {
    for (GpuTexture*& texture : g_state.textures) Hold(texture, nullptr);
    for (GpuSurface*& target : g_state.targets) Hold(target, nullptr);
    Hold(g_state.depth, nullptr);
    for (GpuTexture*& bound : g_state.boundTextures) bound = nullptr;
    ForgetApplied();
}

// References are released before the structure is overwritten, since plain assignment would lose
// them without a Release. The fresh state also clears the tried flags, so a new device builds its
// programs again.
void DxDeviceState_Shutdown() {
    DxDeviceState_ReleaseBindings();
    for (DxProgramSlot* fixed : g_state.fixed) DxProgramSlot_Destroy(fixed);
    g_state = DeviceState{};
}

// Stores the value without checking its meaning; the conversion functions interpret it at the next
// draw. Indices run from 0 to kDxRenderStateCount - 1.
int DxDevice_SetRenderState(int32_t state, uint32_t value) {
    if (!DxDevice_Exists() || state < 0 || state >= kDxRenderStateCount) return 0;
    g_state.renderStates[size_t(state)] = value;
    return 1;
}

uint32_t DxDevice_GetRenderState(int32_t state) {
    if (state < 0 || state >= kDxRenderStateCount) return 0;
    return g_state.renderStates[size_t(state)];
}

int DxDevice_SetSamplerStateOn(int32_t sampler, int32_t type, uint32_t value) {
    if (!DxDevice_Exists() || sampler < 0 || sampler >= kStages || type < 0 || type >= kDxSamplerStateCount) return 0;
    g_state.samplerStates[sampler][type] = value;
    return 1;
}

int DxDevice_SetSamplerState(int32_t type, uint32_t value) {
    if (!DxDevice_Exists()) return 0;
    DxDevice_SetSamplerStateOn(0, type, value);
    return 1;
}

int DxDevice_SetTextureStageState(int32_t stage, int32_t type, uint32_t value) {
    if (!DxDevice_Exists() || stage < 0 || stage >= kStages || type < 0 || type >= kDxTextureStageStateCount)
        return 0;
    g_state.stageStates[stage][type] = value;
    return 1;
}

int DxDevice_SetTransform(int32_t state, const DxMatrix& matrix) {
    if (!DxDevice_Exists()) return 0;
    if (state == kDxTsWorld) g_state.world = matrix;
    else if (state == kDxTsView) g_state.view = matrix;
    else if (state == kDxTsProjection) g_state.projection = matrix;
    else return 0;
    return 1;
}

int DxDevice_SetFVF(uint32_t fvf) {
    if (!DxDevice_Exists()) return 0;
    g_state.fvf = fvf;
    return 1;
}

uint32_t DxDevice_GetFVF() { return g_state.fvf; }

int DxDevice_ClearShaders() {
    if (!DxDevice_Exists()) return 0;
    g_state.selected = nullptr;
    return 1;
}

int DxDevice_EvictManagedResources() { return DxDevice_Exists() ? 1 : 0; }

GpuSurface* DxDevice_GetDepthStencil() {
    if (!DxDevice_Exists() || !g_state.depth) return nullptr;
    g_state.depth->AddRef();
    return g_state.depth;
}

int DxDevice_SetDepthStencil(GpuSurface* surface) {
    if (!DxDevice_Exists()) return 0;
    Hold(g_state.depth, surface);
    g_state.targetsDirty = true;
    return 1;
}

GpuSurface* DxDevice_GetRenderTarget(int32_t index) {
    if (!DxDevice_Exists() || index < 0 || index >= kTargets) return nullptr;
    GpuSurface* surface = g_state.targets[index];
    if (!surface && index == 0) surface = DxDevice_GetBackBuffer();
    if (surface) surface->AddRef();
    return surface;
}

int DxDevice_SetRenderTarget(int32_t index, GpuSurface* surface) {
    if (!DxDevice_Exists() || index < 0 || index >= kTargets) return 0;
    // Null puts the back buffer itself into slot 0, with a reference of its own; for slots 1 and 2
    // null unbinds.
    if (index == 0 && !surface) surface = DxDevice_GetBackBuffer();
    // Checked before Hold, so a refused depth surface leaves the earlier target in place.
    if (surface && GpuFormat_IsDepth(surface->Format())) return 0;
    Hold(g_state.targets[index], surface);
    g_state.targetsDirty = true;
    // A rectangle of one target means nothing on another.
    if (index == 0) g_state.scissor = GpuScissor{};
    return 1;
}

int DxDevice_SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!DxDevice_Exists()) return 0;
    // A negative size becomes 0: width -5 gives an enabled rectangle of no area, which draws
    // nothing, instead of lifting the limit.
    g_state.scissor = GpuScissor{true, x, y, std::max(width, 0), std::max(height, 0)};
    return 1;
}

int DxDevice_LiftScissorRect() {
    if (!DxDevice_Exists()) return 0;
    g_state.scissor = GpuScissor{};
    return 1;
}

int DxDevice_SetTextureOn(int32_t stage, GpuTexture* texture) {
    if (!DxDevice_Exists() || stage < 0 || stage >= kStages) return 0;
    Hold(g_state.textures[stage], texture);
    return 1;
}

int DxDevice_SetTexture(GpuTexture* texture) { return DxDevice_SetTextureOn(0, texture); }

// Lends the pointer without adding a reference, unlike the surface getters above; it is good only
// while the texture stays bound or is held elsewhere.
GpuTexture* DxDevice_GetTexture(int32_t stage) {
    return stage >= 0 && stage < kStages ? g_state.textures[stage] : nullptr;
}

int DxDevice_Clear(uint32_t flags, uint32_t colour) {
    GpuBackend* gpu = DrawingBackend();
    if (!gpu) return 0;
    // A depth clear needs the surface attached even with the depth test off, so it is attached
    // here for the clear; a later draw without the test detaches it. A colour-only clear leaves an
    // attached surface as it is unless the targets changed.
    const bool clearsDepth = (flags & (kDxClearZBuffer | kDxClearStencil)) != 0 && g_state.depth;
    if (g_state.targetsDirty || (clearsDepth && !g_state.depthAttached))
        CommitTargets(*gpu, clearsDepth);
    uint32_t gpuFlags = 0;
    if (flags & kDxClearTarget) gpuFlags |= kGpuClearColor;
    // Depth and stencil are asked for only when a surface is bound. Depth clears to 1.0, the far
    // end, and stencil to 0.
    if ((flags & kDxClearZBuffer) && g_state.depth) gpuFlags |= kGpuClearDepth;
    if ((flags & kDxClearStencil) && g_state.depth) gpuFlags |= kGpuClearStencil;
    if (gpuFlags) gpu->Clear(gpuFlags, colour, 1.0f, 0);
    // The clear may have changed the depth mask and colour mask.
    g_state.depthValid = false;
    return 1;
}

int DxDevice_BeginScene() { return DxDevice_Exists() ? 1 : 0; }
int DxDevice_EndScene() { return DxDevice_Exists() ? 1 : 0; }

GpuSurface* DxDevice_CreateRenderTargetSurface(int32_t width, int32_t height, int32_t format, int32_t samples) {
    if (!DxDevice_Exists()) return nullptr;
    // Format 0 means 32-bit colour without alpha. Sample counts outside 1 to 16 turn into 0.
    const GpuFormat gpuFormat = DxFormat_ToGpu(format == 0 ? kDxFmtX8R8G8B8 : format);
    return GpuSurface::Create(GpuSurfaceKind::Color, width, height, gpuFormat, DxMultisample_FromCount(samples));
}

GpuSurface* DxDevice_CreateDepthSurface(int32_t width, int32_t height, int32_t format, int32_t samples) {
    if (!DxDevice_Exists()) return nullptr;
    const GpuFormat gpuFormat = DxFormat_ToGpu(format == 0 ? kDxFmtD24S8 : format);
    return GpuSurface::Create(GpuSurfaceKind::Depth, width, height, gpuFormat, DxMultisample_FromCount(samples));
}

int DxSurface_GetDesc(GpuSurface* surface, DxSurfaceDesc* desc) {
    if (!desc) return 0;
    *desc = DxSurfaceDesc{};
    // The description was reset first, so a null surface leaves default values and not an earlier
    // answer.
    if (!surface) return 0;
    desc->format = DxFormat_FromGpu(surface->Format());
    desc->usage = surface->Kind() == GpuSurfaceKind::Depth ? kDxUsageDepthStencil : kDxUsageRenderTarget;
    desc->pool = kDxPoolDefault;
    desc->multiSampleType = surface->Samples();
    desc->width = uint32_t(surface->Width());
    desc->height = uint32_t(surface->Height());
    return 1;
}

int DxDevice_Set2DDepthStates() {
    if (!DxDevice_Exists()) return 0;
    // With the test off, the next draw also detaches the depth surface, so flat drawing needs no
    // depth storage.
    DxDevice_SetRenderState(kDxRsZEnable, 0);
    DxDevice_SetRenderState(kDxRsZWriteEnable, 0);
    DxDevice_SetRenderState(kDxRsZFunc, kDxCmpAlways);
    return 1;
}

int DxDevice_ReadPixels(GpuSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) {
    GpuBackend* gpu = DrawingBackend();
    if (!gpu) return 0;
    return gpu->ReadPixels(surface ? surface : DxDevice_GetBackBuffer(), x, y, width, height, out) ? 1 : 0;
}

int DxDevice_StretchRect(GpuSurface* from, GpuSurface* to) {
    GpuBackend* gpu = DrawingBackend();
    if (!gpu || !from || !to) return 0;
    gpu->CopySurface(from, to);
    return 1;
}

int DxDevice_DrawIndexed(int32_t primitiveType, uint32_t fvf, GpuBuffer* vertices, uint32_t vertexOffset,
                         GpuBuffer* indices, uint32_t firstIndex, uint32_t primitiveCount) {
    GpuBackend* gpu = DrawingBackend();
    GpuVertexLayout layout;
    GpuPrimitive primitive;
    uint32_t indexCount = 0;
    // Arguments are checked before Commit, so a refused draw sends nothing. Screen vertices are
    // already in pixels; the World and Mesh layouts go through the three matrices.
    if (!gpu || !LayoutOf(fvf, &layout) || !PrimitiveOf(primitiveType, primitiveCount, &primitive, &indexCount))
        return 0;
    if (!Commit(*gpu, layout != GpuVertexLayout::Screen)) return 0;
    gpu->DrawIndexed(primitive, layout, vertices, vertexOffset, indices, firstIndex, indexCount);
    return 1;
}

int DxDevice_DrawUser(int32_t primitiveType, uint32_t fvf, const void* vertices, uint32_t primitiveCount) {
    GpuBackend* gpu = DrawingBackend();
    GpuVertexLayout layout;
    GpuPrimitive primitive;
    uint32_t vertexCount = 0;
    // Without an index buffer the count is the number of vertices taken from the caller's memory:
    // 2 triangles need 6 vertices, with shared corners repeated.
    if (!gpu || !LayoutOf(fvf, &layout) || !PrimitiveOf(primitiveType, primitiveCount, &primitive, &vertexCount))
        return 0;
    if (!Commit(*gpu, layout != GpuVertexLayout::Screen)) return 0;
    gpu->DrawUser(primitive, layout, vertices, vertexCount);
    return 1;
}
