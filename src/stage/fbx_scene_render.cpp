#include "stage/fbx_scene_render.h"

#include <limits>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "platform/gpu/gpu_backend.h"
#include "platform/gpu/gpu_objects.h"
#include "platform/os/log.h"
#include "stage/fbx_scene_view.h"
#include "stage/fbx_shader_record.h"

FbxExpRenderSettings g_FbxExpRender;

namespace {
constexpr float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kMaterialIntensity = 0.5f;

DxMatrix Blend(const DxMatrix* a, const DxMatrix* b, float t) {
    if (!a && !b) return DxMatrix_Identity();
    if (!a) return *b;
    if (!b) return *a;
    DxMatrix out;
    for (int i = 0; i < 16; ++i) out.m[i] = a->m[i] * (1.0f - t) + b->m[i] * t;
    return out;
}

// Binds the target in the cell (the back buffer when it holds none) and the
// depth surface in the other, then clears what `flags` name of them.
void BindAndClear(GpuSurface* const* targetCell, GpuSurface* const* depthCell,
                  uint32_t flags = kDxClearTarget | kDxClearZBuffer) {
    if (targetCell) DxDevice_SetRenderTarget(0, *targetCell);
    DxDevice_SetDepthStencil(depthCell ? *depthCell : nullptr);
    DxDevice_Clear(flags, kFbxExpClearColour);
}

// The states every scene draw starts from.
void SetSceneStates(uint32_t cullMode) {
    DxDevice_ClearShaders();
    DxDevice_SetRenderState(kDxRsLighting, 0);
    DxDevice_SetSamplerState(kDxSampMagFilter, kDxTexfPoint);
    DxDevice_SetSamplerState(kDxSampMinFilter, kDxTexfPoint);
    DxDevice_SetSamplerState(kDxSampAddressU, kDxTaddressWrap);
    DxDevice_SetSamplerState(kDxSampAddressV, kDxTaddressWrap);
    DxDevice_SetRenderState(kDxRsFillMode, kDxFillSolid);
    DxDevice_SetRenderState(kDxRsAlphaBlendEnable, 1);
    DxDevice_SetRenderState(kDxRsZWriteEnable, 1);
    DxDevice_SetRenderState(kDxRsZFunc, kDxCmpLessEqual);
    DxDevice_SetRenderState(kDxRsClipping, 1);
    DxDevice_SetRenderState(kDxRsCullMode, cullMode);
    DxDevice_SetRenderState(kDxRsAlphaTestEnable, 1);
    DxDevice_SetRenderState(kDxRsAlphaFunc, kDxCmpGreater);
    DxDevice_SetRenderState(kDxRsAlphaRef, 0);
}

void SetLightValues(const FbxExpLight& light, const CDxCamera& camera) {
    const DxMatrix& view = camera.view;
    const float away[3] = {-0.1f * view.m[12], -0.1f * view.m[13], -0.1f * view.m[14]};
    const bool on = light.enable == 1;
    const float eye[3] = {camera.eye.x, camera.eye.y, camera.eye.z};
    FbxShader_SetFloats(kFbxParLightPosition, on ? light.position : away, 3);
    FbxShader_SetFloats(kFbxParLightVector, eye, 3);
    FbxShader_SetFloats(kFbxParLightDiffuse, on ? light.diffuse : kOnes, 4);
    FbxShader_SetFloats(kFbxParLightAmbient, kOnes, 4);
    FbxShader_SetFloats(kFbxParLightSpecular, kOnes, 4);
}

void SetFogValues(FbxExpFog& fog) {
    float coord[2] = {0.0f, 0.01f};
    if (fog.enable) {
        if (fog.start == fog.end) fog.end = fog.start + 0.01f;
        coord[0] = fog.end / (fog.end - fog.start);
        coord[1] = -1.0f / (fog.end - fog.start);
    } else {
        for (float& c : fog.colour) c = 0.0f;
    }
    FbxShader_SetFloats(kFbxParFogCoord, coord, 2);
    FbxShader_SetFloats(kFbxParFogColour, fog.colour, 4);
}

int32_t NodeCount() {
    const CFbxExp_Scene* scene = g_FbxExpView.scene;
    return scene ? int32_t(scene->nodes.size()) : 0;
}

// A link as a node number, or -1 for none (0 or less, or past the list).
int32_t Linked(int32_t link) { return link > 0 && link < NodeCount() ? link : -1; }

void PushNodeMatrix(int32_t node) {
    FbxExpView& v = g_FbxExpView;
    const DxMatrix local = FbxExpAnime_Evaluate(v.scene->anime, node, v.frame, v.animMode, v.framesPerKey);
    v.matrixStack.push_back(v.matrixStack.empty() ? local : DxMatrix_Multiply(local, v.matrixStack.back()));
}

// Makes the mesh's buffers at its first draw; false (and the mesh skipped
// from then on) when one cannot be made.
bool EnsureBuffers(CFbxExp_Mesh& mesh) {
    if (mesh.buffersFailed) return false;
    if (mesh.vertexBuffer) return true;
    GpuBackend* gpu = Gpu();
    if (!gpu) return false;
    const uint64_t vertexBytes = uint64_t(mesh.vertices.size()) * sizeof(FbxExpVertex);
    bool made = vertexBytes <= std::numeric_limits<uint32_t>::max();
    if (made) mesh.vertexBuffer = GpuBuffer::Create(GpuBufferKind::Vertex, uint32_t(vertexBytes));
    made = made && mesh.vertexBuffer;
    if (made) gpu->WriteBuffer(mesh.vertexBuffer, 0, mesh.vertices.data(), uint32_t(vertexBytes), false);
    for (FbxExpIndexList& list : mesh.indexLists) {
        // A group of fewer than 3 indices holds no triangle and needs no buffer.
        if (!made || list.indices.size() < 3) continue;
        const uint64_t bytes = uint64_t(list.indices.size()) * 4;
        if (bytes <= std::numeric_limits<uint32_t>::max())
            list.indexBuffer = GpuBuffer::Create(GpuBufferKind::Index32, uint32_t(bytes));
        made = list.indexBuffer != nullptr;
        if (made) gpu->WriteBuffer(list.indexBuffer, 0, list.indices.data(), uint32_t(bytes), false);
    }
    if (!made) {
        mesh.ReleaseBuffers();
        mesh.buffersFailed = true;
        Log_Line("3D scene mesh of node %d: its buffers cannot be made (%zu vertices); skipped", mesh.index,
                 mesh.vertices.size());
    }
    return made;
}

// The texture and technique of a material: its diffuse texture with the
// plain or (under the stage light) lit technique, or the untextured one when
// it has none or its picture did not load.
void ApplyMaterial(const CFbxExp_Material& material) {
    const FbxExpView& v = g_FbxExpView;
    const int32_t index = material.textureIndex;
    DxTexHandle handle = index >= 0 && size_t(index) < v.diffuse.size() ? v.diffuse[size_t(index)] : nullptr;
    GpuTexture* texture = DxTex_GetTexture(handle);
    FbxShaderTechnique technique = kFbxTechNoTexture;
    if (texture) {
        FbxShader_SetTexture(kFbxParDiffuseMap, texture);
        technique = kFbxTechEasy;
        if (g_FbxShader.lightOn == 1) {
            DxTexHandle extra = size_t(index) < v.extra.size() ? v.extra[size_t(index)] : nullptr;
            if (extra) FbxShader_SetTexture(kFbxParNormalMap, DxTex_GetTexture(extra));
            technique = kFbxTechLight;
        }
    }
    FbxShader_SelectTechnique(technique);
    DxDevice_SetTexture(texture);
    const FbxExpMaterialRecord& record = material.material;
    FbxShader_SetFloats(kFbxParMateDiffuse, &record.diffuse.r, 4);
    FbxShader_SetFloats(kFbxParMateSpecular, &record.specular.r, 4);
    FbxShader_SetFloats(kFbxParMatePower, &record.power, 1);
    FbxShader_SetFloats(kFbxParMateIntensity, &kMaterialIntensity, 1);
}

// A group that hides what lies behind it: not added, its vertex colours,
// its material and its picture opaque, so every pixel it draws has alpha 1.
// Blending and the alpha test change nothing for such a pixel; drawn
// without them, the software renderer writes the pixels straight and tests
// depth before it shades.
bool HidesBehind(const CFbxExp_Mesh& mesh, const CFbxExp_Material& material) {
    if (mesh.blendMode == 1 || !mesh.opaqueColours || !(material.material.diffuse.a >= 1.0f)) return false;
    const FbxExpView& v = g_FbxExpView;
    const int32_t index = material.textureIndex;
    if (index < 0 || size_t(index) >= v.diffuse.size() || !DxTex_GetTexture(v.diffuse[size_t(index)])) return true;
    return size_t(index) < v.opaque.size() && v.opaque[size_t(index)] != 0;
}

void DrawGroup(const CFbxExp_Mesh& mesh, const FbxExpIndexList& list) {
    DxDevice_DrawIndexed(kDxPtTriangleList, kDxFvfMesh, mesh.vertexBuffer, 0, list.indexBuffer, 0,
                         uint32_t(list.indices.size() / 3));
}

// Without a holder, once with the built-in program; with a holder but no
// effect, not at all; otherwise once per pass of the selected technique.
void DrawGroupPasses(const CFbxExp_Mesh& mesh, const FbxExpIndexList& list) {
    if (!g_FbxShader.created) {
        DxDevice_ClearShaders();
        DrawGroup(mesh, list);
        return;
    }
    DxShaderEffect* effect = g_FbxShader.effect;
    if (!effect) return;
    const int32_t passes = effect->Begin();
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (!effect->BeginPass(pass)) continue;
        DrawGroup(mesh, list);
        effect->EndPass();
    }
    effect->End();
}

