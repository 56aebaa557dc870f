/*
 * Runs the talk's still pictures by turning parameter records into one move and one fade on each
 * object's sprite. A show needs the texture loaded first, because a sprite without one does not
 * step. A hide sets autoClear, and Update drops the texture once the sprite is idle; shows of
 * backgrounds, event pictures and characters switch autoClear off again. Characters add a delayed
 * face and a shake, whose offset is added in Draw and never stored in the sprite's position.
 */
#include "talk/talk_picture_objects.h"

#include <cstdio>

#include "files/det_math.h"
#include "gfx/image_file.h"
#include "talk/talk_message_config.h"

namespace {

constexpr int32_t kBackgroundLayer = 256;
constexpr int32_t kCharaLayer = 550;
constexpr int32_t kSpeakerLayer = 770;
constexpr int32_t kCentreY = 360;
// With the bottom-centre anchor this centres the picture on y: a height of 720 at y 360 and scale
// 100 gives a top of 360 + 360 - 720 = 0.
constexpr int32_t kVAnchorHalfDown = 3;

constexpr int32_t kShakeSteps = 24;
constexpr int32_t kShakeAmplitude = 40;

bool IsKnownShake(int32_t kind) { return (kind >= 1 && kind <= 4) || (kind >= 11 && kind <= 14); }
bool IsVerticalShake(int32_t kind) { return kind == 1 || kind == 2 || kind == 11 || kind == 12; }

TalkTransition CentredShow(TalkAlphas alphas, int32_t frames, int32_t layer) {
    TalkTransition t;
    t.vAnchor = kVAnchorHalfDown;
    t.startX = t.endX = kTalkScreenCentreX;
    t.startY = t.endY = kCentreY;
    t.startAlpha = alphas.start;
    t.endAlpha = alphas.end;
    t.frames = frames;
    t.mirrorCode = 0;
    t.layer = layer;
    return t;
}

}  // namespace

CTalkCharaCGObject::~CTalkCharaCGObject() { FreeTexture(); }

void CTalkCharaCGObject::FreeTexture() {
    if (sprite.texture) DxTex_Release(sprite.texture);
    sprite.texture = nullptr;
}

void CTalkCharaCGObject::Release() {
    Clear();
    ResetAll();
}

void CTalkCharaCGObject::Clear() {
    FreeTexture();
    sprite.width = sprite.height = 0;
    imageId = subId = -1;
    autoClear = 0;
}

void CTalkCharaCGObject::Update() {
    sprite.Step();
    // The check follows the step, so a hide of 0 frames, idle as soon as it starts, is cleared by
    // the next Update.
    if (autoClear && sprite.Idle()) Clear();
}

void CTalkCharaCGObject::Draw(int32_t dx, int32_t dy) const { sprite.Draw(dx, dy); }

bool CTalkCharaCGObject::IsBusy() const { return HasTexture() && !sprite.Idle(); }

std::string CTalkCharaCGObject::MakeImagePath(int32_t id, int32_t sub) const {
    char name[64];
    std::snprintf(name, sizeof name, "/%04d/st_face_%04d_%03d", id, id, sub);
    return std::string("BattleRes/talk/st_face") + name;
}

bool CTalkCharaCGObject::LoadTexture(const std::string& path) {
    FreeTexture();
    sprite.width = sprite.height = 0;
    // Adding 1 counts the terminator, so 266 characters is the longest path accepted. The old
    // texture is already gone here, so a refusal also leaves the object empty.
    if (path.size() + 1 >= kTalkPicturePathCapacity) return false;
    sprite.texture = DxTex_LoadFromFile(path.c_str());
    if (!sprite.texture) return false;
    sprite.width = DxTex_GetWidth(sprite.texture);
    sprite.height = DxTex_GetHeight(sprite.texture);
    return true;
}

bool CTalkCharaCGObject::SetImage(int32_t id, int32_t sub) {
    bool changed = false;
    if (id != -1 && id != imageId) {
        imageId = id;
        // Forgetting the sub-picture makes the same sub number count as new for another character:
        // going from (5, 2) to (6, 2) stores both and loads the file. An argument of -1 keeps that
        // part.
        subId = -1;
        changed = true;
    }
    if (sub != -1 && imageId != -1 && sub != subId) {
        subId = sub;
        changed = true;
    }
    if (!changed) return HasTexture();
    return LoadTexture(MakeImagePath(imageId, subId));
}

void CTalkCharaCGObject::BeginTransition(const TalkTransition& t, int32_t curve) {
    sprite.hAnchor = 0;
    sprite.vAnchor = t.vAnchor;
    // Move and fade share curve and frames, so they end on the same step, and both apply their
    // first value here, before the next Update.
    sprite.StartMove(curve, t.startX, t.startY, t.endX, t.endY, t.frames);
    sprite.StartFade(curve, t.startAlpha, t.endAlpha, t.frames);
    SetMirrorCode(t.mirrorCode);
    if (t.layer != -1) sprite.layer = t.layer;
}

