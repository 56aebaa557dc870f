#include "sound/sound_fades.h"

#include <algorithm>

#include "files/byte_reader.h"
#include "files/byte_writer.h"
#include "sound/bgm_player.h"
#include "sound/sound_settings.h"

namespace {
CSoundProc_Fade g_bgmFade;
CSoundProc_Fade_SE g_seFades[kSoundEffectFadeTypes] = {{0, {}}, {1, {}}};

void WriteFields(const CSoundProc_Fade& fade, ByteWriter& out) {
    out.BeI32(fade.remaining);
    out.BeI32(fade.total);
    out.BeI32(fade.target);
    out.BeI32(fade.start);
    out.BeI32(fade.current);
}

void ReadFields(CSoundProc_Fade& fade, ByteReader& in) {
    fade.remaining = in.BeI32();
    fade.total = in.BeI32();
    fade.target = in.BeI32();
    fade.start = in.BeI32();
    fade.current = in.BeI32();
}

void ApplyBgmVolume() { Bgm_SetVolume(Bgm_GetVolume(), Bgm_GetTrackVolume()); }
}  // namespace

void CSoundProc_Fade::Reset() { *this = CSoundProc_Fade{}; }

void CSoundProc_Fade::Start(int32_t frames, int32_t newTarget) {
    target = std::clamp(newTarget, 0, 100);
    start = current;
    remaining = total = std::max(frames, 0);
}

bool CSoundProc_Fade::Step() {
    if (target == current) return false;
    if (total < remaining) remaining = 0;
    if (remaining != 0) {
        current = start;
        if (total > 0) current = (target - start) * (total - remaining) / total + start;
        --remaining;
        return true;
    }
    current = target;
    Start(0, target);
    return true;
}

size_t CSoundProc_Fade::Save(uint8_t* out, size_t room) const {
    if (!out || room < kFadeSnapshotBytes) return 0;
    ByteWriter writer(out, room);
    WriteFields(*this, writer);
    return kFadeSnapshotBytes;
}

size_t CSoundProc_Fade::Load(const uint8_t* in, size_t size) {
    if (!in || size < kFadeSnapshotBytes) return 0;
    ByteReader reader(in, size);
    ReadFields(*this, reader);
    return kFadeSnapshotBytes;
}

CSoundProc_Fade& BgmFade_Get() { return g_bgmFade; }

void BgmFade_Reset() {
    g_bgmFade.Reset();
    ApplyBgmVolume();
}

void BgmFade_Start(int32_t frames, int32_t target) { g_bgmFade.Start(frames, target); }

bool BgmFade_Step() {
    if (!g_bgmFade.Step()) return false;
    ApplyBgmVolume();
    return true;
}

size_t BgmFade_Save(uint8_t* out, size_t room) { return g_bgmFade.Save(out, room); }

size_t BgmFade_Load(const uint8_t* in, size_t size) {
    const CSoundProc_Fade before = g_bgmFade;
    const size_t read = g_bgmFade.Load(in, size);
    if (read && !(g_bgmFade == before)) ApplyBgmVolume();
    return read;
}

CSoundProc_Fade* SeFade_Get(int32_t volumeType) {
    return volumeType >= 0 && volumeType < kSoundEffectFadeTypes ? &g_seFades[volumeType].fade : nullptr;
}

void SeFade_Start(int32_t volumeType, int32_t frames, int32_t target) {
    if (CSoundProc_Fade* fade = SeFade_Get(volumeType)) fade->Start(frames, target);
}

bool SeFade_StepAll() {
    bool moved = false;
    for (CSoundProc_Fade_SE& entry : g_seFades) moved = entry.fade.Step() || moved;
    return moved;
}

void SeFade_ResetAll() {
    for (CSoundProc_Fade_SE& entry : g_seFades) entry.fade.Reset();
}

size_t SeFade_SaveAll(uint8_t* out, size_t room) {
    if (!out || room < kSoundEffectFadeTypes * kSeFadeSnapshotBytes) return 0;
    ByteWriter writer(out, room);
    for (const CSoundProc_Fade_SE& entry : g_seFades) {
        writer.BeI32(entry.id);
        WriteFields(entry.fade, writer);
    }
    return writer.Size();
}

size_t SeFade_LoadAll(const uint8_t* in, size_t size, uint8_t* changed) {
    if (!in || size < kSoundEffectFadeTypes * kSeFadeSnapshotBytes) return 0;
    ByteReader reader(in, size);
    for (CSoundProc_Fade_SE& entry : g_seFades) {
        const CSoundProc_Fade before = entry.fade;
        entry.id = reader.BeI32();
        ReadFields(entry.fade, reader);
        if (changed && !(entry.fade == before)) *changed = 1;
    }
    return reader.Position();
}

size_t SoundFades_Save(uint8_t* out, size_t room) {
    if (!out || room < kSoundFadesSnapshotBytes) return 0;
    const size_t bgm = BgmFade_Save(out, room);
    return bgm + SeFade_SaveAll(out + bgm, room - bgm);
}

size_t SoundFades_Load(const uint8_t* in, size_t size) {
    if (!in || size < kSoundFadesSnapshotBytes) return 0;
    const size_t bgm = BgmFade_Load(in, size);
    uint8_t changed = 0;
    const size_t se = SeFade_LoadAll(in + bgm, size - bgm, &changed);
    if (changed) SoundSetting_ApplySeVolume();
    return bgm + se;
}