void DrawMesh(CFbxExp_Mesh& mesh) {
    FbxExpView& v = g_FbxExpView;
    if (v.nodeFilter >= 0 && v.nodeFilter != mesh.index) return;
    if (!EnsureBuffers(mesh)) return;
    DxMatrix top = v.matrixStack.back();
    for (int row = 0; row < 4; ++row) top.m[row * 4 + 2] = -top.m[row * 4 + 2];
    v.world = DxMatrix_Multiply(top, v.root);
    FbxShader_SetMatrix(kFbxParWorld, v.world);
    DxDevice_SetFVF(kDxFvfMesh);
    DxDevice_SetTransform(kDxTsWorld, v.world);
    DxDevice_SetRenderState(kDxRsBlendOp, kDxBlendOpAdd);
    DxDevice_SetRenderState(kDxRsAlphaBlendEnable, 1);
    DxDevice_SetRenderState(kDxRsSrcBlend, kDxBlendSrcAlpha);
    DxDevice_SetRenderState(kDxRsDestBlend, mesh.blendMode == 1 ? kDxBlendOne : kDxBlendInvSrcAlpha);
    DxDevice_SetRenderState(kDxRsSeparateAlphaBlendEnable, 1);
    DxDevice_SetRenderState(kDxRsSrcBlendAlpha, kDxBlendSrcAlpha);
    DxDevice_SetRenderState(kDxRsDestBlendAlpha, kDxBlendOne);
    const uint32_t address = mesh.repeatsTexture ? kDxTaddressWrap : kDxTaddressClamp;
    DxDevice_SetSamplerState(kDxSampAddressU, address);
    DxDevice_SetSamplerState(kDxSampAddressV, address);
    const auto& materials = v.scene->materials;
    for (size_t g = 0; g < mesh.groups.size() && g < mesh.indexLists.size(); ++g) {
        const int32_t materialIndex = mesh.groups[g]->materialIndex;
        if (materialIndex < 0 || size_t(materialIndex) >= materials.size()) continue;
        if (!mesh.indexLists[g].indexBuffer) continue;
        const CFbxExp_Material& material = *materials[size_t(materialIndex)];
        const bool hides = HidesBehind(mesh, material);
        if (hides) {
            DxDevice_SetRenderState(kDxRsAlphaBlendEnable, 0);
            DxDevice_SetRenderState(kDxRsAlphaTestEnable, 0);
        }
        ApplyMaterial(material);
        DrawGroupPasses(mesh, mesh.indexLists[g]);
        if (hides) {
            DxDevice_SetRenderState(kDxRsAlphaBlendEnable, 1);
            DxDevice_SetRenderState(kDxRsAlphaTestEnable, 1);
        }
    }
}

