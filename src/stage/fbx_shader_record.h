// The effect that draws converted 3D scenes (stages, endings, win demos and
// menus): "./shader/fbxshader.txt", compiled once by the global resources
// and registered with the lost-resource registry, so a device reset loses
// and restores it with the other device objects.
#pragma once
#include <cstdint>

#include "gfx/dx_effect.h"
#include "gfx/dx_texture.h"

constexpr const char* kFbxShaderFile = "./shader/fbxshader.txt";

struct FbxShaderRecord {
    DxShaderEffect* effect = nullptr;  // null when the file is missing or broken
    int32_t loaded = 0;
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

// Releases the previous effect, reads the file whole and compiles it, and
// registers the record; 1 when the effect was made, 0 (effect null, loaded
// 0) otherwise.
int32_t FbxShader_Setup();
// Unregisters and releases the effect; harmless when there is none.
void FbxShader_Release();
