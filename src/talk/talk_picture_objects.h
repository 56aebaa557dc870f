// The still pictures of a talk scene: the background, the standing
// characters, the event pictures and the speaker portrait. Each owns one
// texture and a TalkPictureSprite that moves, fades, tints and mirrors it.
// Pictures are decoded and made into textures where they are loaded, which
// is the game thread's step. A picture that fails to load leaves its object
// without a texture; steps, draws and hides of such an object do nothing.
#pragma once
#include <cstdint>
#include <string>

#include "talk/talk_cg_params.h"
#include "talk/talk_picture_sprite.h"

// Built paths at or above this many bytes (with the terminator) are refused.
constexpr size_t kTalkPicturePathCapacity = 268;

// One eased move together with a fade over the same frames.
struct TalkTransition {
    int32_t vAnchor = 0;
    int32_t startX = 0, startY = 0;
    int32_t endX = 0, endY = 0;
    int32_t startAlpha = 0, endAlpha = 0;
    int32_t frames = 0;
    // 0 clears and 1 sets the mirror flag; any other code keeps it.
    int32_t mirrorCode = -1;
    // -1 keeps the layer.
    int32_t layer = -1;
};

class CTalkCharaCGObject {
public:
    CTalkCharaCGObject() { ResetAll(); }
    virtual ~CTalkCharaCGObject();
    CTalkCharaCGObject(const CTalkCharaCGObject&) = delete;
    CTalkCharaCGObject& operator=(const CTalkCharaCGObject&) = delete;

    // Clear, then ResetAll.
    virtual void Release();
    // Frees the texture; ids -1, size 0, auto-clear off. Position, alpha and
    // tint stay.
    virtual void Clear();
    // One sprite step; an auto-clearing object clears itself once its move
    // and fade are both over.
    virtual void Update();
    virtual void Draw(int32_t dx, int32_t dy) const;
    // A texture is loaded and it moves or fades.
    virtual bool IsBusy() const;
    // The face picture of character id, face sub.
    virtual std::string MakeImagePath(int32_t id, int32_t sub) const;

    // Frees the current texture and loads the picture (its extension is
    // probed); false when the path is too long or the picture cannot be
    // loaded, the object then having no texture.
    bool LoadTexture(const std::string& path);
    // Loads the picture of (id, sub) when either changes; without a change
    // answers whether a texture is loaded.
    bool SetImage(int32_t id, int32_t sub);
    // Decelerating (ease out) or accelerating (ease in) move and fade; the
    // horizontal anchor is cleared.
    void BeginTransitionEaseOut(const TalkTransition& t) { BeginTransition(t, kTalkCurveDecelerate); }
    void BeginTransitionEaseIn(const TalkTransition& t) { BeginTransition(t, kTalkCurveAccelerate); }
    void SetMirrorCode(int32_t code);
    // Hands the texture out without freeing it; size 0.
    DxTexHandle DetachTexture();
    // Frees the texture and resets everything (layer -1).
    void ResetAll();
    bool HasTexture() const { return sprite.texture != nullptr; }

    int32_t imageId = -1;
    int32_t subId = -1;
    TalkPictureSprite sprite;
    int32_t autoClear = 0;

protected:
    void FreeTexture();
    // The state of a picture loaded while the object had none: no move,
    // at (0, 0), untinted.
    void ResetForFirstPicture();
    // A hide of the picture at its current point over the fade of alphas.
    TalkTransition StayingTransition(int32_t vAnchor, TalkAlphas alphas, int32_t frames) const;

private:
    void BeginTransition(const TalkTransition& t, int32_t curve);
};

class CTalkBG : public CTalkCharaCGObject {
public:
    // "BattleRes/talk/st_bg/<name>", centred and faded in on layer 256.
    bool ShowBG(const char* name, const TalkBgParam& params);
    // Fades out where it stands and clears itself; false without a picture.
    bool HideBG(const TalkBgParam& params);
};

class CTalkEventCG : public CTalkCharaCGObject {
public:
    // "BattleRes/talk/st_ev/<name>", centred and faded in on the layer of the
    // record's layer digit.
    bool ShowEventCG(const char* name, const TalkEventShowParam& params);
    bool HideEventCG(const TalkEventHideParam& params);
};

class CTalkSpeakerCG : public CTalkCharaCGObject {
public:
    // The portrait is drawn from its top-left corner at the given size on
    // layer 770; the face is loaded with SetImage first.
    void ShowSpeaker(const TalkTransition& t, int32_t width, int32_t height);
    void HideSpeaker(const TalkTransition& t, int32_t width, int32_t height);
};

// Vertical shake kinds 1, 2, 11, 12 and horizontal 3, 4, 13, 14: half a sine
// (period 12) or a whole one (period 6) of 40 pixels over 24 frames; odd
// kinds go up or left.
struct TalkCharaShake {
    int32_t kind = 0;
    int32_t x = 0, y = 0;
    int32_t counter = 0;
    int32_t period = 0;
    int32_t steps = 0;
    int32_t amplitude = 0;
    int32_t sign = 0;
};

class CTalkChara : public CTalkCharaCGObject {
public:
    void Release() override;
    void Clear() override;
    // The delayed face, the shake, the sprite step and the auto-clear check.
    void Update() override;
    void Draw(int32_t dx, int32_t dy) const override;
    bool IsBusy() const override;

    // Shows face of character id; a delayed face with a delay of 0 or more
    // is kept to be shown when the countdown ends (face < 0 only schedules).
    bool SetFace(int32_t id, int32_t face, int32_t delayedFace, int32_t delay);
    // Counting: one frame of the countdown; otherwise the pending face now.
    void TickDelayedFace(bool counting);
    // Starts a shake of the kind (0 stops); a mirrored character swaps the
    // horizontal directions. Unknown kinds become kind 1, with kind 1's
    // course only when mirrored.
    bool StartShake(bool mirrored, int32_t kind);
    void StopShake() { shake = TalkCharaShake{}; }
    // Enter and exit by motion code: slides and fades on the configured
    // positions; an exit clears the character when it is over.
    void EnterChara(int32_t code, const TalkCharaEnterParam& params);
    void ExitChara(int32_t code, const TalkCharaExitParam& params);

    TalkCharaShake shake;
    int32_t delayedCountdown = -1;
    int32_t delayedFace = 0;

private:
    void CancelDelayedFace();
    void StepShake();
};