// The tree below node 0, depth first, without recursion: the node stack
// holds the path to the node being drawn, the matrix stack its matrices. A
// walk that visits more nodes than the scene has (a loop in a scene built in
// memory) stops there.
void DrawTree() {
    FbxExpView& v = g_FbxExpView;
    const int32_t count = NodeCount();
    v.matrixStack.clear();
    v.nodeStack.clear();
    int32_t visits = 0;
    int32_t node = Linked(v.scene->nodes[0]->firstChild);
    for (;;) {
        if (node >= 0 && ++visits < count) {
            PushNodeMatrix(node);
            if (auto* mesh = dynamic_cast<CFbxExp_Mesh*>(v.scene->nodes[size_t(node)].get())) DrawMesh(*mesh);
            v.nodeStack.push_back(node);
            node = Linked(v.scene->nodes[size_t(node)]->firstChild);
            continue;
        }
        if (v.nodeStack.empty() || visits >= count) break;
        const int32_t done = v.nodeStack.back();
        v.nodeStack.pop_back();
        v.matrixStack.pop_back();
        node = Linked(v.scene->nodes[size_t(done)]->nextSibling);
    }
    v.matrixStack.clear();
    v.nodeStack.clear();
}

void RestoreCommonStates() {
    DxDevice_SetRenderState(kDxRsFillMode, kDxFillSolid);
    DxDevice_SetRenderState(kDxRsAlphaBlendEnable, 1);
    DxDevice_SetRenderState(kDxRsZEnable, 0);
    DxDevice_SetRenderState(kDxRsZWriteEnable, 0);
    DxDevice_SetRenderState(kDxRsAlphaTestEnable, 0);
    DxDevice_SetRenderState(kDxRsAlphaFunc, kDxCmpGreater);
    DxDevice_SetSamplerState(kDxSampMagFilter, kDxTexfPoint);
    DxDevice_SetSamplerState(kDxSampMinFilter, kDxTexfPoint);
    DxDevice_SetSamplerState(kDxSampAddressU, kDxTaddressClamp);
    DxDevice_SetSamplerState(kDxSampAddressV, kDxTaddressClamp);
    DxDevice_SetRenderState(kDxRsCullMode, kDxCullNone);
    DxDevice_SetRenderState(kDxRsLighting, 0);
    // The device lets go of the scene's last texture, so a released scene
    // frees all of its textures.
    DxDevice_SetTexture(nullptr);
}

