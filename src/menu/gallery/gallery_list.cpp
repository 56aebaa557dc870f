/*
 * Reads the gallery's CSV tables into entries and decides which of them are open, using counters
 * and flags in the system save. Gallery_LoadLists or Gallery_RegisterKeys has to fill the key map
 * before Gallery_ApplyUnlocks runs, or no key counts as open. Gallery_BuildEntries makes the
 * entries that Gallery_ApplyUnlocks then walks. Flags are only ever set here, not cleared, so
 * applying the unlocks again is harmless to what is already open.
 */
#include "menu/gallery/gallery_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "battle/records/chara_table.h"
#include "files/byte_order.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_access.h"

namespace {

constexpr const char* kGalleryListPath = "./System/str_jp/GalleryList.csv";
constexpr const char* kSoundListPath = "./System/str_jp/SoundList.csv";
constexpr const char* kDemoListPath = "./System/str_jp/WinnerDemoList.csv";
// The position is the category number, so the order must match the category constants. The key is
// also the folder name in an entry's pathPrefix.
constexpr const char* kCategoryKeys[kGalleryCategoryCount] = {"main", "movie", "csel",  "talk", "aced",    "sd",
                                                              "web",  "dot",   "voice", "bgm",  "windemo", "end"};
// Gallery block offsets of the per-character play and ending counters.
constexpr uint32_t kPlayCounters = kSysGallery + 0;
// The play counters before this take 112 bytes, or 28 values of four bytes.
constexpr uint32_t kEndingCounters = kSysGallery + 112;
constexpr int32_t kTableOpen = 0;
constexpr int32_t kTableSeen = 1;

// Where each list keeps its registering columns.
struct KeyColumns {
    // A row is registered only if its `check` cell exists, its `owner` cell is "1" and its `key`
    // cell exists; `flagOf` then works out the flag.
    uint32_t firstRow;
    uint32_t check;
    uint32_t owner;
    uint32_t key;
    int32_t (*flagOf)(const CsvCellTable& cells, uint32_t row);
};

int32_t GalleryRowFlag(const CsvCellTable& cells, uint32_t row) { return Gallery_CellInt(cells, 9, row); }
int32_t SoundRowFlag(const CsvCellTable& cells, uint32_t row) {
    return Gallery_SoundFlag(Gallery_CellInt(cells, 2, row));
}
int32_t DemoRowFlag(const CsvCellTable& cells, uint32_t row) {
    return Gallery_DemoFlag(Gallery_CellInt(cells, 3, row));
}

// In the order of the lists in Gallery_RegisterKeys, which pairs them by position.
constexpr KeyColumns kKeyColumns[3] = {
    {1, 0, 12, 10, GalleryRowFlag},
    {2, 1, 10, 3, SoundRowFlag},
    {2, 1, 9, 4, DemoRowFlag},
};

// Filled at wake-up and after a language change on the game thread; read by
// the gallery's loader thread, so it is locked.
std::mutex g_keyLock;
// The keys are copied into strings, so the tables they came from can be freed after registering.
std::map<std::string, int32_t> g_keys;

// The caller must hold g_keyLock.
void RegisterFrom(const CsvCellTable& cells, const KeyColumns& columns) {
    const uint32_t last = cells.RowCount() < uint32_t(kGalleryEntryCount) ? cells.RowCount() : kGalleryEntryCount;
    for (uint32_t row = columns.firstRow; row < last; ++row) {
        if (!cells.GetCell(columns.check, row)) continue;
        const char* owner = cells.GetCell(columns.owner, row);
        const char* key = cells.GetCell(columns.key, row);
        if (!owner || std::strcmp(owner, "1") != 0 || !key) continue;
        // emplace keeps the first flag of a repeated key, so an earlier row, or an earlier list,
        // wins.
        g_keys.emplace(key, columns.flagOf(cells, row));
    }
}

// Character 3's ending counter is read at 112 + 12 = 124 bytes into the gallery block. A number
// out of range reads as 0 instead of touching other save data.
int32_t Counter(uint32_t base, int32_t chara) {
    if (chara < 0 || chara >= kGalleryCharaCount) return 0;
    return Le_ReadI32(g_SystemSave.image.data() + base + 4 * uint32_t(chara));
}

bool CharaListed(int32_t chara) { return BtlCharaTbl_IsPlayable(chara) && BtlCharaTbl_IsListable(chara); }

}  // namespace

