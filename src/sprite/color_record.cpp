/*
 * Builds a character's 16 palettes from a base colour with other colours laid over the entries
 * each part covers. Part tables are registered first, ColorRecord_FillPartLists copies one
 * variant's lists into the record, and ColorRecord_BuildPalettes applies them to buffers that
 * CCharaPalette has already loaded.
 */
#include "sprite/color_record.h"

#include <map>
#include <tuple>

namespace {

constexpr int kDefaultTable = -1;

using PartKey = std::tuple<int, int, int>;  // character, variant, part

std::map<PartKey, std::vector<uint8_t>>& PartTables() {
    static std::map<PartKey, std::vector<uint8_t>> tables;
    return tables;
}

const std::vector<uint8_t>* FindPart(int character, int variant, int part) {
    const auto found = PartTables().find({character, variant, part});
    return found == PartTables().end() ? nullptr : &found->second;
}

bool HasTable(int character) {
    for (const auto& [key, entries] : PartTables())
        if (std::get<0>(key) == character) return true;
    return false;
}

}  // namespace

void ColorRecord_Init(ColorRecord* record) {
    *record = ColorRecord{};
    // The list points into the record itself, so a copied record's list still refers to the
    // source's palettes.
    for (size_t i = 0; i < record->palettes.size(); ++i) record->paletteList[i] = &record->palettes[i];
}

void ColorRecord_SetPartTable(int character, int variant, int part, std::vector<uint8_t> entries) {
    PartTables()[{character, variant, part}] = std::move(entries);
}

void ColorRecord_ClearPartTables() { PartTables().clear(); }

int ColorRecord_FillPartLists(int character, int variant, ColorRecord* record) {
    if (!record || variant < 0 || variant >= kColourVariants) return 0;
    // One registered part is enough to select the character's own table; its missing parts then
    // get empty lists, not the default ones.
    const int table = character >= 0 && character < kCustomCharacters && HasTable(character) ? character : kDefaultTable;
    // Part 0 is the base colour and covers whole palettes, so it needs no list.
    for (int part = 1; part < kColourParts; ++part) {
        const std::vector<uint8_t>* entries = FindPart(table, variant, part);
        record->partEntries[size_t(part)][size_t(variant)] = entries ? *entries : std::vector<uint8_t>{};
    }
    record->variant = variant;
    return 1;
}

int ColorRecord_BuildPalettes(ColorRecord* record) {
    CCharaPalette* palette = record ? record->palette : nullptr;
    if (!palette || palette->colourCount == 0) return 0;
    const int base = record->partColours[0];
    palette->Select(base, palette->slot);
    auto copy = [&](int colour, const std::vector<uint8_t>* entries) {
        const CharaPaletteBuffer* buffer = palette->Buffer(colour);
        // A colour without a buffer leaves the palettes as they are, and the build still answers
        // 1.
        if (!buffer) return;
        for (size_t s = 0; s < record->palettes.size(); ++s) {
            if (!entries) {
                record->palettes[s] = (*buffer)[s];
                continue;
            }
            // Entry 10 copies bytes 40 to 43, alpha included.
            for (uint8_t e : *entries)
                for (int c = 0; c < 4; ++c) record->palettes[s][size_t(e * 4 + c)] = (*buffer)[s][size_t(e * 4 + c)];
        }
    };
    // The base must go first because it overwrites everything; where part lists overlap, the
    // higher part wins.
    copy(base, nullptr);
    for (int part = 1; part < kColourParts; ++part)
        if (record->partColours[size_t(part)] != base)
            copy(record->partColours[size_t(part)], &record->partEntries[size_t(part)][size_t(record->variant)]);
    return 1;
}

int ColorEdit_GetCustomColor(const CustomColourTable* table, int character, int custom, int32_t out[kColourParts]) {
    for (int p = 0; p < kColourParts; ++p) out[p] = 0;
    if (!table || character < 0 || character >= kCustomCharacters || custom < 0 || custom >= kCustomColours) return 0;
    // Character 2, custom colour 1, part 3 reads byte (2 * 8 + 1) * 8 + 3 = 139.
    for (int p = 0; p < kColourParts; ++p) out[p] = (*table)[size_t((character * kCustomColours + custom) * kColourParts + p)];
    return 1;
}
