// The custom colour editor's swatches: for each palette number 0-64 and
// each of a fighter's eight colour parts, five sample colours (opaque ARGB, 0 for
// none) that stand for what the part looks like in that palette. Built once
// per chosen fighter and read by every part and palette row after that.
//
// A part's samples are up to five of the palette entries the part covers
// (ColorRecord part tables), spread evenly over them. Part 0, the base
// colour, and a part the fighter registers no entries for take the
// palette's three representative colours from the fighter's colour bar
// instead. A palette number the fighter has no palette for has no samples.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "sprite/chara_palette.h"
#include "sprite/color_record.h"

constexpr int32_t kSwatchPalettes = 65;
constexpr int32_t kSwatchSamples = 5;
constexpr uint32_t kSwatchNone = 0;  // no alpha: a sample is always opaque

struct ColorSwatchTable {
    std::array<std::array<std::array<uint32_t, kSwatchSamples>, kColourParts>, kSwatchPalettes> argb{};
};

// The three representative colours of a palette (0xRRGGBB each, -1 none).
using ColourBarColours = std::array<int32_t, 3>;
using ColourBarLookup = ColourBarColours (*)(int32_t chara, int32_t palette);

// The palette entries each part covers (parts 0-7; part 0 is not read).
using SwatchPartEntries = std::array<std::vector<uint8_t>, kColourParts>;
SwatchPartEntries ColorSwatch_PartEntries(int32_t chara);

void ColorSwatch_Build(const CCharaPalette& palette, const SwatchPartEntries& parts, int32_t chara,
                       ColourBarLookup bar, ColorSwatchTable& out);
// How many of the part's samples are drawn: those that are set, at least one.
int32_t ColorSwatch_Count(const ColorSwatchTable& table, int32_t palette, int32_t part);
