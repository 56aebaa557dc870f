// The cut-image texture cache: one texture per drawn cut image, built by
// copying the image's cells out of the set's pages and kept under a key the
// drawer chooses, so an image drawn every frame is built once. Entries not
// used for 300 frames go; when the counted size reaches 32 MiB the oldest go
// until it is below 25.6 MiB. Pinned entries count apart and stay until the
// cache is cleared. Game thread only: the cache has no lock.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/dx_texture.h"
#include "gfx/image_coverage.h"
#include "sprite/bmp_cut_file.h"
#include "sprite/kdx6_pattern.h"

inline constexpr int32_t kKdx6CacheRoom = 2048;
inline constexpr int32_t kKdx6CacheMaxAge = 300;
inline constexpr int32_t kKdx6CacheBudget = 33554432;      // 32 MiB
inline constexpr int32_t kKdx6CacheTrimTarget = 26843546;  // 25.6 MiB
inline constexpr int32_t kKdx6CacheTrimFirstAge = 20;

struct Kdx6CellTexCacheEntry {
    std::array<char, kBmpCutNameBytes> name{};
    uint32_t key = 0;
    DxTexHandle texture = nullptr;
    int32_t age = 0;
    int32_t budgetBytes = 0;  // 0 for a pinned entry
    int32_t pinnedBytes = 0;
    // Where the texture shows anything (Kdx6Draw_BuildCellTexture); empty
    // when not known.
    std::vector<CoverageRect> shown;
};

// The side in texels of the cells a cut image's texture is measured in for
// what it shows, and how many cells a run may reach past the rectangle above
// it and still join it: a fighter's walking frame of 156 x 289 texels, 44 %
// of them showing, gets 8 rectangles over 67 % of it. Every rectangle is a
// quad of the batcher's rings, whose wrapping costs a draw.
inline constexpr int32_t kKdx6ShownCell = 8;
inline constexpr int32_t kKdx6ShownWiden = 1;

// Builds (or finds) the texture of a cut image. With the cache disabled the
// caller owns the texture it gets. When shown is given it points at the
// rectangles of the texture that show anything (empty when not known),
// valid until the next call into the cache.
DxTexHandle Kdx6Draw_GetCellTexture(BmpCutImageSet* set, int32_t image, uint32_t key, bool pinned, bool compressed,
                                    const std::vector<CoverageRect>** shown = nullptr);
// A new texture holding the image's cells at their canvas places relative to
// its bounding rectangle; null for an image the set does not hold or whose
// rectangle is not a drawable size. When shown is given it gets the
// rectangles, in texels of the texture, outside which no texel nor its
// neighbour shows anything (ImageCoverage_Rects in cells of kKdx6ShownCell widened by
// kKdx6ShownWiden): every texel left out is transparent in every palette.
DxTexHandle Kdx6Draw_BuildCellTexture(const BmpCutImageSet* set, int32_t image,
                                      std::vector<CoverageRect>* shown = nullptr);
// Whether the image's cells lie on palette-index pages (drawn through the
// palette techniques), and the bytes its texture counts.
bool Kdx6Draw_IsIndexImage(const BmpCutImageSet* set, int32_t image);
int32_t Kdx6Draw_CellTextureBytes(const BmpCutImageSet* set, int32_t image);

void Kdx6Draw_CacheEnable();
bool Kdx6Draw_CacheIsEnabled();
void Kdx6Draw_CachePauseAging();
void Kdx6Draw_CacheResumeAging();
// Once per frame: sorts new entries in by key, then ages the entries.
void Kdx6Draw_CacheTick();
void Kdx6Draw_CacheClear();
void Kdx6Draw_CacheTrim();
void Kdx6Draw_CacheRemove(int32_t index);
// Takes over the entry's texture (a copy of the entry is kept), then trims.
void Kdx6Draw_CacheAdd(const Kdx6CellTexCacheEntry& entry);
// The entry with the key, its age reset to 0; null when none.
Kdx6CellTexCacheEntry* Kdx6Draw_CacheFind(uint32_t key);
// Null when the cache is empty.
const Kdx6CellTexCacheEntry* Kdx6Draw_CacheFirst();
int32_t Kdx6Draw_CacheCount();
const Kdx6CellTexCacheEntry* Kdx6Draw_CacheEntry(int32_t index);
int64_t Kdx6Draw_CacheBudgetTotal();
int64_t Kdx6Draw_CachePinnedTotal();

// Marks table[page] = 1 for each page holding a cell of an image that some
// cell layer of the list shows; answers the set's page count (only the count
// for a null table, which must otherwise hold that many bytes).
int32_t Kdx6Draw_MarkUsedPages(const Kdx6PatternList* list, const BmpCutImageSet* set, uint8_t* table);
// The same for one image: 1, or 0 for a negative number or one the set lacks.
int32_t Kdx6Draw_MarkImagePages(int32_t image, const BmpCutImageSet* set, uint8_t* table);
