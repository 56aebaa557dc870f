#include "online/res/avatar_set.h"

#include <cstdio>
#include <string>

#include "battle/records/chara_table.h"
#include "chara/colours/color_edit_info.h"
#include "online/res/resource_record.h"
#include "stage/stage_lookups.h"

namespace {

// The character data cache is made before the set, so it is still there
// when holders the shutdown did not release let go of their data at exit.
struct AvatarSetStore {
    AvatarSetStore() { CharaDataCache_Count(); }
    NetAvatarSet set;
};
AvatarSetStore g_store;
NetAvatarSet& g_avatarSet = g_store.set;

std::string Formatted(const char* format, int32_t id, const char* name) {
    char path[160];
    std::snprintf(path, sizeof path, format, id, name);
    return path;
}

}  // namespace

NetAvatarSet& NetAvatarSet_Get() { return g_avatarSet; }

const char* NetChara_FileName(int32_t charaId) {
    const std::vector<BtlCharaEntry>& entries = g_BtlCharaTable.entries;
    if (charaId < 0 || size_t(charaId) >= entries.size()) return nullptr;
    const BtlCharaEntry& entry = entries[size_t(charaId)];
    return entry.live && !entry.nameShort.empty() ? entry.nameShort.c_str() : nullptr;
}

// The body reads this object's members. The lighting belongs to the stage
// lookups, which may be gone at exit; the shutdown's release lets go of it.
CNetworkAvaterResourceThread::~CNetworkAvaterResourceThread() { SceneResourceThread_Join(this); }

void CNetworkAvaterResourceThread::Body() {
    LoadBody();
    done.store(1, std::memory_order_release);
}

void CNetworkAvaterResourceThread::LoadBody() {
    if (entries) {
        for (int32_t k = 0; k < perCharacter * characterCount; ++k)
            if (entries[k].used) NetAvatar_LoadEntry(entries[k]);
    }
    BtlBg_LoadMenuStage();
    if (NetColorEditInfo_LoadFile(infoText)) NetColorEditInfo_Parse(infoText);
    infoText.Free();
}

void CNetworkAvaterResourceThread::LoadNow(NetAvatarEntry* first, int32_t count) {
    ReleaseExtras();
    SceneResourceThread_Join(this);
    entries = first;
    done.store(0);
    perCharacter = kNetAvatarsPerChara;
    characterCount = count;
    LoadBody();
}

void CNetworkAvaterResourceThread::ReleaseExtras() {
    // The lighting is pictures in memory only, so this may run on the
    // loading thread.
    BtlBg_ResetCharaHeights();
    infoText.Free();
}

void CNetworkAvaterResourceThread::Clear() {
    entries = nullptr;
    characterCount = 0;
    infoText.Free();
}

void NetAvatarSet_Load(CNetworkMenuResourceData& record) {
    NetAvatarSet_Release(record);
    const std::vector<int32_t>& order = g_BtlCharaTable.order;
    int32_t count = 0;
    for (; size_t(count) < order.size() && count < kNetAvatarCharas; ++count)
        for (int32_t k = 0; k < kNetAvatarsPerChara; ++k)
            NetAvatarEntry_Prepare(record, g_avatarSet.entries[size_t(count * kNetAvatarsPerChara + k)],
                                   order[size_t(count)]);
    g_avatarSet.loader.LoadNow(g_avatarSet.entries.data(), count);
}

void NetAvatarSet_Release(CNetworkMenuResourceData& record) {
    g_avatarSet.loader.ReleaseExtras();
    g_avatarSet.loader.Clear();
    for (NetAvatarEntry& entry : g_avatarSet.entries) NetAvatarEntry_Release(record, entry);
}

void NetAvatarEntry_Prepare(CNetworkMenuResourceData& record, NetAvatarEntry& entry, int32_t charaId) {
    NetAvatarEntry_Release(record, entry);
    entry.charaId = charaId;
    entry.holder = std::make_unique<CharaDataSetBox>();
    entry.used = true;
}

void NetAvatarEntry_Release(CNetworkMenuResourceData& record, NetAvatarEntry& entry) {
    if (entry.holder) {
        // The data go now (the shared cache locks); the palette texture the
        // game thread may have made for a draw goes with the holder, there.
        entry.holder->set.Release();
        record.OnGameThread([holder = std::shared_ptr<CharaDataSetBox>(std::move(entry.holder))]() mutable {
            holder.reset();
        });
    }
    entry = NetAvatarEntry{};
}

bool NetAvatar_LoadDataSet(CharaDataSetBox& holder, int32_t charaId) {
    const char* name = NetChara_FileName(charaId);
    if (!name) return false;
    holder.set.character = charaId;
    char path[160];
    std::snprintf(path, sizeof path, kNetAvatarProjectFormat, name);
    return holder.set.Load(path, false) == 1;
}

bool NetAvatar_LoadPalettes(CharaDataSetBox& holder, int32_t charaId) {
    const char* name = NetChara_FileName(charaId);
    return name && holder.set.LoadPalettes(Formatted(kNetCharaPaletteFormat, charaId, name).c_str()) == 1;
}

void NetAvatar_LoadEntry(NetAvatarEntry& entry) {
    // An id without a live entry in the character table names no file.
    if (!entry.holder || !NetChara_FileName(entry.charaId)) return;
    if (!NetAvatar_LoadDataSet(*entry.holder, entry.charaId)) return;
    entry.holder->id = entry.charaId;
    NetAvatar_LoadPalettes(*entry.holder, entry.charaId);
    entry.loaded = true;
}
