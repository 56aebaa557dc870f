#include "stage/fbx_shader_record.h"

#include "files/file_text.h"

FbxShaderRecord g_FbxShader;

void DxLostResEle_CFbxExpShaderEffect::OnLost() {
    if (DxShaderEffect* effect = Effect()) effect->OnLostDevice();
}

void DxLostResEle_CFbxExpShaderEffect::OnRestore() {
    if (DxShaderEffect* effect = Effect()) effect->OnResetDevice();
}

int32_t FbxShader_Setup() {
    FbxShader_Release();
    FileText text;
    if (text.Load(kFbxShaderFile)) g_FbxShader.effect = DxShaderEffect::Create(text.Data(), text.Size());
    DxLostRes_Register(DxLostRes_GetRegistry(), DxLostResEle_CFbxExpShaderEffect(&g_FbxShader.effect));
    g_FbxShader.loaded = g_FbxShader.effect ? 1 : 0;
    return g_FbxShader.loaded;
}

void FbxShader_Release() {
    DxLostRes_Unregister(DxLostRes_GetRegistry(), DxLostResEle_CFbxExpShaderEffect(&g_FbxShader.effect));
    if (g_FbxShader.effect) g_FbxShader.effect->Release();
    g_FbxShader = FbxShaderRecord{};
}