void CTalkCharaCGObject::SetMirrorCode(int32_t code) {
    if (code == 0 || code == 1) sprite.mirror = code;
}

DxTexHandle CTalkCharaCGObject::DetachTexture() {
    // The caller now owns the handle; with the member null, neither the destructor nor a later
    // load releases it.
    DxTexHandle texture = sprite.texture;
    sprite.texture = nullptr;
    sprite.width = sprite.height = 0;
    return texture;
}

void CTalkCharaCGObject::ResetAll() {
    // Must come before ResetFields, which overwrites the handle without releasing it.
    FreeTexture();
    sprite.ResetFields();
    sprite.layer = -1;
    imageId = subId = -1;
    autoClear = 0;
}

void CTalkCharaCGObject::ResetForFirstPicture() {
    sprite.move.state = kTalkMoveIdle;
    sprite.x = sprite.y = 0;
    sprite.red = sprite.green = sprite.blue = 255;
    sprite.redMul = sprite.greenMul = sprite.blueMul = 256;
}

TalkTransition CTalkCharaCGObject::StayingTransition(int32_t vAnchor, TalkAlphas alphas, int32_t frames) const {
    TalkTransition t;
    t.vAnchor = vAnchor;
    t.startX = t.endX = sprite.x;
    t.startY = t.endY = sprite.y;
    t.startAlpha = alphas.start;
    t.endAlpha = alphas.end;
    t.frames = frames;
    t.mirrorCode = 0;
    return t;
}

bool CTalkBG::ShowBG(const char* name, const TalkBgParam& params) {
    // Has to be asked before the load, which replaces the texture. A background that replaces
    // another keeps its tint.
    if (!HasTexture()) ResetForFirstPicture();
    if (!LoadTexture(std::string("BattleRes/talk/st_bg/") + (name ? name : ""))) return false;
    BeginTransitionEaseOut(CentredShow(params.ShowAlphas(), params.Frames(), kBackgroundLayer));
    // A show that replaces a background still fading out must not vanish
    // when that hide's fade would have ended.
    autoClear = 0;
    return true;
}

bool CTalkBG::HideBG(const TalkBgParam& params) {
    if (!HasTexture()) return false;
    // The anchor matches the one used by the show; another value would make the picture jump by
    // half its height as the fade begins.
    BeginTransitionEaseIn(StayingTransition(kVAnchorHalfDown, params.HideAlphas(), params.Frames()));
    autoClear = 1;
    return true;
}

bool CTalkEventCG::ShowEventCG(const char* name, const TalkEventShowParam& params) {
    if (!HasTexture()) ResetForFirstPicture();
    if (!LoadTexture(std::string("BattleRes/talk/st_ev/") + (name ? name : ""))) return false;
    BeginTransitionEaseOut(CentredShow(params.Alphas(), params.Frames(), params.Layer()));
    autoClear = 0;
    return true;
}

bool CTalkEventCG::HideEventCG(const TalkEventHideParam& params) {
    if (!HasTexture()) return false;
    BeginTransitionEaseOut(StayingTransition(kVAnchorHalfDown, params.Alphas(), params.Frames()));
    autoClear = 1;
    return true;
}

void CTalkSpeakerCG::ShowSpeaker(const TalkTransition& t, int32_t width, int32_t height) {
    // Overrides the size LoadTexture took from the texture, so the face has to be loaded before
    // this call.
    sprite.width = width;
    sprite.height = height;
    sprite.anchorMode = kTalkAnchorTopLeft;
    TalkTransition shown = t;
    shown.vAnchor = 0;
    shown.layer = kSpeakerLayer;
    BeginTransitionEaseOut(shown);
}

void CTalkSpeakerCG::HideSpeaker(const TalkTransition& t, int32_t width, int32_t height) {
    sprite.width = width;
    sprite.height = height;
    TalkTransition hidden = t;
    hidden.layer = kSpeakerLayer;
    BeginTransitionEaseIn(hidden);
    autoClear = 1;
}

void CTalkChara::CancelDelayedFace() {
    delayedCountdown = -1;
    delayedFace = 0;
}

void CTalkChara::Release() {
    CancelDelayedFace();
    StopShake();
    CTalkCharaCGObject::Release();
}

void CTalkChara::Clear() {
    CancelDelayedFace();
    CTalkCharaCGObject::Clear();
}

