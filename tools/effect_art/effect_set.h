// The common effect data set: every common effect motion painted into
// pictures, packed into a cut set, with its patterns and the ramp palette,
// ready to be written as the project the battle loads ("./data/effect.txt"
// with "effect.dat", "effect.bmc" and "effect.pal" beside it).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "chara_files.h"

inline constexpr const char* kEffectSetName = "effect";
inline constexpr const char* kEffectProjectFile = "effect.txt";

struct EffectSet {
    std::unique_ptr<Kdx6PatternList> patterns;
    BmpCutImageSet cuts;
    PaletteFile palettes;
};

// Paints and packs the set; false with the reason when the pictures cannot
// be packed.
bool EffectSet_Build(EffectSet* out, std::string* error);
// The set's files, the project first.
std::vector<CharaFile> EffectSet_Encode(const EffectSet& set);
