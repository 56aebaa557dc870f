/*
 * Builds one texture per cut image from the set's pages and keeps it in a single process-wide list
 * found by key. A request looks the key up first, builds on a miss, appends the entry and then
 * trims, while the per-frame tick sorts and ages the list. Two running byte totals mirror the
 * entries, so whatever adds or drops an entry must adjust them as well. Removing an entry releases
 * its texture and shifts the later ones, so pointers and indexes into the list do not outlast a
 * change to it. The page-marking functions at the end leave the cache alone and only read the set
 * and the patterns.
 */
#include "sprite/kdx6_cell_cache.h"

#include <algorithm>
#include <cstring>

#include "gfx/dx_types.h"
#include "platform/gpu/gpu_objects.h"

namespace {

struct CellCache {
    std::vector<Kdx6CellTexCacheEntry> entries;
    // What the last texture built for a draw without the cache shows.
    std::vector<CoverageRect> uncachedShown;
    // While false, Kdx6Draw_GetCellTexture neither looks entries up nor stores them; adding,
    // finding and ticking work regardless.
    bool enabled = false;
    bool agingPaused = false;
    // Raised by each append and lowered by the tick. Lookups are linear, so they also work on a
    // list that is not sorted yet.
    bool sortNeeded = false;
    // Sums of budgetBytes and pinnedBytes over the entries. Trimming is triggered by the first sum
    // alone.
    int64_t budgetTotal = 0;
    int64_t pinnedTotal = 0;
};

CellCache& TheCellCache() {
    static CellCache cache;
    return cache;
}

int32_t DxFormatOf(BmpCutPageFormat format) {
    switch (format) {
        case BmpCutPage_A8: return kDxFmtA8;
        case BmpCutPage_A1R5G5B5: return kDxFmtA1R5G5B5;
        default: return kDxFmtA8R8G8B8;
    }
}

// The layout of the image's pages: index pages when its first cell lies below
// the set's paletted page limit. Pages that were built say so themselves.
BmpCutPageFormat PageFormatOf(const BmpCutImageSet* set, const BmpCutImage& image) {
    // Page 0 stands in when the image has no usable first cell, so a format is still chosen.
    int page = 0;
    if (image.cellCount > 0 && image.firstCell >= 0 && size_t(image.firstCell) < set->cells.size())
        page = BmpCut_PlaceCell(set->cells[size_t(image.firstCell)], set->gridUnit).page;
    if (page >= 0 && size_t(page) < set->pages.size()) return set->pages[size_t(page)].format;
    // The cast turns a negative page into a huge number, so it falls above the limit and gets the
    // 32-bit format.
    return uint32_t(page) < set->palettedPageLimit ? BmpCutPage_A8 : BmpCutPage_A8R8G8B8;
}

bool DrawableSize(const BmpCutBounds& b) { return b.IsDrawable(GpuTexture::kMaxSize); }

// Copies one cell's page rectangle to its canvas place in the texture,
// clipped to both: a cell reaching past either belongs to a broken file.
void CopyCell(const BmpCutPage& page, const BmpCutPlacement& from, int toX, int toY, uint8_t* bits, int32_t pitch,
              int width, int height, int bpp) {
    // The ranges count from the cell's own corner, so one range clips source and target together:
    // with toX = -3 and from.x = 0 the copy starts at the cell's column 3 and lands in texture
    // column 0.
    const int x0 = std::max({0, -toX, -from.x}), y0 = std::max({0, -toY, -from.y});
    const int x1 = std::min({from.width, width - toX, kBmpCutPageSize - from.x});
    const int y1 = std::min({from.height, height - toY, kBmpCutPageSize - from.y});
    // An empty column range must leave here, because a negative width would become a huge size in
    // memcpy; an empty row range merely skips the loop. A page whose pixel buffer is shorter than
    // a full page is not read at all.
    if (x1 <= x0 || page.pixels.size() < size_t(kBmpCutPageSize * kBmpCutPageSize * bpp)) return;
    for (int y = y0; y < y1; ++y)
        std::memcpy(bits + size_t(toY + y) * size_t(pitch) + size_t(toX + x0) * size_t(bpp),
                    page.pixels.data() + (size_t(from.y + y) * kBmpCutPageSize + size_t(from.x + x0)) * size_t(bpp),
                    size_t(x1 - x0) * size_t(bpp));
}

// Trimming that spares one texture: the one just added for a draw in progress.
void Trim(DxTexHandle keep) {
    CellCache& c = TheCellCache();
    if (c.budgetTotal < kKdx6CacheBudget) return;
    // Each pass evicts entries of at least this age, from 20 frames down to 0. Within a pass
    // eviction goes on to the lower trim target, but the first pass that ends below the budget is
    // the last, so the total may settle anywhere under 32 MiB.
    for (int32_t threshold = kKdx6CacheTrimFirstAge; threshold >= 0; --threshold) {
        for (size_t i = 0; i < c.entries.size() && c.budgetTotal >= kKdx6CacheTrimTarget;) {
            const Kdx6CellTexCacheEntry& e = c.entries[i];
            // Pinned entries have budgetBytes 0 and are passed over. After a removal i stays put,
            // because the next entry has moved into its place.
            if (e.budgetBytes > 0 && e.age >= threshold && e.texture != keep)
                Kdx6Draw_CacheRemove(int32_t(i));
            else
                ++i;
        }
        if (c.budgetTotal < kKdx6CacheBudget) return;
    }
    // Reached only when the passes could not get below the budget. Walking backwards means a
    // removal shifts only entries that were already visited.
    for (size_t i = c.entries.size(); i-- > 0;)
        if (c.entries[i].texture != keep) Kdx6Draw_CacheRemove(int32_t(i));
}

// One byte a texel of the texture's pixels, 0 where the texel shows
// nothing: index 0 (every palette row's first entry is transparent), or
// alpha 0.
std::vector<uint8_t> ShowingTexels(const uint8_t* bits, int32_t pitch, int width, int height, BmpCutPageFormat format) {
    std::vector<uint8_t> shows(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits + size_t(y) * size_t(pitch);
        uint8_t* out = &shows[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) switch (format) {
            case BmpCutPage_A8: out[x] = row[x]; break;
            // The alpha bit is bit 15, the top bit of the texel's second byte, so the result is 0
            // or 0x80; the coverage only needs zero or nonzero.
            case BmpCutPage_A1R5G5B5: out[x] = row[2 * x + 1] & 0x80; break;
            default: out[x] = row[4 * x + 3]; break;
        }
    }
    return shows;
}

// Puts the entry at the end and leaves the ordering to the next tick. Growing the list can move
// all entries, so pointers taken earlier must be fetched again.
void Append(const Kdx6CellTexCacheEntry& entry) {
    CellCache& c = TheCellCache();
    c.entries.push_back(entry);
    c.budgetTotal += entry.budgetBytes;
    c.pinnedTotal += entry.pinnedBytes;
    c.sortNeeded = true;
}

}  // namespace