// A missing cell and one without a leading number both give 0, so callers cannot tell them from a
// real 0.
int32_t Gallery_CellInt(const CsvCellTable& cells, uint32_t column, uint32_t row) {
    const char* cell = cells.GetCell(column, row);
    return cell ? std::atoi(cell) : 0;
}

bool Gallery_ReadTable(FileText* text, CsvCellTable* cells, const char* path) {
    // Cleared before loading, so a failed read leaves an empty table, not the previous one;
    // Gallery_BuildEntries relies on this, as it ignores the result.
    cells->Clear();
    if (!text->Load(path)) return false;
    cells->Parse(text->Data(), text->Size());
    return true;
}

const char* Gallery_CategoryKey(int32_t category) {
    return category >= 0 && category < kGalleryCategoryCount ? kCategoryKeys[category] : nullptr;
}

int32_t Gallery_CategoryOf(const char* key) {
    if (!key) return -1;
    for (int32_t i = 0; i < kGalleryCategoryCount; ++i)
        if (std::strcmp(key, kCategoryKeys[i]) == 0) return i;
    return -1;
}

bool GalleryFlag_IsOpen(int32_t flag) { return Gallery_GetFlag(kTableOpen, flag) != 0; }
bool GalleryFlag_IsSeen(int32_t flag) { return Gallery_GetFlag(kTableSeen, flag) != 0; }

// The save's setter also marks a past-the-end index as changed; the gallery's
// rule is that such an index does nothing at all.
void GalleryFlag_SetOpen(int32_t flag) {
    if (flag >= 0 && flag < kGalleryFlagCount) Gallery_SetFlag(kTableOpen, flag);
}
void GalleryFlag_SetSeen(int32_t flag) {
    if (flag >= 0 && flag < kGalleryFlagCount) Gallery_SetFlag(kTableSeen, flag);
}

int32_t Gallery_CharaPlayCount(int32_t chara) { return Counter(kPlayCounters, chara); }
int32_t Gallery_CharaEndingCount(int32_t chara) { return Counter(kEndingCounters, chara); }

bool Gallery_UnlockHolds(int32_t kind, int32_t value) {
    switch (kind) {
    case kGalleryUnlockFree: return true;
    case kGalleryUnlockEndings: {
        // Summed in 64 bits so that large counters cannot wrap. The comparison is unsigned: a
        // total of 3 meets a value of 3 but not 4, and -1 would ask for 4294967295.
        int64_t total = 0;
        for (int32_t chara = 0; chara < kGalleryCharaCount; ++chara) total += uint32_t(Gallery_CharaEndingCount(chara));
        return uint64_t(total) >= uint64_t(uint32_t(value));
    }
    // A character outside the counters has never been played.
    case kGalleryUnlockPlayed: return Gallery_CharaPlayCount(value) != 0;
    case kGalleryUnlockEndingOf:
        return uint32_t(value) < uint32_t(kGalleryCharaCount) && Gallery_CharaEndingCount(value) != 0;
    default: return false;
    }
}

// Sounds 0 to 1023 take flags 1024 to 2047, and sound 1024 jumps to 3072. The gap from 2048 to
// 3071 is where demos 0 to 1023 go.
int32_t Gallery_SoundFlag(int32_t number) { return number < 1024 ? number + 1024 : number + 2048; }
int32_t Gallery_DemoFlag(int32_t number) { return number + 2048; }

