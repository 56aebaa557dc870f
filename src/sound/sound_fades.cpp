/*
 * Moves volume percentages along straight lines, one for the BGM and one per sound-effect type,
 * and saves and restores them as snapshots. The BgmFade functions that step, reset or load hold
 * Bgm_Lock and reapply the BGM volume themselves. The SeFade functions take no lock and only
 * report a change, leaving the caller to apply it. All loads of the global fades pass through
 * LoadFades, which compares before and after.
 */
#include "sound/sound_fades.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <mutex>

#include "files/snapshot_archive.h"
#include "sound/bgm_player.h"
#include "sound/sound_settings.h"

namespace {
CSoundProc_Fade g_bgmFade;
CSoundProc_Fade_SE g_seFades[kSoundEffectFadeTypes] = {{0, {}}, {1, {}}};

// Saving and loading share this field order, so changing it changes the snapshot layout. Five
// 32-bit words make the 20 bytes of kFadeSnapshotBytes, and the whole section takes 20 + 2 x 24 =
// 68.
constexpr auto kVisitFade = [](auto& ar, auto& fade) {
    ar.Fields(fade.remaining, fade.total, fade.target, fade.start, fade.current);
};

constexpr auto kVisitSeFades = [](auto& ar, auto& entries) {
    for (auto& entry : entries) {
        ar.Int(entry.id);
        kVisitFade(ar, entry.fade);
    }
};

constexpr auto kVisitSoundFades = [](auto& ar, auto& bgm, auto& se) {
    kVisitFade(ar, bgm);
    kVisitSeFades(ar, se);
};

// Runs `load`; after a load the BGM volume follows a changed BGM fade, and
// `seChanged` (when given) is set when a sound-effect fade changed.
template <typename Load>
size_t LoadFades(Load load, uint8_t* seChanged) {
    // Copies are taken first because load overwrites the globals in place.
    const CSoundProc_Fade bgm = g_bgmFade;
    const auto se = std::to_array(g_seFades);
    const size_t used = load();
    if (!used) return 0;
    if (!(g_bgmFade == bgm)) Bgm_ApplyVolume();
    // The flag is only ever set, never cleared, so the caller must start it at 0.
    for (size_t i = 0; i < se.size(); ++i)
        if (seChanged && !(g_seFades[i].fade == se[i].fade)) *seChanged = 1;
    return used;
}
}  // namespace

void CSoundProc_Fade::Reset() { *this = CSoundProc_Fade{}; }

void CSoundProc_Fade::Start(int32_t frames, int32_t newTarget) {
    target = std::clamp(newTarget, 0, 100);
    // Starting from the present percent lets a new fade take over halfway through another without
    // a jump.
    start = current;
    remaining = total = std::max(frames, 0);
}

bool CSoundProc_Fade::Step() {
    // A fade whose target is already the current percent ends here at once, whatever its frame
    // count.
    if (target == current) return false;
    // More frames left than the total would give negative progress; such a state goes straight to
    // the target.
    if (total < remaining) remaining = 0;
    if (remaining != 0) {
        current = start;
        // From 100 to 0 over 4 frames the steps give 100, 75, 50, 25, and the fifth gives 0.
        // Multiplying first matters: over 200 frames, -100 / 200 would truncate to 0 and the fade
        // would not move.
        if (total > 0) current = (target - start) * (total - remaining) / total + start;
        --remaining;
        return true;
    }
    current = target;
    // Leaves start equal to the target and both counters at 0, so the finished fade is at rest.
    Start(0, target);
    return true;
}

size_t CSoundProc_Fade::Save(uint8_t* out, size_t room) const { return Snap_Save(out, room, kVisitFade, *this); }

size_t CSoundProc_Fade::Load(const uint8_t* in, size_t size) { return Snap_Load(in, size, kVisitFade, *this); }

CSoundProc_Fade& BgmFade_Get() { return g_bgmFade; }

void BgmFade_Reset() {
    std::lock_guard guard(Bgm_Lock());
    g_bgmFade.Reset();
    Bgm_ApplyVolume();
}

void BgmFade_Start(int32_t frames, int32_t target) {
    std::lock_guard guard(Bgm_Lock());
    g_bgmFade.Start(frames, target);
}

bool BgmFade_Step() {
    std::lock_guard guard(Bgm_Lock());
    if (!g_bgmFade.Step()) return false;
    Bgm_ApplyVolume();
    return true;
}

size_t BgmFade_Save(uint8_t* out, size_t room) {
    std::lock_guard guard(Bgm_Lock());
    return g_bgmFade.Save(out, room);
}

size_t BgmFade_Load(const uint8_t* in, size_t size) {
    std::lock_guard guard(Bgm_Lock());
    return LoadFades([&] { return g_bgmFade.Load(in, size); }, nullptr);
}

CSoundProc_Fade* SeFade_Get(int32_t volumeType) {
    return volumeType >= 0 && volumeType < kSoundEffectFadeTypes ? &g_seFades[volumeType].fade : nullptr;
}

void SeFade_Start(int32_t volumeType, int32_t frames, int32_t target) {
    if (CSoundProc_Fade* fade = SeFade_Get(volumeType)) fade->Start(frames, target);
}

bool SeFade_StepAll() {
    bool moved = false;
    // Step stands left of the || on purpose: the other way round, a moving type 0 would keep type
    // 1 from stepping.
    for (CSoundProc_Fade_SE& entry : g_seFades) moved = entry.fade.Step() || moved;
    return moved;
}

void SeFade_ResetAll() {
    for (CSoundProc_Fade_SE& entry : g_seFades) entry.fade.Reset();
}

size_t SeFade_SaveAll(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitSeFades, g_seFades); }

size_t SeFade_LoadAll(const uint8_t* in, size_t size, uint8_t* changed) {
    return LoadFades([&] { return Snap_Load(in, size, kVisitSeFades, g_seFades); }, changed);
}

size_t SoundFades_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitSoundFades, g_bgmFade, g_seFades);
}

size_t SoundFades_Load(const uint8_t* in, size_t size) {
    uint8_t changed = 0;
    const size_t used = LoadFades([&] { return Snap_Load(in, size, kVisitSoundFades, g_bgmFade, g_seFades); }, &changed);
    if (changed) SoundSetting_ApplySeVolume();
    return used;
}
