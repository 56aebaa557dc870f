// The picture operations the scene tags call: the background, the event
// pictures, the characters' entries, exits, faces, shakes, tint and mirror,
// the speaker portrait and the three extra fades. Slot numbers come from
// scripts: an operation on a slot outside its table does nothing.
#include "shell/file_use_hooks.h"
#include "shell/hook_call.h"
#include "talk/talk_engine.h"
#include "talk/talk_services.h"

namespace {
constexpr int32_t kCharaSlots = 5;
constexpr int32_t kEventSlots = 3;
constexpr int32_t kExtraFadeSlots = 3;
constexpr int32_t kFullTint = 256;
constexpr int32_t kDimTint = 128;
constexpr int32_t kFrontLayer = 550;
constexpr int32_t kBehindLayer = 546;
// Extra fades take 90 frames, or none at speed 1.
constexpr int32_t kExtraFadeFrames = 90;
constexpr int32_t kExtraFadeAlpha = 255;
// "@BG_IN@" modes: -1 always; 0 only while the file-use recorder records or
// in a talk started from a scene of kind 1.
constexpr int32_t kBgModeAlways = -1;
constexpr int32_t kBgModeRecorded = 0;

// Slot -1 fails this test like every negative number, so SetSpeakerTint, where -1 means all
// characters, checks for it before asking.
bool InRange(int32_t n, int32_t count) { return n >= 0 && n < count; }

// One value goes to red, green and blue alike, so a character darkens without changing hue;
// kDimTint is half of kFullTint.
void SetTint(CTalkChara& chara, int32_t value) {
    chara.sprite.redMul = chara.sprite.greenMul = chara.sprite.blueMul = value;
}
}  // namespace

// Folds whatever number the hook answers into 0 or 1, and gives 0 when no hook is set. ConfirmPad
// and the character presets rely on there being just these two sides.
int32_t TalkEngine::TalkSide() const { return Hook_Ask(Talk_Services().side, 0) != 0 ? 1 : 0; }

void TalkEngine::BgIn(const char* file, int32_t kind, int32_t mode) {
    // The two tests are joined so that a mode other than -1 and 0 shows nothing, whatever the
    // recorder or sceneKind says.
    const bool runs = mode == kBgModeAlways || (mode == kBgModeRecorded && (FileUse_RecorderExists() || sceneKind == 1));
    if (!runs) return;
    background.ShowBG(file, TalkBgParam::FromPreset(kind));
}

void TalkEngine::BgOut(int32_t kind) {
    // Without a texture there is no picture to take away, so the hide motion is not started.
    if (background.HasTexture()) background.HideBG(TalkBgParam::FromPreset(kind));
}

void TalkEngine::EventIn(int32_t slot, const char* file, int32_t number) {
    if (InRange(slot, kEventSlots)) eventCgs[slot].ShowEventCG(file, TalkEventShowParam::FromValue(number));
}

void TalkEngine::EventOut(int32_t slot, int32_t number) {
    if (InRange(slot, kEventSlots)) eventCgs[slot].HideEventCG(TalkEventHideParam::FromValue(number));
}

void TalkEngine::CharaEnter(int32_t slot, int32_t character, int32_t face, int32_t position, int32_t kind) {
    if (!InRange(slot, kCharaSlots)) return;
    CTalkChara& chara = charas[slot];
    const TalkCharaEnterParam params = TalkCharaEnterParam::FromPreset(TalkSide(), kind);
    // The face is set before any motion begins. When that fails the character keeps its place,
    // tint and layer, because everything below is passed over.
    if (!chara.SetFace(character, face, -1, -1)) return;
    chara.EnterChara(position, params);
    // A layerOrder of 0 switches off the tinting too, even when speakerMark is 1.
    if (params.layerOrder != 0) {
        if (params.speakerMark == 1) {
            // Everyone with a texture is dimmed first, the newcomer included, and then the
            // newcomer is lit again. In the reverse order the loop would dim the new speaker as
            // well.
            for (CTalkChara& other : charas)
                if (other.HasTexture()) SetTint(other, kDimTint);
            SetTint(chara, kFullTint);
        }
        // Order 1 puts the character on layer 550 and order 2 on 546; another nonzero order may
        // change the tint above but leaves the layer alone.
        if (params.layerOrder == 1) PutCharaOnLayer(slot, kFrontLayer, -1);
        else if (params.layerOrder == 2) PutCharaOnLayer(slot, kBehindLayer, 1);
    }
    MoveCharacterTo(slot);
}

