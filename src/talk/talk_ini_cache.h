// The talk engine's ini cache: up to eight ini files (the message layouts of
// the talk screens) read once and kept by path, so that switching between
// the story and the arcade layout reads nothing again. One slot is the
// current message configuration; talk_message_config.h reads its values.
//
// A slot keeps its path after its reader was released, so Find still names
// it; a released slot is free for the next Load.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/ini_file.h"

class IniFileCache {
public:
    static constexpr int32_t kSlotCount = 8;

    // Drops a loaded copy of the same path, reads the file into the first
    // free slot and makes that slot current: the slot, or -1 when every slot
    // is taken or the file cannot be read (the slot stays free and the
    // current slot as it was).
    int32_t Load(const char* path);
    // The first slot named path (exact comparison, released slots too), -1
    // when none.
    int32_t Find(const char* path) const;
    bool IsLoaded(const char* path) const { return Find(path) >= 0; }
    // Makes the slot named path current: the slot, or -1 (current unchanged).
    int32_t Select(const char* path);
    // Clears the reader of the slot named path and frees the slot.
    void Release(const char* path);
    // Clears every reader and frees every slot; the paths stay.
    void ReleaseAll();
    // No slot current and every slot free, the readers keeping their text.
    void Forget();
    // Frees everything, paths included; no slot is current.
    void Clear();

    // The slot's reader (null past the slots or before its first load).
    CIniFile* Slot(int32_t slot) const;
    int32_t Current() const { return current_; }
    CIniFile* CurrentIni() const { return Slot(current_); }
    // Copies the current slot's path (cut to the capacity); false when no
    // slot is current.
    bool CurrentName(char* out, size_t capacity) const;

private:
    void ReleaseSlot(int32_t slot);

    std::string names_[kSlotCount];
    std::unique_ptr<CIniFile> readers_[kSlotCount];
    bool loaded_[kSlotCount] = {};
    int32_t current_ = -1;
};

extern IniFileCache g_TalkIniCache;

constexpr const char* kArcadeTalkMessageConfig = "BattleRes/talk/script/ArcadeTalkMessageConfig.ini";
constexpr const char* kTalkMessageConfig = "BattleRes/talk/script/TalkMessageConfig.ini";

// Loads the arcade configuration, then the general one, and makes the
// arcade one current when it loaded.
void TalkIniCache_LoadMessageConfigs();
// Empties the cache and forgets the current configuration.
void TalkIniCache_Release();
