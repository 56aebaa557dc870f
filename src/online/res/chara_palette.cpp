/*
 * Assembles sixteen palettes for a character picture from a palette set, in two independent ways.
 * NetCharaPalette copies them into its own storage, so it can mix part colours into them: colours,
 * source and part lists are set first, then Build is run. CharaPaletteSelection keeps pointers
 * instead and follows the order Bind, SelectColour, ApplyFirst. Both fall back on one shared grey
 * block for a colour without a buffer.
 */
#include "online/res/chara_palette.h"

#include "sprite/bmp_cut_pages.h"
#include "sprite/chara_data_set.h"
#include "sprite/chara_palette.h"

namespace {

// Palettes i and i + 8 form a pair, so the two halves are filled side by side.
constexpr int32_t kPaletteHalf = kNetPicturePalettes / 2;

// Palette `index` (0-15) of a colour, or of the grey block when the set has
// no palettes for it.
const BmpCutPalette& PaletteOfColour(const CCharaPalette& set, int32_t colour, int32_t index) {
    const CharaPaletteBuffer* buffer = set.Buffer(colour);
    return buffer ? (*buffer)[size_t(index)] : NetCharaPalette_GreyBlock()[size_t(index)];
}

}  // namespace

// Built once, on the first call, and alive until the program ends, so pointers to its palettes may
// be kept.
const std::array<BmpCutPalette, kNetPicturePalettes>& NetCharaPalette_GreyBlock() {
    static const std::array<BmpCutPalette, kNetPicturePalettes> block = [] {
        std::array<BmpCutPalette, kNetPicturePalettes> grey{};
        BmpCutPalette ramp = BmpCut_GreyRamp();
        // Byte 3 is the fourth byte of entry 0, its alpha, so entry 0 is opaque too.
        ramp[3] = 255;
        grey.fill(ramp);
        return grey;
    }();
    return block;
}

void NetCharaPalette::Clear() {
    colours.fill(0);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    for (std::vector<int32_t>& list : partIndices) std::vector<int32_t>().swap(list);
}

void NetCharaPalette::ResetPalettes() {
    colours.fill(0);
    source = nullptr;
    current = 0;
    for (BmpCutPalette& palette : palettes) palette.fill(0);
    // The pointers lead into this object's own array, so a plain copy of the object would still
    // point at the palettes of the first one.
    for (int32_t i = 0; i < kNetPicturePalettes; ++i) paletteRefs[size_t(i)] = &palettes[size_t(i)];
}

bool NetCharaPalette::SetSource(const CCharaPalette* set) {
    if (!set) return false;
    source = set;
    return true;
}

void NetCharaPalette::SetPartIndices(int32_t part, const int32_t* indices, int32_t count) {
    if (part < 0 || part >= kNetPaletteParts) return;
    std::vector<int32_t>& list = partIndices[size_t(part + 1)];
    // Null indices or a count of zero or less leave the part with an empty list, which Build
    // skips.
    list.assign(indices, indices + (indices && count > 0 ? count : 0));
}

// Takes the list number, not the part number: the list of part 2 is list 3.
void NetCharaPalette::ClearPartIndices(int32_t list) {
    if (list >= 0 && list < kNetPaletteColours) std::vector<int32_t>().swap(partIndices[size_t(list)]);
}

bool NetCharaPalette::Build(bool resetToBase) {
    if (!source || source->colourCount <= 0) return false;
    const CCharaPalette& set = *source;
    const auto inRange = [&](int32_t colour) { return colour >= 0 && colour < set.colourCount; };
    current = set.colour;
    if (resetToBase && inRange(colours[0])) current = colours[0];
    for (int32_t s = 0; s < kPaletteHalf; ++s) {
        palettes[size_t(s)] = PaletteOfColour(set, current, s);
        palettes[size_t(s + kPaletteHalf)] = PaletteOfColour(set, current, s + kPaletteHalf);
    }
    // Only the drawn pair takes the part colours; a colour the set does not
    // have leaves the one chosen before it.
    for (int32_t part = 0; part < kNetPaletteParts; ++part) {
        const int32_t colour = colours[size_t(part + 1)];
        const std::vector<int32_t>& list = partIndices[size_t(part + 1)];
        if (colour == colours[0] || list.empty()) continue;
        // `current` carries over from part to part: with 6 colours, if part 0 asks for colour 4
        // and part 1 for colour 9, part 1 also reads colour 4.
        if (inRange(colour)) current = colour;
        const BmpCutPalette& first = PaletteOfColour(set, current, 0);
        const BmpCutPalette& second = PaletteOfColour(set, current, kPaletteHalf);
        for (const int32_t x : list) {
            // An entry is four bytes, so index 10 covers bytes 40 to 43. Indices outside 0-255
            // would run past the palette.
            if (x < 0 || x > 255) continue;
            for (int32_t c = 0; c < 4; ++c) {
                palettes[0][size_t(x * 4 + c)] = first[size_t(x * 4 + c)];
                palettes[size_t(kPaletteHalf)][size_t(x * 4 + c)] = second[size_t(x * 4 + c)];
            }
        }
    }
    return true;
}

void CharaPaletteSelection::Bind(CCharaDataSet* set) {
    // A null set keeps the earlier binding. The gathered palette pointers are not renewed here, so
    // SelectColour has to follow.
    if (!set) return;
    dataSet = set;
    cuts = set->data.cuts;
    paletteSet = &set->palette;
}

bool CharaPaletteSelection::SelectColour(int32_t colour) {
    if (!paletteSet) return false;
    CCharaPalette& set = *paletteSet;
    set.Select(colour, set.slot);
    for (int32_t i = 0; i < kPaletteHalf; ++i) {
        // Walks the set's slot through 0-7 with no new colour, which leaves the set on slot 7.
        set.Select(-1, i);
        const bool any = set.colourCount > 0;
        // These point into the set's own buffers or the grey block, so the set must stay loaded
        // while they are used.
        mainPalettes[size_t(i)] = any ? &PaletteOfColour(set, set.colour, i) : nullptr;
        secondPalettes[size_t(i)] = any ? &PaletteOfColour(set, set.colour, i + kPaletteHalf) : nullptr;
    }
    return true;
}

bool CharaPaletteSelection::ApplyFirst() {
    if (!dataSet) return false;
    // A set without a cut bitmap counts as success, with nothing to write.
    if (!cuts) return true;
    if (mainPalettes[0]) {
        cuts->firstPalette = *mainPalettes[0];
        // Without a second palette the first one fills both slots.
        cuts->secondPalette = secondPalettes[0] ? *secondPalettes[0] : *mainPalettes[0];
    }
    // The bitmap's palette rows keep their band of the atlas: the rows are
    // rewritten, not remade.
    const BmpCutPalette* rows[kNetPicturePalettes];
    for (int32_t i = 0; i < kPaletteHalf; ++i) {
        rows[i] = mainPalettes[size_t(i)];
        rows[i + kPaletteHalf] = secondPalettes[size_t(i)];
    }
    PAni_MakePaletteTexturePixels(rows, kNetPicturePalettes, &cuts->paletteTexture);
    return true;
}
