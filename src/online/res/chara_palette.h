// The palettes of a character picture in the colours its player chose.
//
// NetCharaPalette builds a picture's sixteen 256-colour palettes from the
// character's palette set: every palette from one base colour, then, for up
// to seven parts, the palette entries of that part taken from the part's own
// colour (only palettes 0 and 8, the pair the picture draws with, take the
// part colours). A colour the set holds no palettes for reads as the grey
// ramp.
//
// CharaPaletteSelection gathers the sixteen palettes of one colour of a
// loaded character data set and hands the first pair to the set's cut
// bitmap, with the palette rows the palette shader reads (the bitmap's band
// of the palette atlas, rewritten in place: no texture is made per call).
//
// NetCharaPalette reads the palette set without changing it: it starts from
// the set's current colour and keeps the colour it moves to as its own.
// CharaPaletteSelection chooses the set's current colour, as the character's
// other users do, and leaves the set on it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "sprite/bmp_cut_file.h"

class CCharaPalette;
class CCharaDataSet;

constexpr int32_t kNetPaletteColours = 8;
constexpr int32_t kNetPaletteParts = 7;
constexpr int32_t kNetPicturePalettes = 16;

struct NetCharaPalette {
    // Entry 0 the base colour, entries 1-7 the colours of parts 0-6.
    std::array<int32_t, kNetPaletteColours> colours{};
    const CCharaPalette* source = nullptr;
    // The colour the build reads from (the source's current one at its start).
    int32_t current = 0;
    // List n + 1 holds the palette entries of part n (list 0 is not used).
    std::array<std::vector<int32_t>, kNetPaletteColours> partIndices;
    std::array<BmpCutPalette, kNetPicturePalettes> palettes{};
    // Entry i points at palette i.
    std::array<const BmpCutPalette*, kNetPicturePalettes> paletteRefs{};

    NetCharaPalette() { ResetPalettes(); }

    // Colours zeroed and the part lists emptied.
    void Clear();
    // Colours and source zeroed, the palettes zeroed, the pointers renewed.
    void ResetPalettes();
    // A set that is not null becomes the source (true); else the old one stays.
    bool SetSource(const CCharaPalette* set);
    // Part 0-6's list replaced by the indices.
    void SetPartIndices(int32_t part, const int32_t* indices, int32_t count);
    void ClearPartIndices(int32_t list);
    // The sixteen palettes from the source; with resetToBase the base colour
    // (when the set has it) is read first, else the set's current colour. False without a source or without colours.
    bool Build(bool resetToBase);
};

class CharaPaletteSelection {
public:
    void Clear() { *this = CharaPaletteSelection{}; }
    // The data set, its cut bitmap and its palette set; nothing without one.
    void Bind(CCharaDataSet* set);
    // The colour made current when the set has it (else the current colour
    // stays) and its sixteen palettes gathered; false when nothing is bound.
    bool SelectColour(int32_t colour);
    // The first pair of palettes into the cut bitmap's two palette slots and
    // the sixteen into its palette rows; false when nothing is bound.
    bool ApplyFirst();

    CCharaDataSet* dataSet = nullptr;
    BmpCutImageSet* cuts = nullptr;
    CCharaPalette* paletteSet = nullptr;
    std::array<const BmpCutPalette*, kNetPicturePalettes / 2> mainPalettes{};
    std::array<const BmpCutPalette*, kNetPicturePalettes / 2> secondPalettes{};
};

// The shared block a colour without palettes of its own reads: sixteen grey
// ramps (entry i is red, green and blue i, opaque).
const std::array<BmpCutPalette, kNetPicturePalettes>& NetCharaPalette_GreyBlock();