bool Kdx6Draw_IsIndexImage(const BmpCutImageSet* set, int32_t image) {
    const BmpCutImage* record = BmpCut_Image(set, image);
    return record && PageFormatOf(set, *record) != BmpCutPage_A8R8G8B8;
}

int32_t Kdx6Draw_CellTextureBytes(const BmpCutImageSet* set, int32_t image) {
    const BmpCutImage* record = BmpCut_Image(set, image);
    if (!record) return 0;
    const BmpCutBounds b = record->Bounds();
    if (!DrawableSize(b)) return 0;
    // An index image of 156 x 289 counts 45084 bytes; the same size in A8R8G8B8 counts 180336.
    return b.Width() * b.Height() * (Kdx6Draw_IsIndexImage(set, image) ? 1 : 4);
}

DxTexHandle Kdx6Draw_BuildCellTexture(const BmpCutImageSet* set, int32_t image, std::vector<CoverageRect>* shown) {
    const BmpCutImage* record = BmpCut_Image(set, image);
    if (!record) return nullptr;
    const BmpCutBounds b = record->Bounds();
    if (!DrawableSize(b)) return nullptr;
    const BmpCutPageFormat format = PageFormatOf(set, *record);
    GpuTexture* made = DxTex_CreateD3DTexture(b.Width(), b.Height(), 0, DxFormatOf(format), kDxPoolManaged);
    DxTexHandle texture = DxTex_Wrap(made, b.Width(), b.Height());
    auto* bits = static_cast<uint8_t*>(DxTex_Lock(texture));
    // Without a lock there is nothing to fill, so the new texture is released here rather than
    // handed out empty.
    if (!bits) {
        DxTex_Release(texture);
        return nullptr;
    }
    const int32_t pitch = DxTex_GetPitch(texture);
    const int bpp = BmpCut_BytesPerPixel(format);
    for (int32_t i = 0; i < record->cellCount; ++i) {
        const size_t index = size_t(record->firstCell) + size_t(i);
        // The cells of an image are consecutive, so the first index past the end finishes the
        // loop. The sign of firstCell is tested apart because the size_t sum would hide it.
        if (record->firstCell < 0 || index >= set->cells.size()) break;
        const BmpCutCell& cell = set->cells[index];
        const BmpCutPlacement place = BmpCut_PlaceCell(cell, set->gridUnit);
        if (place.page < 0 || size_t(place.page) >= set->pages.size()) continue;
        const BmpCutPage& page = set->pages[size_t(place.page)];
        // One texture has one format, so cells on pages of another layout are left out, not
        // converted.
        if (page.format != format) continue;
        // Adding the foot turns the cell's position into a canvas place, and subtracting the
        // bounds' corner makes that relative to the texture, so a cell on the left bound starts in
        // column 0. Where cells overlap, the later one replaces the earlier, transparent texels
        // included.
        CopyCell(page, place, cell.x + kBmpCutFootX - b.left, cell.y + kBmpCutFootY - b.top, bits, pitch, b.Width(),
                 b.Height(), bpp);
    }
    // Reads back through the locked bits, so it has to happen before the unlock.
    if (shown) {
        const std::vector<uint8_t> shows = ShowingTexels(bits, pitch, b.Width(), b.Height(), format);
        *shown = ImageCoverage_Rects(Image_AlphaCoverage(b.Width(), b.Height(), shows.data(), kKdx6ShownCell),
                                     kKdx6ShownWiden);
    }
    DxTex_Unlock(texture);
    // Nothing reads a cell's pixels back: the device copy is enough once made.
    if (GpuTexture* gpu = DxTex_GetTexture(texture)) gpu->KeepNoCopyAfterUpload();
    return texture;
}

