// Shader effect files under "Shader/": our own text format holding GLSL code
// grouped into techniques and passes.
//
//   // comment lines (and blank lines) may stand before the first section
//   [shared]              code put in front of every stage (uniforms)
//   [vertex Name]         a vertex stage: GLSL after the vertex prelude
//   [fragment Name]       a fragment stage: GLSL after the fragment prelude
//   [technique Name]      then one line per pass, in drawing order:
//   pass VertexName FragmentName
//
// A section runs to the next line that starts with '['. Lines end with LF or
// CR LF. Stages use the prelude's inputs (dxPosition, dxDiffuse, dxSpecular,
// dxTexCoord), place vertices with Dx_ScreenToClip or Dx_ClipToGL and write
// their colour with Dx_Output; the prelude's sampler dxTexture0 is the
// batch's texture.
// Every other uniform is an effect parameter, set by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct EffectPassSource {
    std::string vertex;    // stage names
    std::string fragment;
};

struct EffectTechniqueSource {
    std::string name;
    std::vector<EffectPassSource> passes;
};

struct EffectStageSource {
    std::string name;
    std::string code;
};

struct EffectFileSource {
    std::string shared;
    std::vector<EffectStageSource> vertexStages;
    std::vector<EffectStageSource> fragmentStages;
    std::vector<EffectTechniqueSource> techniques;
};

// Parses a whole file; false with a message naming the line when the text
// breaks the format (unknown section, pass naming a missing stage, a
// technique without passes, a name given twice).
bool EffectFile_Parse(const char* text, uint32_t size, EffectFileSource* out, std::string* error);
// The code of a stage by name, or null.
const EffectStageSource* EffectFile_FindStage(const std::vector<EffectStageSource>& stages, const std::string& name);
