/*
 * Loads a character's patterns and pictures and shares them between sets through one cache keyed
 * by project path. CCharaDataSet::Load borrows pointers from a cache entry and takes a stamp;
 * handing the stamp back removes the user, and an entry without users is freed. CreateTextures
 * then turns the set's palettes and colour choices into palette rows and pages, so it comes after
 * Load and LoadPalettes. The cache's list and counter are guarded by a single lock.
 */
#include "sprite/chara_data_set.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

#include "files/dx_file.h"
#include "sprite/bmp_cut_pages.h"
#include "sprite/kdx6_project.h"
#include "sprite/pat_file.h"

namespace {

// Owns the loaded data of one project path; users holds the stamps of the sets counted on it. The
// pointers from Block() are borrowed and end with FreeData. pani is a raw pointer, so it has to be
// released by hand.
struct CacheEntry {
    std::string path;
    std::vector<int32_t> users;
    std::unique_ptr<Kdx6PatternList> patterns;
    std::unique_ptr<BmpCutImageSet> cuts;
    PAniDataRecord* pani = nullptr;

    CharaDataBlock Block() const { return {patterns.get(), cuts.get(), pani}; }
    void FreeData() {
        PAniData_Release(pani);
        pani = nullptr;
        cuts.reset();
        patterns.reset();
    }
};

struct Cache {
    // Loads run on loader threads while the game thread draws; every look at
    // the list happens under this lock.
    std::mutex lock;
    std::vector<std::unique_ptr<CacheEntry>> entries;
    int32_t counter = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

int (*g_Random)(int range) = nullptr;

// The table is made after the cache, so the cache is still there when the
// table's sets let go of their data at exit.
struct DataSetTable {
    // The cache finishes construction inside this constructor, so before the table does, and
    // statics are destroyed in the reverse of that order.
    DataSetTable() { TheCache(); }
    CCharaDataSet sets[kCharaDataSetTableSize];
};
DataSetTable g_dataSetTable;

// Call with the lock held. Paths are compared as text, so two spellings of one file make two
// entries.
CacheEntry* Find(const std::string& path) {
    for (auto& entry : TheCache().entries)
        if (entry->path == path) return entry.get();
    return nullptr;
}

int32_t AddUser(CacheEntry* entry) {
    Cache& cache = TheCache();
    cache.counter = CharaDataCache_NextStamp(cache.counter);
    entry->users.push_back(cache.counter);
    return cache.counter;
}

void ReleaseUserLocked(int32_t stamp) {
    auto& entries = TheCache().entries;
    // Frees the data of all entries but leaves the entries and their users in the list.
    if (stamp <= 0) {
        for (auto& entry : entries) entry->FreeData();
        return;
    }
    for (auto& entry : entries) std::erase(entry->users, stamp);
    // An entry goes once its last stamp is gone; with users 3 and 7, releasing 3 keeps it and
    // releasing 7 frees it.
    std::erase_if(entries, [](std::unique_ptr<CacheEntry>& entry) {
        if (!entry->users.empty()) return false;
        entry->FreeData();
        return true;
    });
}

// The data-file step: fails without a project name; nothing to do when the
// list is loaded already or the project names no data file.
bool LoadDataFiles(const Kdx6ProjectInfo& project, CacheEntry* entry) {
    if (project.name.empty()) return false;
    if (entry->patterns || project.dataFiles.empty()) return true;
    entry->patterns = KDX6_LoadData(project);
    return entry->patterns != nullptr;
}

bool LoadPictures(const Kdx6ProjectInfo& project, CacheEntry* entry) {
    if (!project.cutFiles.empty()) {
        entry->cuts = BmpCut_LoadFile(project);
        if (!entry->cuts) return false;
    }
    if (!project.paniFiles.empty()) {
        // Takes the first file of the list; a failure here leaves the cuts in the entry, where
        // FreeData finds them.
        entry->pani = PAniData_LoadFile(Kdx6Project_FilePath(project, project.paniFiles[0]).c_str(), 1);
        if (!entry->pani) return false;
    }
    return true;
}

}  // namespace

// Stamps stay positive, since 0 and below mean "free everything" to ReleaseUserLocked. After
// INT_MAX the count restarts at 1.
int32_t CharaDataCache_NextStamp(int32_t counter) { return counter == INT_MAX ? 1 : counter + 1; }

void CharaDataSet_SetRandom(int (*next)(int range)) { g_Random = next; }

CCharaDataSet* CharaDataSetTable_Get(int n) {
    return n >= 0 && n < kCharaDataSetTableSize ? &g_dataSetTable.sets[n] : nullptr;
}

int CharaDataSetTable_IndexOf(const CCharaDataSet* set) {
    for (int n = 0; n < kCharaDataSetTableSize; ++n)
        if (set == &g_dataSetTable.sets[n]) return n;
    return -1;
}

void CharaSetRequest_Init(CharaSetRequest* request) { *request = CharaSetRequest{}; }

int CharaDataCache_Count() {
    std::lock_guard guard(TheCache().lock);
    return int(TheCache().entries.size());
}

void CharaDataCache_ReleaseUser(int32_t stamp) {
    std::lock_guard guard(TheCache().lock);
    ReleaseUserLocked(stamp);
}

// Drops entries even when they have users, so sets must not use their data pointers afterwards.
// The counter runs on and is not reset.
void CharaDataCache_ReleaseAll() {
    std::lock_guard guard(TheCache().lock);
    for (auto& entry : TheCache().entries) entry->FreeData();
    TheCache().entries.clear();
}

CCharaDataSet::~CCharaDataSet() { Release(); }

// Holds the lock for the whole load, so two threads cannot both load one path. Release a loaded
// set first: a new stamp overwrites the old one, whose entry would then stay in the cache.
int CCharaDataSet::Load(const char* projectPath, bool kdx6Only) {
    std::lock_guard guard(TheCache().lock);
    const auto project = KDX6_LoadProject(projectPath);
    if (CacheEntry* entry = Find(projectPath)) {
        // The entry may have been made without patterns; they are added in place for a
        // pattern-only request.
        if (kdx6Only && !entry->patterns && project) LoadDataFiles(*project, entry);
        data = entry->Block();
        // A pattern-only request on a cached entry takes no stamp, so its pointers last only as
        // long as the entry's counted users keep it.
        if (!kdx6Only) cacheStamp = AddUser(entry);
        return 1;
    }
    if (!project) return 0;
    auto entry = std::make_unique<CacheEntry>();
    entry->path = projectPath;
    bool ok = LoadDataFiles(*project, entry.get());
    if (ok && !kdx6Only) ok = !project->dataFiles.empty() && LoadPictures(*project, entry.get());
    data = entry->Block();
    // The entry is cached and counted even when a step failed, so the parts that did load are
    // freed through the stamp.
    cacheStamp = AddUser(entry.get());
    TheCache().entries.push_back(std::move(entry));
    return ok ? 1 : 0;
}

int CCharaDataSet::LoadPalettes(const char* basePath) {
    palette.Release();
    const std::string base = basePath;
    const bool first = palette.LoadFile((base + ".pal").c_str(), 0) != 0;
    bool any = first;
    // The other slots' files are extras a character may ship; most ship
    // none, so one that is not there is not worth a message.
    for (int slot = first ? 1 : 0; slot < kCharaPaletteSlots; ++slot) {
        const std::string path = base + "_p" + std::to_string(slot) + ".pal";
        // LoadFile stands before "|| any" on purpose: the other way round, the first success would
        // skip loading the later slots.
        if (DxFile_Exists(path.c_str())) any = palette.LoadFile(path.c_str(), slot) != 0 || any;
    }
    return any ? 1 : 0;
}

int CCharaDataSet::CreateTextures(bool palettesOnly) {
    std::array<ColorRecord, kColourVariants> records;
    for (int k = 0; k < kColourVariants; ++k) {
        ColorRecord& record = records[size_t(k)];
        ColorRecord_Init(&record);
        record.palette = &palette;
        if (character >= 0) ColorRecord_FillPartLists(character, k, &record);
        // The set's own part colours win, then a plain colour for all parts, then the custom
        // table, and last random colours.
        if (customColoursOn) {
            record.partColours = partColours;
        } else if (palette.colour < kFirstCustomColour || character < 0) {
            record.partColours.fill(palette.colour);
        } else if (customTable) {
            ColorEdit_GetCustomColor(customTable, customCharacter >= 0 ? customCharacter : character,
                                     palette.colour - kFirstCustomColour, record.partColours.data());
        } else {
            // Drawn inside the variant loop, so the variants can differ from each other; without a
            // random function the colours are 0.
            for (int32_t& colour : record.partColours) colour = g_Random ? g_Random(10) : 0;
        }
        ColorRecord_BuildPalettes(&record);
    }
    // Record 0 gathers the four variants in slots 0-3 and 8-11.
    for (int k = 1; k < kColourVariants; ++k) {
        // Record k supplies slots k and 8 + k, so record 1 gives slots 1 and 9. This has to happen
        // before the list is used below.
        records[0].palettes[size_t(k)] = records[size_t(k)].palettes[size_t(k)];
        records[0].palettes[size_t(8 + k)] = records[size_t(k)].palettes[size_t(8 + k)];
    }
    BmpCutPalette* const* list = records[0].paletteList.data();
    const int count = int(records[0].paletteList.size());
    if (BmpCutImageSet* cuts = data.cuts) {
        if (palettesOnly) {
            PAni_SetPalettePair(cuts, list[0], list[8]);
            // The cuts belong to the cache, so sets loaded from the same path share this texture
            // and the pages.
            PAni_MakePaletteTexturePixels(list, count, &cuts->paletteTexture);
        } else {
            PAni_BuildPagePixels(cuts, list, count, true);
        }
        // The set's own copy, which other sets do not overwrite. It comes after
        // PAni_BuildPagePixels, which cleans the palettes in place.
        PAni_MakePaletteTexturePixels(list, count, &paletteTexture);
        palette.current = records[0].palettes[0];
    }
    return 1;
}

void CCharaDataSet::ReleaseTextures() {
    // The test matters: passing -1 on would free the data of all cache entries. Resetting the
    // stamp below makes a second call release nothing.
    if (cacheStamp != -1) CharaDataCache_ReleaseUser(cacheStamp);
    data = {};
    cacheStamp = -1;
    palette.Release();
    paletteTexture.SetPixels({});
}

void CCharaDataSet::Release() {
    ReleaseTextures();
    // ReleaseTextures leaves the character and colour choices alone; a full release forgets them
    // too.
    character = customCharacter = -1;
    customTable = nullptr;
    customColoursOn = false;
    partColours.fill(0);
}
