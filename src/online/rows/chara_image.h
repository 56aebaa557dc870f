// A character's picture in the colours its player chose, as the online
// boards and lists show it: the character's dot face of the online
// resources (an index picture per side), drawn as one quad through the
// palette shader with a palette made for the player's colour setting.
//
// A colour setting below 42 is one of the character's preset colours; 42
// and above is a custom colour, whose six words name the colour each part
// of the character borrows (the main colour, then parts 1 to 5). Which
// palette entries make up a part comes from the colour-edit info
// (chara/colours/color_edit_info.h). The palette is composed by the online
// resources' palette composer, handed in through NetCharaImage_SetComposer;
// without one a preset colour uses its palettes as they are and a custom
// colour has no palette (the picture is not drawn).
//
// Loading again with the same character and an equal colour setting does
// nothing, so a board can ask for its pictures every frame. Game thread
// only (the palette texture is made on first draw).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/dx_texture.h"
#include "net/net_profile.h"
#include "sprite/bmp_cut_file.h"
#include "sprite/palette_texture.h"

class CCharaPalette;
class DxDrawList;

constexpr int32_t kNetColourParts = 7;
constexpr int32_t kNetPaletteBanks = 16;

// What the composer works on: the character's palettes, the colour every
// part takes and the palette entries of each part; it writes the 16 banks.
struct NetPaletteComposer {
    const CCharaPalette* source = nullptr;
    int32_t mainColour = 0;
    std::array<int32_t, kNetColourParts> partColour{};
    std::array<std::vector<int32_t>, kNetColourParts> parts;
    std::array<BmpCutPalette, kNetPaletteBanks> banks{};

    void Clear() { *this = NetPaletteComposer(); }
};
// Fills the banks from the source's main colour and, with custom set, each
// part whose colour differs from the main one from that part's colour;
// false when the source lacks the colours asked for.
using NetPaletteComposeFn = bool (*)(NetPaletteComposer& composer, bool custom);
void NetCharaImage_SetComposer(NetPaletteComposeFn compose);

// The character's picture in the online resources: its size, the index
// picture of each side (kind 0 and kind 1) and its palettes.
struct NetCharaEntry {
    int32_t width = 0, height = 0;
    std::array<DxTexHandle, 2> picture{};
    const CCharaPalette* palettes = nullptr;
};
// The loaded dot face of the id, or null.
const NetCharaEntry* NetCharaImage_FindEntry(int32_t chara);

// Fills the composer's part lists for the character from the colour-edit
// info; a part without entries gets an empty list.
void NetCharaImage_FillParts(int32_t chara, NetPaletteComposer& composer);

// Sets the composer up for the character and colour setting (its part
// lists, the main and part colours) over the palettes, composes and writes
// the 16 banks into the texture's pixels; false, the texture left alone,
// when no palette could be made.
bool NetCharaPalette_Compose(int32_t chara, const CCharaPalette* palettes, const NetMemberSlotParam& setting,
                             NetPaletteComposer& composer, PaletteTexture& texture);

class NetCharaImage {
public:
    NetCharaImage() = default;
    ~NetCharaImage() { Release(); }
    NetCharaImage(const NetCharaImage&) = delete;
    NetCharaImage& operator=(const NetCharaImage&) = delete;

    // Binds the character and composes its palette; nothing when the same
    // character is loaded with an equal setting. An id the online resources
    // hold no picture for loads as nothing drawn.
    void Load(int32_t chara, const NetMemberSlotParam& setting);
    // The palette texture freed, nothing loaded.
    void Release();
    // Draws the picture of a kind (0 or 1) with its top-left at (x, y);
    // 1 when queued, 0 without a picture of that kind or without a palette.
    int32_t DrawWithPalette(int32_t x, int32_t y, int32_t kind, uint32_t colour, int32_t layer,
                            DxDrawList* list = nullptr);

    bool Loaded() const { return loaded_; }
    int32_t Chara() const { return chara_; }
    // How many times the palette was composed (a repeated Load composes
    // nothing).
    int32_t ComposeCount() const { return composeCount_; }

private:
    const NetCharaEntry* entry_ = nullptr;
    NetPaletteComposer composer_;
    PaletteTexture paletteTexture_;
    bool hasPalette_ = false;
    bool loaded_ = false;
    int32_t chara_ = -1;
    NetMemberSlotParam setting_;
    int32_t composeCount_ = 0;
};
