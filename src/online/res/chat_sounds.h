// The voiced chat messages of the player-match rooms: 32 chat-sound sets,
// set i read from "grpdat/Network/csv/chat_se/chat_se_<ii>.csv", each naming
// up to five sounds by id ("id,path" rows from the top of the file, the
// first row without an id or a path ending the set), and the background
// loader that loads one chosen sound into a sound-effect element for a room
// to play.
//
// A room fills a request with the set, the id and its player, starts the
// loader (refused while the previous request loads) and plays the player's
// sound once NetLoaderThread_Poll reports the loader ended. The player's
// element is touched by the loader thread only while it runs, and by the
// game thread only once it has ended.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "online/res/board_loader.h"
#include "online/res/online_csv.h"
#include "scene/scene_resource_thread.h"

class CSoundEffect_Element;

constexpr int32_t kNetChatSoundSets = 32;
constexpr int32_t kNetChatSoundEntries = 5;
constexpr size_t kNetChatSoundPathChars = 63;

struct NetChatSoundEntry {
    uint8_t used = 0;
    int32_t id = 0;
    char path[kNetChatSoundPathChars + 1] = {};

    // Stores the id and the text (cut to 63 characters) and marks it used.
    void Set(int32_t entryId, const char* text);
    void Clear() { *this = NetChatSoundEntry{}; }
};

class NetChatSoundSet {
public:
    // Reads the file (the text held before is freed) and fills the entries
    // from its top; entries past the rows read keep what they held. False
    // when the file cannot be read.
    bool Load(const char* path);
    // Every entry cleared, the file text freed.
    void Clear();
    // The path of the first of the five entries whose id is `id` (used or
    // not), or null.
    const char* FindPath(int32_t id) const;

    std::array<NetChatSoundEntry, kNetChatSoundEntries> entries{};

private:
    NetCsvFile text_;
};

using NetChatSoundSets = std::array<NetChatSoundSet, kNetChatSoundSets>;

// "grpdat/Network/csv/chat_se/chat_se_<ii>.csv" for set 0-31.
std::string NetChatSound_SetPath(int32_t set);
void NetChatSoundSets_LoadAll(NetChatSoundSets& sets);
void NetChatSoundSets_ClearAll(NetChatSoundSets& sets);

// The sound a room has prepared for playing: one element, or none.
class NetChatSePlayer {
public:
    NetChatSePlayer();
    ~NetChatSePlayer();
    NetChatSePlayer(const NetChatSePlayer&) = delete;
    NetChatSePlayer& operator=(const NetChatSePlayer&) = delete;

    // Releases the sound held; for a set 0-31 holding `id`, a new element of
    // the sound-effect manager with that entry's sound at the voice volume.
    void Prepare(const NetChatSoundSets& sets, int32_t set, int32_t id);
    // Stops, rewinds and deletes the element held.
    void Release();
    // Stops and rewinds it, keeping it.
    void Stop();
    // Plays it when it holds a loaded sound.
    void Play();
    CSoundEffect_Element* Element() const { return element_.get(); }

private:
    std::unique_ptr<CSoundEffect_Element> element_;
};

struct NetChatSeRequest {
    int32_t reserved = 0;
    int32_t set = -1;
    int32_t id = -1;
    NetChatSePlayer* player = nullptr;
};

// The one chat-sound loader: prepares its request's player from `sets`.
class CNetworkSeLoadThread : public CSceneResourceThread {
public:
    explicit CNetworkSeLoadThread(const NetChatSoundSets* soundSets) : sets(soundSets) {}
    ~CNetworkSeLoadThread() override { SceneResourceThread_Join(this); }
    void Body() override;

    NetChatSeRequest request;
    const NetChatSoundSets* sets;
};

// The global chat-sound loader over the record's sets.
CNetworkSeLoadThread& NetChatSe_Loader();
// False, doing nothing, while the loader runs; otherwise takes the request
// and starts the loader (true).
bool NetChatSe_StartLoad(CNetworkSeLoadThread& loader, const NetChatSeRequest& request);
