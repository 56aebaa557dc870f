/*
 * Turns a fighter's loaded palettes into small sets of sample colours, so that drawing code need
 * not go back to the palette data. ColorSwatch_PartEntries gathers the palette entries each part
 * covers, ColorSwatch_Build samples those entries for each palette number into a caller's table,
 * and ColorSwatch_Count tells a drawer how many boxes to share its width between.
 */
#include "playercard/customize/colour_swatches.h"

#include <algorithm>

SwatchPartEntries ColorSwatch_PartEntries(int32_t chara) {
    ColorRecord record;
    ColorRecord_Init(&record);
    ColorRecord_FillPartLists(chara, 0, &record);
    SwatchPartEntries parts;
    for (int32_t part = 1; part < kColourParts; ++part) parts[size_t(part)] = record.partEntries[size_t(part)][0];
    return parts;
}

void ColorSwatch_Build(const CCharaPalette& palette, const SwatchPartEntries& parts, int32_t chara,
                       ColourBarLookup bar, ColorSwatchTable& out) {
    for (int32_t number = 0; number < kSwatchPalettes; ++number) {
        auto& row = out.argb[size_t(number)];
        // The row is cleared before the buffer check, so a palette number without a buffer does
        // not keep the samples of the fighter built before.
        for (auto& samples : row) samples.fill(kSwatchNone);
        const CharaPaletteBuffer* buffer = number < kCharaColours ? palette.Buffer(number) : nullptr;
        if (!buffer) continue;
        const BmpCutPalette& colours = (*buffer)[0];
        const ColourBarColours representative = bar ? bar(chara, number) : ColourBarColours{-1, -1, -1};
        for (int32_t part = 0; part < kColourParts; ++part) {
            auto& samples = row[size_t(part)];
            const std::vector<uint8_t>& entries = parts[size_t(part)];
            if (part == 0 || entries.empty()) {
                for (size_t i = 0; i < representative.size(); ++i)
                    if (representative[i] >= 0) samples[i] = 0xFF000000u | uint32_t(representative[i]);
                continue;
            }
            const size_t count = std::min<size_t>(entries.size(), kSwatchSamples);
            for (size_t i = 0; i < count; ++i) {
                // Integer steps spread the picks from the first entry on: 12 entries for 5 samples
                // give places 0, 2, 4, 7 and 9. An entry takes four bytes, of which the first
                // three become red, green and blue.
                const size_t entry = entries[i * entries.size() / count] * 4u;
                samples[i] = 0xFF000000u | uint32_t(colours[entry]) << 16 | uint32_t(colours[entry + 1]) << 8 |
                             uint32_t(colours[entry + 2]);
            }
        }
    }
}

int32_t ColorSwatch_Count(const ColorSwatchTable& table, int32_t palette, int32_t part) {
    if (palette < 0 || palette >= kSwatchPalettes || part < 0 || part >= kColourParts) return 1;
    const auto& samples = table.argb[size_t(palette)][size_t(part)];
    const int32_t set = int32_t(std::count_if(samples.begin(), samples.end(), [](uint32_t c) { return c != kSwatchNone; }));
    return std::max(1, set);
}