bool CTalkChara::SetFace(int32_t id, int32_t face, int32_t delayed, int32_t delay) {
    if (!HasTexture()) {
        StopShake();
        ResetForFirstPicture();
        sprite.layer = kCharaLayer;
    }
    // Each call drops the face still pending, so a countdown that ends in SetFace fires once. Face
    // 1 with delayed face 3 and delay 30 shows 1 now and keeps 3 for later.
    CancelDelayedFace();
    if (delayed >= 0 && delay >= 0) {
        delayedCountdown = delay;
        delayedFace = delayed;
        if (face < 0) return true;
    }
    if (!SetImage(id, face)) return false;
    autoClear = 0;
    return true;
}

// With a delay of 2, counting calls go to 1, then 0, and the third shows the face; id -1 keeps the
// character.
void CTalkChara::TickDelayedFace(bool counting) {
    if (delayedCountdown < 0) return;
    if (!counting) delayedCountdown = 0;
    if (delayedCountdown > 0) {
        --delayedCountdown;
        return;
    }
    SetFace(-1, delayedFace, -1, -1);
}

bool CTalkChara::StartShake(bool mirrored, int32_t kind) {
    StopShake();
    if (kind == 0) return true;
    const bool known = IsKnownShake(kind);
    if (!known) kind = 1;
    if (mirrored && known) {
        // A mirrored character swaps left and right: 3 becomes 4 and 14 becomes 13, while vertical
        // kinds stay.
        if (kind == 3 || kind == 13) ++kind;
        else if (kind == 4 || kind == 14) --kind;
    }
    shake.kind = kind;
    // Without the mirror an unknown kind runs no course: it ends at the next
    // step with both offsets 0.
    if (!known && !mirrored) return true;
    // The period is the number of frames in a quarter wave: 24 steps cover 24 * 90 / 12 = 180
    // degrees, or 360 with period 6, so either course ends back near offset 0.
    shake.period = kind <= 4 ? 12 : 6;
    shake.sign = kind % 2 == 1 ? -1 : 1;
    shake.steps = kShakeSteps;
    shake.amplitude = kShakeAmplitude;
    return true;
}

void CTalkChara::StepShake() {
    if (shake.kind == 0) return;
    // Checked before counting, so the 24th offset lasts a frame and the 25th call clears the
    // shake.
    if (shake.counter >= shake.steps) {
        StopShake();
        return;
    }
    ++shake.counter;
    constexpr double kPi = 3.14159265358979323846;
    const double s = DetSin(double(shake.counter) * 90.0 / double(shake.period) * kPi / 180.0);
    const int32_t offset = int32_t(s * shake.amplitude) * shake.sign;
    (IsVerticalShake(shake.kind) ? shake.y : shake.x) = offset;
}

void CTalkChara::Update() {
    if (delayedCountdown > 0) {
        --delayedCountdown;
    } else if (delayedCountdown == 0) {
        // With a picture present, this swaps only texture and size, so a move or fade under way
        // continues.
        SetFace(-1, delayedFace, -1, -1);
    }
    if (HasTexture()) StepShake();
    CTalkCharaCGObject::Update();
}

void CTalkChara::Draw(int32_t dx, int32_t dy) const { sprite.Draw(dx + shake.x, dy + shake.y); }

bool CTalkChara::IsBusy() const { return HasTexture() && (shake.kind != 0 || !sprite.Idle()); }

void CTalkChara::EnterChara(int32_t code, const TalkCharaEnterParam& params) {
    StopShake();
    const TalkMotion motion = params.Motion(code, sprite.x);
    const TalkAlphas alphas = params.Alphas();
    TalkTransition t;
    t.startX = motion.startX;
    t.endX = motion.endX;
    // vAnchor stays 0, so with the bottom-centre anchor this is the height of the picture's bottom
    // edge.
    t.startY = t.endY = TalkConfig_CharaY();
    t.startAlpha = alphas.start;
    t.endAlpha = alphas.end;
    t.frames = params.Frames();
    t.mirrorCode = params.MirrorCode(motion.endX);
    BeginTransitionEaseOut(t);
    autoClear = 0;
}

void CTalkChara::ExitChara(int32_t code, const TalkCharaExitParam& params) {
    StopShake();
    const TalkAlphas alphas = params.Alphas();
    TalkTransition t;
    // Leaving starts at the current x, so an entry cut short does not jump sideways.
    t.startX = sprite.x;
    t.endX = params.EndX(code, sprite.x);
    t.startY = t.endY = TalkConfig_CharaY();
    t.startAlpha = alphas.start;
    t.endAlpha = alphas.end;
    t.frames = params.Frames();
    t.mirrorCode = params.MirrorCode(t.endX);
    BeginTransitionEaseIn(t);
    autoClear = 1;
}
