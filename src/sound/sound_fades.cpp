#include "sound/sound_fades.h"

#include "sound/bgm_player.h"

namespace {
CSoundProc_Fade g_bgmFade;
CSoundProc_Fade g_seFades[kSoundEffectFadeTypes];
}  // namespace

void CSoundProc_Fade::Reset() { *this = CSoundProc_Fade{}; }

CSoundProc_Fade& BgmFade_Get() { return g_bgmFade; }

void BgmFade_Reset() {
    g_bgmFade.Reset();
    Bgm_SetVolume(Bgm_GetVolume(), Bgm_GetTrackVolume());
}

CSoundProc_Fade* SoundEffectFade_Get(int volumeType) {
    return volumeType >= 0 && volumeType < kSoundEffectFadeTypes ? &g_seFades[volumeType] : nullptr;
}

void SoundEffectFade_ResetAll() {
    for (CSoundProc_Fade& fade : g_seFades) fade.Reset();
}
