// The pattern animations of a talk scene: letterbox bars, the key-wait marks
// at the end of a message, the board that covers the battle stage behind a
// talk and the chapter title plate. Each object drives one animation that
// the engine made in its animation manager over the talk pattern data: it
// rebuilds the frame list, fades the alpha and pauses or resumes it. The
// engine steps and draws the manager.
#pragma once
#include <cstdint>

#include "gfx/eased_movers.h"

class CPaniData_Anime;

class CTalkPAniObjectBase {
public:
    CTalkPAniObjectBase() = default;
    virtual ~CTalkPAniObjectBase() = default;
    CTalkPAniObjectBase(const CTalkPAniObjectBase&) = delete;
    CTalkPAniObjectBase& operator=(const CTalkPAniObjectBase&) = delete;

    // No fade, alpha 255, no animation.
    virtual void Init();
    virtual void DetachAnime() { anime = nullptr; }
    // No fade, alpha 255 and an empty frame list.
    virtual void Reset();
    // Fades in or out at 8 a frame; immediate changes nothing (the caller
    // sets the alpha it wants).
    virtual void FadeIn(bool immediate);
    virtual void FadeOut(bool immediate);
    // One fade step; the animation takes the alpha.
    virtual void Update();
    virtual void StartA() {}
    virtual void StartB() {}
    // An animation with frames plays unless paused.
    virtual void SetPaused(bool paused);
    // Frames, no fade and not at its end.
    virtual bool IsActive() const;

    // The engine hands the animation over with the layer it draws on.
    void Attach(CPaniData_Anime* animation, int32_t drawLayer) {
        anime = animation;
        layer = drawLayer;
    }

    CPaniData_Anime* anime = nullptr;
    int32_t layer = 0;
    AlphaFade fade;

protected:
    void StepFade();
};

// Letterbox bars: open (six frames, then one steady frame), show at once,
// close with or without the bars flag, fade. Mode 2 makes every start and
// fade do nothing.
class CTalkCinemaScape final : public CTalkPAniObjectBase {
public:
    enum State : int32_t {
        kIdle = 0,
        kOpening = 1,
        kShown = 2,
        kClosing = 3,
        kClosingPlain = 4,
        kFadingIn = 5,
        kFadingOut = 6,
        kDone = 7,
    };
    static constexpr int32_t kLayer = 480;

    void Bind(CPaniData_Anime* animation, int32_t drawMode) {
        Attach(animation, kLayer);
        mode = drawMode;
    }
    void Init() override;
    void Reset() override;
    void FadeIn(bool immediate) override;
    void FadeOut(bool immediate) override;
    void Update() override;
    // Open.
    void StartA() override;
    // Close; bars that never opened do not close.
    void StartB() override;
    void ShowAtOnce();
    void CloseWithoutBars();
    bool IsActive() const override;

    int32_t state = kIdle;
    int32_t barsFlag = 0;
    int32_t mode = 0;

private:
    bool Disabled() const { return mode == 2; }
    void Build(int32_t first, int32_t count);
};

// The family that starts by rebuilding its frames and appending an end tag.
class CTalkPAniObjectSimple : public CTalkPAniObjectBase {
public:
    void StartA() override;
    void StartB() override;
    virtual void BuildFramesA() = 0;
    virtual void BuildFramesB() = 0;

private:
    void Restart();
};

// The mark that waits for the key: four frames looping; it plays unless
// suppressed or paused.
class CTalkMessageKeyWaitMark final : public CTalkPAniObjectSimple {
public:
    void SetPaused(bool paused) override;
    void BuildFramesA() override;
    void BuildFramesB() override;
    void SetSuppressed(bool flag);

    bool suppressed = false;
    bool paused = false;
};

// The mark of the automatic message mode: four other frames looping.
class CTalkMessageKeyWaitMarkAuto final : public CTalkPAniObjectSimple {
public:
    void BuildFramesA() override;
    void BuildFramesB() override {}
};

// The board over the battle stage: it starts once while the stage is shown
// behind the talk and holds still whenever it is not.
class CTalkStageBgBoard final : public CTalkPAniObjectSimple {
public:
    void Init() override { started = 0; }
    void Update() override;
    void BuildFramesA() override;
    void BuildFramesB() override { started = 0; }

    int32_t started = 0;
    // Whether the battle stage is shown behind the talk; none: it is not.
    bool (*stageShown)() = nullptr;
};

// The chapter title plate: seven frames in, the same seven back out. Only a
// plate that came in goes back out: closing a window opened without its
// title shows no plate.
class CTalkTitle final : public CTalkPAniObjectSimple {
public:
    void Init() override;
    void StartA() override;
    void StartB() override;
    void BuildFramesA() override;
    void BuildFramesB() override;

    bool shown = false;
};
