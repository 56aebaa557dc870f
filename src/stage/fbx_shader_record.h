// The effect that draws converted 3D scenes (stages, endings, win demos and
// menus): "./shader/fbxshader.txt", compiled once by the global resources
// and registered with the lost-resource registry, so a device reset loses
// and restores it with the other device objects.
//
// Three states matter to the scene draw (fbx_scene_render.h): before Setup
// and after Release there is no effect holder and meshes draw once each with
// the device's built-in program; after a Setup whose file is missing or does
// not compile the holder has no effect and meshes are not drawn; otherwise
// the effect draws them.
#pragma once
#include <cstdint>

#include "gfx/dx_effect.h"
#include "gfx/dx_texture.h"

constexpr const char* kFbxShaderFile = "./shader/fbxshader.txt";

// The techniques the scene draw selects. A lit material with a normal map
// has no technique of its own and is drawn with Light.
enum FbxShaderTechnique : int32_t { kFbxTechEasy, kFbxTechNoTexture, kFbxTechLight, kFbxTechCount };

// The parameters, in the order their handles are kept.
enum FbxShaderParameter : int32_t {
    kFbxParWorld,
    kFbxParView,
    kFbxParProj,
    kFbxParCameraPos,
    kFbxParLightPosition,
    kFbxParLightVector,
    kFbxParLightDiffuse,
    kFbxParLightAmbient,
    kFbxParLightSpecular,
    kFbxParFogCoord,
    kFbxParFogColour,
    kFbxParDiffuseMap,
    kFbxParNormalMap,
    kFbxParMateDiffuse,
    kFbxParMateSpecular,
    kFbxParMatePower,
    kFbxParMateIntensity,
    kFbxParCount,
};
// The names the effect file gives them.
extern const char* const kFbxShaderTechniqueNames[kFbxTechCount];
extern const char* const kFbxShaderParameterNames[kFbxParCount];

struct FbxShaderRecord {
    // Set from Setup to Release: the holder exists, with or without an effect.
    bool created = false;
    DxShaderEffect* effect = nullptr;  // null when the file is missing or broken
    int32_t loaded = 0;
    int32_t techniques[kFbxTechCount] = {};
    int32_t parameters[kFbxParCount] = {};
    // 1 while the light of the current stage draw is on.
    int32_t lightOn = 0;
};
extern FbxShaderRecord g_FbxShader;

// Watches the cell that holds the 3D-scene effect (null allowed): a device
// loss and reset reach the effect when the cell holds one.
class DxLostResEle_CFbxExpShaderEffect final : public DxLostRes_Element {
public:
    explicit DxLostResEle_CFbxExpShaderEffect(DxShaderEffect** cell) : DxLostRes_Element(cell) {}
    int NeedsRestore() const override { return 1; }
    int TypeId() const override { return 3; }
    DxLostRes_Element* Clone() const override { return new DxLostResEle_CFbxExpShaderEffect(*this); }
    void OnLost() override;
    void OnRestore() override;
    int Matches(const DxLostRes_Element& other) const override { return MatchesSameKind(other); }

private:
    DxShaderEffect* Effect() const { return *static_cast<DxShaderEffect**>(GetTarget()); }
};

// Releases the previous effect, reads the file whole and compiles it,
// registers the record and looks the techniques and parameters up; 1 when
// the effect was made, 0 (effect null, loaded 0) otherwise.
int32_t FbxShader_Setup();
// Unregisters and releases the effect, and drops the holder; harmless when
// there is none.
void FbxShader_Release();
// Looks the handles up again (nothing without an effect).
void FbxShader_FetchHandles();

// Each does nothing without an effect.
void FbxShader_SelectTechnique(FbxShaderTechnique technique);
void FbxShader_SetMatrix(FbxShaderParameter parameter, const DxMatrix& matrix);
void FbxShader_SetFloats(FbxShaderParameter parameter, const float* values, int32_t count);
void FbxShader_SetTexture(FbxShaderParameter parameter, GpuTexture* texture);
