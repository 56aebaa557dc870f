// The online rooms' avatars: each member walks in as a small animated figure
// of its fighter, drawn from an avatar project of its own
// ("./grpdat/Network/new/avater/ava_<name>.txt", a kdx6 project) in the
// fighter's colours ("./data/chr<id>/<name>.pal" and "<name>_p<n>.pal").
//
// The avatar set keeps two holders per character (each with its own
// animation cursor, so two members on the same fighter move apart) for the
// first 64 ids of the character table's order list: entries 2i and 2i + 1
// belong to the i-th id. Its loader body reads every prepared holder, then
// the menu stage's lighting (stage/stage_lookups.h) and the colour-edit info
// (color_edit_info.h).
//
// Threads: the online resource load runs NetAvatarSet_Load on its loading
// thread, and nothing here touches the graphics device: the data sets keep
// their pictures and palettes in memory and their textures are made by the
// game thread when it first draws them. A holder that may have been drawn is
// deleted on the game thread (handed over through the record, see
// CNetworkMenuResourceData::OnGameThread). The game thread reads the set once
// the load has ended. CCharaDataSet::Load keeps its own lock.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "files/file_text.h"
#include "online/res/chara_data_set_box.h"
#include "scene/scene_resource_thread.h"

class CNetworkMenuResourceData;

constexpr int32_t kNetAvatarCharas = 64;
constexpr int32_t kNetAvatarsPerChara = 2;
constexpr int32_t kNetAvatarEntries = kNetAvatarCharas * kNetAvatarsPerChara;
constexpr const char* kNetAvatarProjectFormat = "./grpdat/Network/new/avater/ava_%s.txt";
// The character's palettes, as LoadPalettes takes them: id, name.
constexpr const char* kNetCharaPaletteFormat = "./data/chr%03d/%s";

struct NetAvatarEntry {
    bool used = false;
    bool loaded = false;
    int32_t charaId = -1;
    std::unique_ptr<CharaDataSetBox> holder;
};

// The avatar loader: reads the prepared entries, the menu stage's lighting
// and the colour-edit info. The set runs its body on the thread that loads;
// Run is the same body for a loader started as a thread of its own.
class CNetworkAvaterResourceThread : public CSceneResourceThread {
public:
    ~CNetworkAvaterResourceThread() override;

    void Body() override;
    void LoadBody();
    // Lets go of the extras, joins a run, arms the loader on `count`
    // characters of `first` and runs the body on this thread.
    void LoadNow(NetAvatarEntry* first, int32_t count);
    // The menu stage's lighting and the colour-edit text.
    void ReleaseExtras();
    void Clear();

    NetAvatarEntry* entries = nullptr;
    int32_t perCharacter = kNetAvatarsPerChara;
    int32_t characterCount = 0;
    FileText infoText;
};

struct NetAvatarSet {
    std::array<NetAvatarEntry, kNetAvatarEntries> entries;
    CNetworkAvaterResourceThread loader;
};

NetAvatarSet& NetAvatarSet_Get();

// Prepares two entries per id of the order list (the first 64) and runs the
// loader body on the calling thread; the set is released first.
void NetAvatarSet_Load(CNetworkMenuResourceData& record);
// Every holder and the loader's extras.
void NetAvatarSet_Release(CNetworkMenuResourceData& record);

// Releases the entry and gives it a fresh holder for the id.
void NetAvatarEntry_Prepare(CNetworkMenuResourceData& record, NetAvatarEntry& entry, int32_t charaId);
// The data set released, the holder deleted on the game thread, the entry
// empty.
void NetAvatarEntry_Release(CNetworkMenuResourceData& record, NetAvatarEntry& entry);
// The avatar project of a usable id into the holder; true when it loaded.
bool NetAvatar_LoadDataSet(CharaDataSetBox& holder, int32_t charaId);
// The character's palettes into the holder; true when any loaded.
bool NetAvatar_LoadPalettes(CharaDataSetBox& holder, int32_t charaId);
// The data set, then the palettes (which may be missing): loaded once the
// data set is. A holder of an unusable id stays as it was.
void NetAvatar_LoadEntry(NetAvatarEntry& entry);

// The name a character's files are named by: its short name in the
// character table, or null for an id the table has no live entry for.
const char* NetChara_FileName(int32_t charaId);
