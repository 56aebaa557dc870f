/*
 * Keeps parsed ini files in a fixed set of slots, each with a path, a reader and a loaded flag,
 * and tracks one slot as current. Loading fills the first unloaded slot and makes it current.
 * Lookups go by path alone, so a released slot can still be found and selected.
 */
#include "talk/talk_ini_cache.h"

#include <cstdio>

IniFileCache g_TalkIniCache;

int32_t IniFileCache::Load(const char* path) {
    // Freeing the old copy first guarantees a free slot, and the search below cannot go past it,
    // so Find meets the fresh copy before a leftover name.
    if (const int32_t cached = Find(path); cached >= 0) ReleaseSlot(cached);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (loaded_[slot]) continue;
        if (!readers_[slot]) readers_[slot] = std::make_unique<CIniFile>();
        if (!readers_[slot]->Load(path)) {
            readers_[slot]->Clear();
            return -1;
        }
        names_[slot] = path;
        loaded_[slot] = true;
        current_ = slot;
        return slot;
    }
    return -1;
}

int32_t IniFileCache::Find(const char* path) const {
    // Unused slots have empty names; skipping them keeps an empty path from matching.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        if (!names_[slot].empty() && names_[slot] == path) return slot;
    return -1;
}

int32_t IniFileCache::Select(const char* path) {
    const int32_t slot = Find(path);
    if (slot >= 0) current_ = slot;
    return slot;
}

void IniFileCache::ReleaseSlot(int32_t slot) {
    if (readers_[slot]) readers_[slot]->Clear();
    loaded_[slot] = false;
}

void IniFileCache::Release(const char* path) {
    if (const int32_t slot = Find(path); slot >= 0) ReleaseSlot(slot);
}

void IniFileCache::ReleaseAll() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) ReleaseSlot(slot);
}

void IniFileCache::Forget() {
    current_ = -1;
    for (bool& loaded : loaded_) loaded = false;
}

void IniFileCache::Clear() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        readers_[slot].reset();
        names_[slot].clear();
        loaded_[slot] = false;
    }
    current_ = -1;
}

CIniFile* IniFileCache::Slot(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? readers_[slot].get() : nullptr;
}

bool IniFileCache::CurrentName(char* out, size_t capacity) const {
    if (current_ < 0) return false;
    if (capacity > 0) std::snprintf(out, capacity, "%s", names_[current_].c_str());
    return true;
}

void TalkIniCache_LoadMessageConfigs() {
    g_TalkIniCache.Load(kArcadeTalkMessageConfig);
    g_TalkIniCache.Load(kTalkMessageConfig);
    // A successful Load moves the current slot, so the arcade one is chosen again here.
    g_TalkIniCache.Select(kArcadeTalkMessageConfig);
}

void TalkIniCache_Release() { g_TalkIniCache.Clear(); }
