// An option page a settings screen hosts (the pad button page, the keyboard
// page): the host opens it, steps and draws it every frame, and starts its
// closing once it reports that the player left. The host sets where and how
// the page shows and runs its fade: in over kOptionPageFadeSteps frames while
// open, out as long once closing.
#pragma once
#include <cstdint>

constexpr int32_t kOptionPageFadeSteps = 4;
constexpr int32_t kOptionPageLeft = -1;

class COptionPage {
public:
    virtual ~COptionPage() = default;

    virtual void Open() = 0;
    // Once, when the hosting screen is built.
    virtual void Init() {}
    // Once a frame; kOptionPageLeft when the player leaves the page.
    virtual int32_t Update() = 0;
    virtual void Draw() = 0;

    void StartClosing() {
        closing = 1;
        fadeCounter = 0;
    }
    // One frame of the fade; the page is closed once its fade-out has run.
    void StepFade() {
        if (fadeCounter < fadeSteps) ++fadeCounter;
        const int32_t shown = fadeCounter * 255 / fadeSteps;
        alpha = closing ? 255 - shown : shown;
        if (closing && fadeCounter >= fadeSteps) closed = 1;
    }

    int32_t style = 0;
    int32_t layer = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t alpha = 0;
    int32_t fadeSteps = kOptionPageFadeSteps;
    int32_t fadeCounter = 0;
    int32_t closing = 0;
    int32_t closed = 0;
};
