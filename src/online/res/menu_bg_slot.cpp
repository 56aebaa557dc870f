/*
 * Keeps a fixed set of background slots and moves each between free, loading and ready. A load
 * reads the file at once and hands the bytes to the record in a closure, which later parses them
 * and builds the animation in Install. Update and draw pass over a slot that is not both ready and
 * visible. Install leaves the slot hidden, so after NetMenuBgSlot_Load someone must set visible,
 * while the first-free path sets it itself.
 */
#include "online/res/menu_bg_slot.h"

#include <cstdio>

#include "online/res/net_pattern_slot.h"
#include "online/res/resource_record.h"
#include "sprite/pani_anime_build.h"
#include "sprite/pat_file.h"

namespace {

constexpr int32_t kCentreX = 640, kCentreY = 360;
constexpr int32_t kFrameDuration = 1;

std::array<NetMenuBgSlot, kNetMenuBgSlots> g_slots;

bool IsReady(const NetMenuBgSlot& slot) { return slot.loadState.load(std::memory_order_acquire) == kNetMenuBgReady; }

// The still: one frame of the numbered picture, held after it ends.
void BuildAnimation(NetMenuBgSlot& slot) {
    // The animation is created with a pointer to the slot's own pattern, so that pattern has to
    // outlive it. On null the slot has no still, yet Install marks it ready all the same.
    CPaniData_Anime* anime = PaniAnime_CreateNamed(&slot.anims, &slot.pattern, kNetMenuBgAnimation, 1);
    if (!anime) return;
    PaniAnime_AddNumberedFrames(kNetMenuBgFrameFormat, anime, kNetMenuBgFrame, 1, kFrameDuration);
    anime->AddEndTag(1);
    anime->offsetX = kCentreX;
    anime->offsetY = kCentreY;
    anime->priority = kNetMenuBgLayer;
}

void InstallShown(int32_t number, const std::vector<uint8_t>& bytes) {
    // Resetting every slot first makes FirstFree return 0, so the new picture lands in slot 0 and
    // nothing shown before stays on screen.
    NetMenuBgSlot_ReleaseAll();
    const int32_t slot = NetMenuBgSlot_FirstFree();
    NetMenuBgSlot_Install(slot, number, bytes);
    if (NetMenuBgSlot* shown = NetMenuBgSlot_Get(slot)) shown->visible = true;
}

}  // namespace

NetMenuBgSlot* NetMenuBgSlot_Get(int32_t slot) {
    return slot >= 0 && slot < kNetMenuBgSlots ? &g_slots[size_t(slot)] : nullptr;
}

std::vector<uint8_t> NetMenuBgSlot_ReadFile(int32_t number) {
    char path[64];
    // The number is padded to two digits: 7 reads menu_bg07.pat and 12 reads menu_bg12.pat.
    std::snprintf(path, sizeof path, kNetMenuBgFormat, number);
    return NetPattern_ReadFile(path);
}

void NetMenuBgSlot_Install(int32_t slot, int32_t number, const std::vector<uint8_t>& bytes) {
    NetMenuBgSlot* s = NetMenuBgSlot_Get(slot);
    if (!s) return;
    NetMenuBgSlot_Release(slot);
    s->visible = false;
    s->number = number;
    s->pattern.Reset();
    // Empty bytes skip the parse but not the steps after it, so a background without a file still
    // ends up ready and a caller waiting for that state is not left hanging.
    if (!bytes.empty()) s->pattern.Adopt(PAniData_ParseMemory(bytes.data(), bytes.size(), true));
    BuildAnimation(*s);
    // Stored last: the release pairs with the acquire load in IsReady, so a thread that reads
    // ready also sees the pattern and animation written above.
    s->loadState.store(kNetMenuBgReady, std::memory_order_release);
}

void NetMenuBgSlot_Load(CNetworkMenuResourceData& record, int32_t slot, int32_t number) {
    NetMenuBgSlot* s = NetMenuBgSlot_Get(slot);
    if (!s) return;
    // Only the state changes here. It stops updates and drawing and keeps FirstFree from offering
    // the slot, while the old pattern stays in memory until Install releases it.
    s->loadState.store(kNetMenuBgLoading, std::memory_order_release);
    // The capture reads the file here, on the calling thread, and the closure owns the bytes, so
    // they last however late it runs.
    record.OnGameThread([slot, number, bytes = NetMenuBgSlot_ReadFile(number)] {
        NetMenuBgSlot_Install(slot, number, bytes);
    });
}

void NetMenuBgSlot_LoadFirstFree(CNetworkMenuResourceData& record, int32_t number) {
    record.OnGameThread([number, bytes = NetMenuBgSlot_ReadFile(number)] { InstallShown(number, bytes); });
}

void NetMenuBgSlot_Release(int32_t slot) {
    NetMenuBgSlot* s = NetMenuBgSlot_Get(slot);
    if (!s) return;
    // The animations go before the pattern they were built over. The number and the visible flag
    // are kept; Reset clears those as well.
    s->anims.Release();
    s->pattern.Free();
    s->loadState.store(kNetMenuBgFree, std::memory_order_release);
}

void NetMenuBgSlot_Reset(int32_t slot) {
    NetMenuBgSlot_Release(slot);
    if (NetMenuBgSlot* s = NetMenuBgSlot_Get(slot)) {
        s->number = -1;
        s->visible = false;
    }
}

void NetMenuBgSlot_ReleaseAll() {
    for (int32_t slot = 0; slot < kNetMenuBgSlots; ++slot) NetMenuBgSlot_Reset(slot);
}

int32_t NetMenuBgSlot_FirstFree() {
    for (int32_t slot = 0; slot < kNetMenuBgSlots; ++slot)
        if (g_slots[size_t(slot)].loadState.load(std::memory_order_acquire) == kNetMenuBgFree) return slot;
    return -1;
}

int32_t NetMenuBgSlot_FirstReady() {
    for (int32_t slot = 0; slot < kNetMenuBgSlots; ++slot)
        if (IsReady(g_slots[size_t(slot)])) return slot;
    return -1;
}

void NetMenuBgSlot_Update(int32_t slot) {
    NetMenuBgSlot* s = NetMenuBgSlot_Get(slot);
    // A hidden slot's animation does not advance, so it resumes where it stood once shown.
    if (s && IsReady(*s) && s->visible) s->anims.Update();
}

void NetMenuBgSlot_UpdateAll() {
    for (int32_t slot = 0; slot < kNetMenuBgSlots; ++slot) NetMenuBgSlot_Update(slot);
}

void NetMenuBgSlot_Draw(int32_t slot) {
    NetMenuBgSlot* s = NetMenuBgSlot_Get(slot);
    if (s && IsReady(*s) && s->visible) s->anims.Draw();
}

void NetMenuBgSlot_DrawAll() {
    for (int32_t slot = 0; slot < kNetMenuBgSlots; ++slot) NetMenuBgSlot_Draw(slot);
}
