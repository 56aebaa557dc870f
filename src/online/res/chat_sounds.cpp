/*
 * Reads the chat sound lists from CSV files and loads one chosen sound in the background for a
 * room to play. A set and an id lead to a path, and Prepare builds the player's element from it on
 * the loader thread. The sets are read there without a lock, so they must not be loaded or cleared
 * while the loader runs.
 */
#include "online/res/chat_sounds.h"

#include <cstdio>
#include <cstring>

#include "files/csv_cell_table.h"
#include "online/res/resource_record.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_effect_manager.h"

void NetChatSoundEntry::Set(int32_t entryId, const char* text) {
    id = entryId;
    // A longer path is cut: the entry holds 63 characters and the terminator.
    const size_t length = text ? strnlen(text, kNetChatSoundPathChars) : 0;
    // A null or empty text copies nothing and leaves an empty path.
    if (length) std::memcpy(path, text, length);
    path[length] = '\0';
    used = 1;
}

bool NetChatSoundSet::Load(const char* path) {
    if (!text_.Load(path)) return false;
    CsvCellTable table(text_.Data(), text_.Size());
    for (uint32_t row = 0; row < uint32_t(kNetChatSoundEntries); ++row) {
        // A blank row, a missing id or a missing path ends the set; the
        // table reads each of them as a null cell.
        const char* id = table.GetCell(0, row);
        const char* sound = table.GetCell(1, row);
        if (!id || !sound) break;
        entries[row].Set(NetCsv_LeadingInt(id), sound);
    }
    return true;
}

void NetChatSoundSet::Clear() {
    for (NetChatSoundEntry& entry : entries) entry.Clear();
    text_.Free();
}

const char* NetChatSoundSet::FindPath(int32_t id) const {
    for (const NetChatSoundEntry& entry : entries)
        if (entry.id == id) return entry.path;
    return nullptr;
}

std::string NetChatSound_SetPath(int32_t set) {
    char path[64];
    // Two digits at least: set 7 gives "chat_se_07.csv".
    std::snprintf(path, sizeof path, "grpdat/Network/csv/chat_se/chat_se_%02d.csv", set);
    return path;
}

void NetChatSoundSets_LoadAll(NetChatSoundSets& sets) {
    // Load's result is not looked at, so one unreadable file does not keep the later sets from
    // loading.
    for (int32_t set = 0; set < kNetChatSoundSets; ++set) sets[size_t(set)].Load(NetChatSound_SetPath(set).c_str());
}

void NetChatSoundSets_ClearAll(NetChatSoundSets& sets) {
    for (NetChatSoundSet& set : sets) set.Clear();
}

NetChatSePlayer::NetChatSePlayer() = default;
NetChatSePlayer::~NetChatSePlayer() { Release(); }

void NetChatSePlayer::Prepare(const NetChatSoundSets& sets, int32_t set, int32_t id) {
    // Done before the checks, so an unknown set or id leaves the player with no sound, not the
    // previous one.
    Release();
    if (set < 0 || set >= kNetChatSoundSets) return;
    const char* path = sets[size_t(set)].FindPath(id);
    if (!path) return;
    element_ = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    element_->Load(path);
    element_->volumeType = SeVolumeType_Voice;
    element_->ApplyTypeVolume();
}

void NetChatSePlayer::Release() {
    if (!element_) return;
    // Stopped first, because the reset deletes the element.
    element_->StopNow();
    element_.reset();
}

void NetChatSePlayer::Stop() {
    if (element_) element_->StopNow();
}

void NetChatSePlayer::Play() {
    // Prepare does not check whether the load worked; an element without a buffer is passed over
    // here.
    if (element_ && element_->buffer) element_->Play(nullptr);
}

void CNetworkSeLoadThread::Body() {
    if (request.player) request.player->Prepare(*sets, request.set, request.id);
}

CNetworkSeLoadThread& NetChatSe_Loader() {
    static CNetworkSeLoadThread loader(&g_NetMenuRes.chatSoundSets);
    return loader;
}

bool NetChatSe_StartLoad(CNetworkSeLoadThread& loader, const NetChatSeRequest& request) {
    // A result of 1 means still running: the request must not change while Body reads it.
    if (NetLoaderThread_Poll(&loader) == 1) return false;
    loader.request = request;
    return SceneResourceThread_Start(&loader) == 1;
}
