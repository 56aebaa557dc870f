/*
 * Keeps the effect that draws the converted 3D scenes in one global record, together with the
 * technique and parameter handles looked up from it by name. Setup empties the record and fills it
 * again; the select and set functions turn an enum value into the stored handle and pass it to the
 * effect. The lost-resource element works on the address of the record's effect pointer, so a
 * device loss or reset acts on whatever effect the record holds at that moment.
 */
#include "stage/fbx_shader_record.h"

#include "files/file_text.h"

FbxShaderRecord g_FbxShader;

// Indexed by FbxShaderTechnique, so a new name must take the same place as its enumerator.
const char* const kFbxShaderTechniqueNames[kFbxTechCount] = {"DefaultShader_Easy", "DefaultShader_NT",
                                                             "DefaultShader_Light"};
const char* const kFbxShaderParameterNames[kFbxParCount] = {
    "g_mWorld",       "g_mView",         "g_mProj",        "g_cameraPos",     "g_lightPosition", "g_lightVector",
    "g_lightDeffuse", "g_lightAmbient",  "g_lightSpecular", "g_FogCoord",     "g_FogColor",      "g_diffuseMap",
    "g_normalMap",    "g_mateDeffuse",   "g_mateSpecular",  "g_matePower",    "g_mateIntensity",
};

void DxLostResEle_CFbxExpShaderEffect::OnLost() {
    if (DxShaderEffect* effect = Effect()) effect->OnLostDevice();
}

void DxLostResEle_CFbxExpShaderEffect::OnRestore() {
    if (DxShaderEffect* effect = Effect()) effect->OnResetDevice();
}

int32_t FbxShader_Setup() {
    // Starting from a release keeps a repeated Setup from leaking the earlier effect or leaving
    // its registration behind.
    FbxShader_Release();
    g_FbxShader.created = true;
    FileText text;
    if (text.Load(kFbxShaderFile)) g_FbxShader.effect = DxShaderEffect::Create(text.Data(), text.Size());
    g_FbxShader.loaded = g_FbxShader.effect ? 1 : 0;
    DxLostRes_Register(DxLostRes_GetRegistry(), DxLostResEle_CFbxExpShaderEffect(&g_FbxShader.effect));
    FbxShader_FetchHandles();
    return g_FbxShader.loaded;
}

void FbxShader_Release() {
    // The temporary element names the same cell as the one registered in Setup; the cell is
    // withdrawn before its effect is released.
    DxLostRes_Unregister(DxLostRes_GetRegistry(), DxLostResEle_CFbxExpShaderEffect(&g_FbxShader.effect));
    if (g_FbxShader.effect) g_FbxShader.effect->Release();
    g_FbxShader = FbxShaderRecord{};
}

void FbxShader_FetchHandles() {
    DxShaderEffect* effect = g_FbxShader.effect;
    if (!effect) return;
    for (int32_t i = 0; i < kFbxTechCount; ++i)
        g_FbxShader.techniques[i] = effect->GetTechniqueByName(kFbxShaderTechniqueNames[i]);
    for (int32_t i = 0; i < kFbxParCount; ++i)
        g_FbxShader.parameters[i] = effect->GetParameterByName(kFbxShaderParameterNames[i]);
}

void FbxShader_SelectTechnique(FbxShaderTechnique technique) {
    if (g_FbxShader.effect) g_FbxShader.effect->SetTechnique(g_FbxShader.techniques[technique]);
}

void FbxShader_SetMatrix(FbxShaderParameter parameter, const DxMatrix& matrix) {
    if (g_FbxShader.effect) g_FbxShader.effect->SetMatrix(g_FbxShader.parameters[parameter], matrix);
}

void FbxShader_SetFloats(FbxShaderParameter parameter, const float* values, int32_t count) {
    // SetValue takes a size in bytes, so 3 floats give 12. The count test keeps a negative count
    // from turning into a huge unsigned size.
    if (g_FbxShader.effect && count > 0)
        g_FbxShader.effect->SetValue(g_FbxShader.parameters[parameter], values, uint32_t(count) * 4);
}

void FbxShader_SetTexture(FbxShaderParameter parameter, GpuTexture* texture) {
    if (g_FbxShader.effect) g_FbxShader.effect->SetTexture(g_FbxShader.parameters[parameter], texture);
}