DxTexHandle Kdx6Draw_GetCellTexture(BmpCutImageSet* set, int32_t image, uint32_t key, bool pinned, bool,
                                    const std::vector<CoverageRect>** shown) {
    const BmpCutImage* record = BmpCut_Image(set, image);
    if (!record) return nullptr;
    CellCache& c = TheCellCache();
    // The lookup also resets the entry's age, which is what keeps an image drawn every frame from
    // ageing out.
    if (c.enabled)
        if (Kdx6CellTexCacheEntry* found = Kdx6Draw_CacheFind(key); found && found->texture) {
            if (shown) *shown = &found->shown;
            return found->texture;
        }
    std::vector<CoverageRect> built;
    DxTexHandle texture = Kdx6Draw_BuildCellTexture(set, image, &built);
    if (!texture) return nullptr;
    // The new texture is not in the list yet, so this trim cannot release it.
    Kdx6Draw_CacheTrim();
    if (!c.enabled) {
        // Stored in the cache object so that the caller's pointer outlives this call; the next
        // uncached build replaces it.
        c.uncachedShown = std::move(built);
        if (shown) *shown = &c.uncachedShown;
        return texture;
    }
    Kdx6CellTexCacheEntry entry;
    entry.name = record->Name();
    entry.key = key;
    entry.texture = texture;
    entry.shown = std::move(built);
    // Only one of the two byte counts is set. The other stays 0, and a budgetBytes of 0 is what
    // marks an entry as exempt from ageing.
    const int32_t bytes = Kdx6Draw_CellTextureBytes(set, image);
    (pinned ? entry.pinnedBytes : entry.budgetBytes) = bytes;
    Append(entry);
    Trim(texture);
    // Trimming spares the new entry but may move it.
    if (shown)
        for (const Kdx6CellTexCacheEntry& kept : c.entries)
            if (kept.texture == texture) *shown = &kept.shown;
    return texture;
}

void Kdx6Draw_CacheEnable() {
    CellCache& c = TheCellCache();
    // Enabling twice changes nothing, so ageing that was paused in between stays paused.
    if (c.enabled) return;
    c.entries.reserve(kKdx6CacheRoom);
    c.enabled = true;
    c.agingPaused = false;
}

bool Kdx6Draw_CacheIsEnabled() { return TheCellCache().enabled; }
void Kdx6Draw_CachePauseAging() { TheCellCache().agingPaused = true; }
void Kdx6Draw_CacheResumeAging() { TheCellCache().agingPaused = false; }

