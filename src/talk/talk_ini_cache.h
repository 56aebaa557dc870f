// The talk engine's ini cache: up to eight ini files read once (the message
// layouts of the talk screens) and kept by path, with the slot of the
// current message configuration.
#pragma once
#include <cstdint>
#include <memory>

#include "files/ini_file.h"

class IniFileCache {
public:
    static constexpr int32_t kSlotCount = 8;

    // Drops a cached copy of the same path, reads the file into the first
    // free slot and makes that slot current: the slot, or -1 when the file
    // cannot be read or every slot is taken (nothing changes then but the
    // dropped copy).
    int32_t Load(const char* path);
    // The slot holding path (exact comparison), -1 when none.
    int32_t Find(const char* path) const;
    // Frees every slot; no slot is current.
    void Clear();
    CIniFile* Slot(int32_t slot) const;
    int32_t Current() const { return current_; }

private:
    std::unique_ptr<CIniFile> slots_[kSlotCount];
    int32_t current_ = -1;
};

extern IniFileCache g_TalkIniCache;
// The slot of the message configuration the talk screens use; -1 none.
extern int32_t g_TalkMessageConfigSlot;

constexpr const char* kArcadeTalkMessageConfig = "BattleRes/talk/script/ArcadeTalkMessageConfig.ini";
constexpr const char* kTalkMessageConfig = "BattleRes/talk/script/TalkMessageConfig.ini";

// Loads the arcade configuration, then the general one, and makes the
// arcade one's slot the current message configuration when it loaded.
void TalkIniCache_LoadMessageConfigs();
// Empties the cache and forgets the current configuration.
void TalkIniCache_Release();
