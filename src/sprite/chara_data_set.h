// A character slot's data set: its kdx6 patterns, cut-bitmap set and pattern
// record (shared through a process-wide cache, so two slots showing the same
// character hold one copy), its palettes, and the page and palette pixels
// built from the colour the player chose.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "sprite/bmp_cut_file.h"
#include "sprite/chara_palette.h"
#include "sprite/color_record.h"
#include "sprite/kdx6_pattern.h"

struct PAniDataRecord;

struct CharaDataBlock {
    Kdx6PatternList* patterns = nullptr;
    BmpCutImageSet* cuts = nullptr;
    PAniDataRecord* pani = nullptr;
};

// Colour numbers from this one on are custom colours (or random part colours
// when the character has no custom table).
inline constexpr int kFirstCustomColour = 42;

class CCharaDataSet {
public:
    virtual ~CCharaDataSet();

    int Load(const char* projectPath, bool kdx6Only);
    int LoadPalettes(const char* basePath);
    int CreateTextures(bool palettesOnly);
    int Rebuild() { return CreateTextures(false); }
    void ReleaseTextures();
    void Release();

    CCharaPalette palette;
    CharaDataBlock data;
    bool customColoursOn = false;
    std::array<int32_t, kColourParts> partColours{};
    int32_t character = -1;
    int32_t customCharacter = -1;
    const CustomColourTable* customTable = nullptr;
    int32_t cacheStamp = -1;
    // The set's own palette rows, built from the colour it chose.
    PaletteTexture paletteTexture;
};

// Random part colours 0..9 for colour numbers past the custom ones; the battle
// installs its seeded generator.
void CharaDataSet_SetRandom(int (*next)(int range));

// The process-wide data sets: one per player slot of the battle (0-11) and the
// common effect data set. They live as long as the process; the cache keeps
// their data until the last set using it lets go.
inline constexpr int kCharaDataSetTableSize = 13;
inline constexpr int kCommonEffectDataSet = 12;
// Set n of the table; null outside 0-12.
CCharaDataSet* CharaDataSetTable_Get(int n);
// The table index of a set, or -1 for a set outside the table.
int CharaDataSetTable_IndexOf(const CCharaDataSet* set);

// A load request of the character loaders: its 48 bytes cleared and the
// target word after them -1 (none).
inline constexpr int kCharaSetRequestBytes = 48;
struct CharaSetRequest {
    std::array<uint8_t, kCharaSetRequestBytes> record{};
    int32_t target = -1;
};
void CharaSetRequest_Init(CharaSetRequest* request);

// Cache maintenance: the number of cached characters, and releasing a user
// stamp (the last user frees the data; a stamp of 0 or less frees every
// entry's data and keeps the users).
int CharaDataCache_Count();
void CharaDataCache_ReleaseUser(int32_t stamp);
void CharaDataCache_ReleaseAll();
// The stamp that follows a counter value: 1 after the largest int32.
int32_t CharaDataCache_NextStamp(int32_t counter);
