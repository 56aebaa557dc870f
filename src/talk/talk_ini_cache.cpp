#include "talk/talk_ini_cache.h"


IniFileCache g_TalkIniCache;
int32_t g_TalkMessageConfigSlot = -1;

int32_t IniFileCache::Load(const char* path) {
    if (const int32_t cached = Find(path); cached >= 0) {
        slots_[cached].reset();
        if (current_ == cached) current_ = -1;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (slots_[slot]) continue;
        auto ini = std::make_unique<CIniFile>();
        if (!ini->Load(path)) return -1;
        slots_[slot] = std::move(ini);
        current_ = slot;
        return slot;
    }
    return -1;
}

int32_t IniFileCache::Find(const char* path) const {
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        if (slots_[slot] && slots_[slot]->GetPath() == path) return slot;
    return -1;
}

void IniFileCache::Clear() {
    for (auto& slot : slots_) slot.reset();
    current_ = -1;
}

CIniFile* IniFileCache::Slot(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot].get() : nullptr;
}

void TalkIniCache_LoadMessageConfigs() {
    g_TalkIniCache.Load(kArcadeTalkMessageConfig);
    g_TalkIniCache.Load(kTalkMessageConfig);
    if (const int32_t slot = g_TalkIniCache.Find(kArcadeTalkMessageConfig); slot >= 0) g_TalkMessageConfigSlot = slot;
}

void TalkIniCache_Release() {
    g_TalkIniCache.Clear();
    g_TalkMessageConfigSlot = -1;
}
