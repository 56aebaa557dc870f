// The settings screens that host an option page inside any scene: the pad
// button screen (CPadSetCS) and the keyboard screen (CKeyboardSetCS). The
// owner builds one, calls StartLoad, then Update and Draw every frame until
// IsDone, and Release. The page comes from the option page factory, which
// the menus fill; a screen whose kind has no page is done at once.
//
// States: 0 idle, 2 loading (the cursor animation's pattern file is read on a
// loader thread), 3 running (the page takes input), 4 closing (the page's
// fade-out), 5 done.
#pragma once
#include <cstdint>
#include <memory>

#include "scene/option_page.h"
#include "scene/scene_resource_thread.h"
#include "sprite/pani_anime.h"

enum PadSetScreenState : int32_t {
    kPadSetIdle = 0,
    kPadSetLoading = 2,
    kPadSetRunning = 3,
    kPadSetClosing = 4,
    kPadSetDone = 5,
};

constexpr int32_t kPadSetLayer = 800;
constexpr const char* kPadSetCursorPattern = "./grpdat/MainMenuCS/honoo00.pat";

class CPadSetScreen {
public:
    explicit CPadSetScreen(int32_t pageKind);
    virtual ~CPadSetScreen();
    CPadSetScreen(const CPadSetScreen&) = delete;
    CPadSetScreen& operator=(const CPadSetScreen&) = delete;

    void StartLoad();
    // Once a frame; 1.
    int32_t Update();
    void Draw();
    void Release();
    bool IsDone() const { return done != 0; }
    // Null when the kind had no page.
    COptionCSComponent* Page() { return page.get(); }

    int32_t state = kPadSetIdle;
    int32_t frame = 0;
    int32_t loaded = 0;
    int32_t done = 0;
    int32_t layer = kPadSetLayer;

protected:
    // What the screen does once its page has closed.
    virtual void OnDone() {}

private:
    class Loader;

    void StepLoading();
    void PreparePage();
    void BuildCursor();

    std::unique_ptr<COptionCSComponent> page;
    CPaniData patterns;
    CPaniData_AnimeManager animations;
    std::unique_ptr<Loader> loader;
};

// The pad button screen for one pad (the controller page's); once closed, the
// settings record's pad rows are applied.
class CPadSetCS : public CPadSetScreen {
public:
    explicit CPadSetCS(int32_t pad);

protected:
    void OnDone() override;
};

// The keyboard screen over the keyboard page.
class CKeyboardSetCS : public CPadSetScreen {
public:
    CKeyboardSetCS();
};