// Slot n always belongs to table row n, and row 0 is skipped as the heading. Every slot is reset
// first, so a rebuild keeps nothing stale. `title` and `key` are the table's own cell pointers, so
// the table must stay unchanged while the entries are in use.
int32_t Gallery_BuildEntriesFrom(GalleryEntry* entries, const CsvCellTable& cells) {
    for (int32_t n = 0; n < kGalleryEntryCount; ++n) entries[n] = GalleryEntry{};
    int32_t accepted = 0;
    for (uint32_t n = 1; n < uint32_t(kGalleryEntryCount); ++n) {
        GalleryEntry& e = entries[n];
        // A row of no known category has nowhere to go: it stays empty, so
        // no category table is ever indexed with it.
        e.category = Gallery_CategoryOf(cells.GetCell(0, n));
        if (e.category < 0) continue;
        e.number = Gallery_CellInt(cells, 1, n);
        e.thumbnail = Gallery_CellInt(cells, 2, n);
        e.title = cells.GetCell(3, n);
        e.pages = Gallery_CellInt(cells, 4, n);
        e.hideTitle = Gallery_CellInt(cells, 5, n) != 0;
        e.unlockKind = Gallery_CellInt(cells, 7, n);
        e.unlockValue = Gallery_CellInt(cells, 8, n);
        e.flag = Gallery_CellInt(cells, 9, n);
        e.key = cells.GetCell(10, n);
        e.keyOwner = Gallery_CellInt(cells, 12, n);
        e.charaEntry = Gallery_CellInt(cells, 13, n);
        // Here `number` is a character, who must be both playable and listable.
        if (e.charaEntry == 1 && !CharaListed(e.number)) continue;
        // Set only after both tests, because Gallery_BuildGrid and Gallery_ApplyUnlocks skip
        // entries whose index is negative.
        e.index = int32_t(n);
        // Category "csel" with number 7 gives "./grpdat/Gallery/csel/007_".
        std::snprintf(e.pathPrefix, sizeof e.pathPrefix, "./grpdat/Gallery/%s/%03d_", kCategoryKeys[e.category],
                      e.number);
        ++accepted;
    }
    return accepted;
}

int32_t Gallery_BuildEntries(GalleryEntry* entries, FileText* text, CsvCellTable* cells) {
    Gallery_ReadTable(text, cells, kGalleryListPath);
    return Gallery_BuildEntriesFrom(entries, *cells);
}

void Gallery_ApplyUnlocks(const GalleryEntry* entries) {
    for (int32_t n = 0; n < kGalleryEntryCount; ++n) {
        const GalleryEntry& e = entries[n];
        if (e.index < 0) continue;
        if (Gallery_UnlockHolds(e.unlockKind, e.unlockValue)) GalleryFlag_SetOpen(e.flag);
        // An entry that does not own its key opens along with the key's owner. The owner is
        // skipped, since the key would only lead back to its own flag.
        if (e.keyOwner != 1 && Gallery_IsKeyOpen(e.key)) GalleryFlag_SetOpen(e.flag);
        // These three categories are marked seen whether or not the entry is open.
        if (e.category == kGalleryVoice || e.category == kGalleryBgm || e.category == kGalleryWinDemo)
            GalleryFlag_SetSeen(e.flag);
    }
}

void Gallery_RegisterKeys(const CsvCellTable* gallery, const CsvCellTable* sound, const CsvCellTable* demos) {
    std::lock_guard<std::mutex> lock(g_keyLock);
    // Cleared and refilled under one lock, so a reader on the loader thread never finds the map
    // half filled.
    g_keys.clear();
    const CsvCellTable* lists[3] = {gallery, sound, demos};
    for (int32_t i = 0; i < 3; ++i) {
        // A null list also ends the registration of those after it.
        if (!lists[i]) return;
        RegisterFrom(*lists[i], kKeyColumns[i]);
    }
}

void Gallery_LoadLists() {
    const char* paths[3] = {kGalleryListPath, kSoundListPath, kDemoListPath};
    FileText texts[3];
    CsvCellTable cells[3];
    const CsvCellTable* read[3] = {};
    for (int32_t i = 0; i < 3; ++i) {
        if (!Gallery_ReadTable(&texts[i], &cells[i], paths[i])) break;
        read[i] = &cells[i];
    }
    Gallery_RegisterKeys(read[0], read[1], read[2]);
}

bool Gallery_IsKeyOpen(const char* key) {
    if (!key) return false;
    int32_t flag = -1;
    {
        // The lock covers only the map lookup; the flag is copied out and the save is read after
        // release.
        std::lock_guard<std::mutex> lock(g_keyLock);
        const auto found = g_keys.find(key);
        if (found == g_keys.end()) return false;
        flag = found->second;
    }
    return GalleryFlag_IsOpen(flag);
}