void Kdx6Draw_CacheTick() {
    CellCache& c = TheCellCache();
    if (c.sortNeeded) {
        // Stability keeps entries with equal keys in the order they were added, so
        // Kdx6Draw_CacheFind, which returns the first match, goes on finding the same one.
        std::stable_sort(c.entries.begin(), c.entries.end(),
                         [](const Kdx6CellTexCacheEntry& a, const Kdx6CellTexCacheEntry& b) { return a.key < b.key; });
        c.sortNeeded = false;
    }
    for (size_t i = 0; i < c.entries.size();) {
        Kdx6CellTexCacheEntry& e = c.entries[i];
        // An entry found just before a tick has age 1 after it and is removed by the 300th tick in
        // a row without a lookup. Pausing freezes the ages but does not reset them.
        if (e.budgetBytes > 0 && !c.agingPaused) ++e.age;
        if (e.budgetBytes > 0 && e.age >= kKdx6CacheMaxAge)
            Kdx6Draw_CacheRemove(int32_t(i));
        else
            ++i;
    }
}

// Releases the texture and lowers both totals while the reference still names this entry; the
// erase comes last because it moves the next entry into that place. An index out of range is
// ignored.
void Kdx6Draw_CacheRemove(int32_t index) {
    CellCache& c = TheCellCache();
    if (index < 0 || size_t(index) >= c.entries.size()) return;
    Kdx6CellTexCacheEntry& e = c.entries[size_t(index)];
    DxTex_Release(e.texture);
    c.budgetTotal -= e.budgetBytes;
    c.pinnedTotal -= e.pinnedBytes;
    c.entries.erase(c.entries.begin() + index);
}

// Drops pinned entries too and zeroes the totals in one go. Whether the cache is enabled and
// whether ageing is paused stay as they were.
void Kdx6Draw_CacheClear() {
    CellCache& c = TheCellCache();
    for (Kdx6CellTexCacheEntry& e : c.entries) DxTex_Release(e.texture);
    c.entries.clear();
    c.budgetTotal = c.pinnedTotal = 0;
}

void Kdx6Draw_CacheTrim() { Trim(nullptr); }

// Nothing is spared in this trim, so when the budget is reached the entry just added can be
// evicted along with others.
void Kdx6Draw_CacheAdd(const Kdx6CellTexCacheEntry& entry) {
    Append(entry);
    Kdx6Draw_CacheTrim();
}

// A lookup counts as a use of the entry. The search is linear and stops at the first match.
Kdx6CellTexCacheEntry* Kdx6Draw_CacheFind(uint32_t key) {
    for (Kdx6CellTexCacheEntry& e : TheCellCache().entries)
        if (e.key == key) {
            e.age = 0;
            return &e;
        }
    return nullptr;
}

const Kdx6CellTexCacheEntry* Kdx6Draw_CacheFirst() { return Kdx6Draw_CacheEntry(0); }
int32_t Kdx6Draw_CacheCount() { return int32_t(TheCellCache().entries.size()); }

const Kdx6CellTexCacheEntry* Kdx6Draw_CacheEntry(int32_t index) {
    const auto& entries = TheCellCache().entries;
    return index >= 0 && size_t(index) < entries.size() ? &entries[size_t(index)] : nullptr;
}

int64_t Kdx6Draw_CacheBudgetTotal() { return TheCellCache().budgetTotal; }
int64_t Kdx6Draw_CachePinnedTotal() { return TheCellCache().pinnedTotal; }

int32_t Kdx6Draw_MarkImagePages(int32_t image, const BmpCutImageSet* set, uint8_t* table) {
    const BmpCutImage* record = BmpCut_Image(set, image);
    if (!record) return 0;
    for (int32_t i = 0; i < record->cellCount; ++i) {
        const size_t index = size_t(record->firstCell) + size_t(i);
        if (record->firstCell < 0 || index >= set->cells.size()) break;
        const int page = BmpCut_PlaceCell(set->cells[index], set->gridUnit).page;
        // The table holds one byte per page of the set, so the page number is checked against
        // pageCount before the write.
        if (table && page >= 0 && page < set->pageCount) table[page] = 1;
    }
    // Answers 1 for an image the set holds even when no table was given or no page was marked.
    return 1;
}

int32_t Kdx6Draw_MarkUsedPages(const Kdx6PatternList* list, const BmpCutImageSet* set, uint8_t* table) {
    if (!set) return 0;
    if (!table || !list) return set->pageCount;
    // Patterns and frames may be null where the list has gaps. Several layers may mark the same
    // page, which only writes the same 1 again.
    for (const auto& pattern : list->patterns) {
        if (!pattern) continue;
        for (const auto& frame : pattern->frames) {
            if (!frame) continue;
            for (const Kdx6Layer& layer : frame->display.layers)
                if (layer.kind == Kdx6Layer_CutCell && layer.sprite >= 0)
                    Kdx6Draw_MarkImagePages(layer.sprite, set, table);
        }
    }
    return set->pageCount;
}
