// The talk message window's frame: a pattern animation, not a drawn box. This
// controller rebuilds the frame lists of three animations (window,
// secondary window, balloon tail) as the window opens, idles, changes to the
// speaker's style, shows a tail toward the speaker, fades, hides and closes.
// The animation manager that owns the three draws them. Every operation
// before Bind (or after Unbind) does nothing.
#pragma once
#include <cstdint>

#include "gfx/eased_movers.h"

class CPaniData_Anime;

class TalkWindowFrame {
public:
    enum State : int32_t {
        kOff = 0,
        kOpening = 1,
        kSecondaryOpening = 2,
        kClosing = 3,
        kFadingIn = 4,
        kFadingOut = 5,
        kHidden = 6,
        kIdle = 7,
    };
    // Style 1 the message window, 2 the ending window; others the basic frame.
    enum Style : int32_t { kStyleMessage = 1, kStyleEnding = 2 };
    static constexpr int32_t kNoKind = -10000;
    static constexpr int32_t kLayer = 768;

    void Bind(CPaniData_Anime* window, CPaniData_Anime* secondary, CPaniData_Anime* tail, int32_t style);
    void Unbind();
    void ResetWindowAnim();
    void ClearWindowAnim();
    void OpenWindow();
    void ShowIdle();
    void OpenSecondary();
    void CloseWindow();
    // The speaker's window kind and tail (-1 none); immediate shows the idle
    // frame at once.
    void SetWindow(int32_t kind, int32_t tail, bool immediate);
    void FadeOutWindow();
    void FadeInWindow();
    // Hides (pausing the animations) or shows again where it was.
    void HideWindow(bool hide);
    bool IsBusy() const;
    void Update();
    bool Bound() const { return window_ != nullptr; }
    // Both the window and its secondary window exist: only such a window opens.
    bool Complete() const { return window_ && secondary_; }

    int32_t state = kOff;
    int32_t savedState = kOff;
    int32_t kind = kNoKind;
    int32_t tail = kNoKind;
    int32_t previousKind = kNoKind;
    int32_t previousTail = kNoKind;
    int32_t style = 0;
    int32_t layer = kLayer;
    AlphaFade fade;

private:
    void ForgetKinds();
    void StartClose();
    void BuildTail(bool delayed);

    CPaniData_Anime* window_ = nullptr;
    CPaniData_Anime* secondary_ = nullptr;
    CPaniData_Anime* tail_ = nullptr;
};