// Whether the view's render draws (and clears its target).
bool ViewDraws() { return g_FbxExpView.device && DxDevice_Exists(); }
}  // namespace

DxMatrix FbxExpAnime_Evaluate(const CFbxExp_Anime& anime, int32_t track, int32_t frame, int32_t mode,
                              int32_t framesPerKey) {
    const uint32_t f = uint32_t(frame);
    switch (mode) {
    case 0: {
        const DxMatrix* key = FbxExpAnime_GetKey(anime, track, f);
        return key ? *key : DxMatrix_Identity();
    }
    case 1: {
        const uint32_t k = f / 2;
        const DxMatrix* key = FbxExpAnime_GetKey(anime, track, k);
        if (f % 2 == 0) return key ? *key : DxMatrix_Identity();
        return Blend(key, FbxExpAnime_GetKey(anime, track, k + 1), 0.5f);
    }
    case 2: {
        // A frames-per-key of 0 is stored as 1 by the setter; anything set
        // around it counts the same.
        const uint32_t d = framesPerKey > 0 ? uint32_t(framesPerKey) : 1u;
        const uint32_t q = f / d, r = f % d;
        return Blend(FbxExpAnime_GetKey(anime, track, q), FbxExpAnime_GetKey(anime, track, q + 1),
                     float(r) / float(d));
    }
    default: return DxMatrix_Identity();
    }
}

void FbxExpView_BeginStates() {
    const FbxExpView& v = g_FbxExpView;
    const uint32_t cull = v.cullMode == 1 ? kDxCullClockwise : v.cullMode == 2 ? kDxCullCounterClockwise : kDxCullNone;
    SetSceneStates(cull);
    DxDevice_SetTransform(kDxTsView, v.view);
    DxDevice_SetTransform(kDxTsProjection, v.projection);
}

void FbxExpView_RestoreStates() { RestoreCommonStates(); }

void FbxExpView_Render() {
    FbxExpView& v = g_FbxExpView;
    if (!ViewDraws()) return;
    FbxExpView_UploadTextures();
    BindAndClear(v.targetCell, v.depthCell);
    DxDevice_SetRenderState(kDxRsZEnable, 1);
    DxDevice_SetRenderState(kDxRsZWriteEnable, 1);
    DxDevice_SetRenderState(kDxRsZFunc, kDxCmpLessEqual);
    FbxExpView_BeginStates();
    DxDevice_BeginScene();
    if (v.scene && !v.scene->nodes.empty()) DrawTree();
    DxDevice_EndScene();
    FbxExpView_RestoreStates();
}