void TalkEngine::CharaExit(int32_t slot, int32_t character, int32_t face, int32_t motion, int32_t type) {
    if (!InRange(slot, kCharaSlots)) return;
    CTalkChara& chara = charas[slot];
    const TalkCharaExitParam params = TalkCharaExitParam::FromPreset(TalkSide(), type);
    if (!chara.SetFace(character, face, -1, -1)) return;
    chara.ExitChara(motion, params);
    StepCharacterIn(params.afterExit, slot);
}

void TalkEngine::CharaSetFace(int32_t slot, int32_t face, int32_t later, int32_t frames) {
    if (!InRange(slot, kCharaSlots)) return;
    CTalkChara& chara = charas[slot];
    // The character keeps its imageId and changes its face only. MoveCharacterTo runs last, once
    // the face is accepted and there is a texture to place.
    if (chara.SetFace(chara.imageId, face, later, frames) && chara.HasTexture()) MoveCharacterTo(slot);
}

void TalkEngine::CharaShake(int32_t slot, int32_t face, int32_t kind) {
    if (!InRange(slot, kCharaSlots)) return;
    CTalkChara& chara = charas[slot];
    if (!chara.SetFace(chara.imageId, face, -1, -1)) return;
    chara.StartShake(TalkSide() == 1, kind);
}

void TalkEngine::SetSpeakerTint(int32_t slot, int32_t mode) {
    if (mode != 0 && mode != 1) return;
    if (slot != -1 && !InRange(slot, kCharaSlots)) return;
    // Mode 0 lights and mode 1 dims. Slot 2 with mode 1 sets charas[2] to 128 and leaves the other
    // four as they are; slot -1 with mode 0 sets each loaded character to 256.
    for (int32_t i = 0; i < kCharaSlots; ++i)
        if ((slot == -1 || slot == i) && charas[i].HasTexture()) SetTint(charas[i], mode == 0 ? kFullTint : kDimTint);
}

void TalkEngine::SetCharaMirror(int32_t slot, int32_t code) {
    if (InRange(slot, kCharaSlots)) charas[slot].SetMirrorCode(code);
}

void TalkEngine::SpeakerShow(int32_t character, int32_t face, const TalkTransition& t, int32_t width,
                             int32_t height) {
    if (speaker.SetImage(character, face)) speaker.ShowSpeaker(t, width, height);
}

void TalkEngine::SpeakerHide(int32_t character, int32_t face, const TalkTransition& t, int32_t width,
                             int32_t height) {
    // Hiding also names a character and face: the portrait takes that image first and then leaves
    // with it. If the image is refused, the hide does not start.
    if (speaker.SetImage(character, face)) speaker.HideSpeaker(t, width, height);
}

namespace {
// The direction decides both ends: towards the colour alpha runs from 0 to 255, away from it from
// 255 to 0. The fade keeps the layer it already has.
void StartExtraFade(CDrawScreenFade& fade, int32_t red, int32_t green, int32_t blue, int32_t speed, bool toColour) {
    // At speed 1 the fade stands at its end from the first frame.
    TalkFade_Start(fade, toColour ? 0 : kExtraFadeAlpha, toColour ? kExtraFadeAlpha : 0,
                   speed == 1 ? 0 : kExtraFadeFrames, fade.layer);
    FrameFade_SetWords(&fade.fade, red, green, blue);
    // A fade away from the colour clears itself once it has run.
    fade.autoClear = toColour ? 0 : 1;
}
}  // namespace

void TalkEngine::ExtraFadeIn(int32_t n, int32_t red, int32_t green, int32_t blue, int32_t speed) {
    if (InRange(n, kExtraFadeSlots)) StartExtraFade(extraFades[n], red, green, blue, speed, true);
}

void TalkEngine::ExtraFadeOut(int32_t n, int32_t red, int32_t green, int32_t blue, int32_t speed) {
    if (InRange(n, kExtraFadeSlots)) StartExtraFade(extraFades[n], red, green, blue, speed, false);
}

void TalkEngine::ExtraFadeReset(int32_t n) {
    if (InRange(n, kExtraFadeSlots)) extraFades[n].Init(-1);
}