int32_t FbxExp_DrawStageScene(bool drawGrid, bool advanceFrame) {
    FbxExpRenderSettings& s = g_FbxExpRender;
    FbxExpView& v = g_FbxExpView;
    // The view's render clears the colour of the target it draws into once
    // more: clearing it here as well would cost a whole target of writes on
    // a software renderer. This clear keeps the depth the stage objects are
    // tested against, and the colour only when the view will not draw.
    BindAndClear(s.targetCell, s.depthCell, ViewDraws() ? kDxClearZBuffer : kDxClearTarget | kDxClearZBuffer);
    SetSceneStates(s.cullMode);
    DxDevice_SetTransform(kDxTsView, s.camera.view);
    DxDevice_SetTransform(kDxTsProjection, s.camera.projection);
    v.view = s.camera.view;
    v.projection = s.camera.projection;
    if (g_FbxShader.loaded) {
        FbxShader_SetMatrix(kFbxParView, s.camera.view);
        FbxShader_SetMatrix(kFbxParProj, s.camera.projection);
        SetLightValues(s.light, s.camera);
        SetFogValues(s.fog);
        FbxShader_SelectTechnique(kFbxTechEasy);
        g_FbxShader.lightOn = s.light.enable == 1 ? 1 : 0;
    }
    if (advanceFrame) ++v.frame;
    FbxExpView_Render();
    DxDevice_ClearShaders();
    if (s.postScene) {
        DxDevice_EndScene();
        s.postScene();
        DxDevice_BeginScene();
    }
    if (drawGrid) {
        DxDevice_SetRenderState(kDxRsZEnable, 0);
        DxDevice_SetRenderState(kDxRsAlphaTestEnable, 0);
        FbxExp_DrawDebugGrid(1);
    }
    RestoreCommonStates();
    return 1;
}

void FbxExp_SetTargetCell(GpuSurface* const* cell) { g_FbxExpRender.targetCell = cell; }
void FbxExp_SetDepthCell(GpuSurface* const* cell) { g_FbxExpRender.depthCell = cell; }
void FbxExp_SetCullMode(uint32_t cullMode) { g_FbxExpRender.cullMode = cullMode; }
void FbxExp_SetFog(const FbxExpFog& fog) { g_FbxExpRender.fog = fog; }
void FbxExp_SetLight(const FbxExpLight& light) { g_FbxExpRender.light = light; }
void FbxExp_ClearPostScene() { g_FbxExpRender.postScene = nullptr; }
CDxCamera& FbxExp_GetCamera() { return g_FbxExpRender.camera; }

void FbxExp_ResetCamera(float fieldOfView) {
    FbxExpRenderSettings& s = g_FbxExpRender;
    s.viewportWidth = s.targetWidth;
    s.viewportHeight = s.targetHeight;
    const DxVec3 eye{0.0f, 0.0f, 10.0f}, at{0.0f, 0.0f, 0.0f};
    s.camera.SetView(&eye, &at);
    s.camera.SetProjection(fieldOfView, s.viewportWidth / s.viewportHeight, 0.1f, 10000.0f);
}

void FbxExp_DrawDebugGrid(uint32_t flags) {
    DxDevice_SetTransform(kDxTsWorld, DxMatrix_Identity());
    auto line = [](float x0, float y0, float z0, float x1, float y1, float z1, uint32_t colour) {
        DxDrawCommand command;
        DrawCmd_InitWorldLine(&command);
        command.worldLine.v[0] = {x0, y0, z0, colour, 0, 0.0f, 0.0f};
        command.worldLine.v[1] = {x1, y1, z1, colour, 0, 0.0f, 0.0f};
        DrawCmd_DrawWorldLineNow(&command);
    };
    if (flags & 1) {
        for (int i = -10; i <= 10; ++i) line(float(i), 0.0f, 10.0f, float(i), 0.0f, -10.0f, 0x40FFFFFFu);
        for (int i = -10; i <= 10; ++i) line(-10.0f, 0.0f, float(i), 10.0f, 0.0f, float(i), 0x40FFFFFFu);
        line(-10.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0xFF00FFFFu);
    }
    if (flags & 2) {
        line(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0xFFFF0000u);
        line(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0xFF00FF00u);
        line(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0xFF0000FFu);
    }
}
