// The settings screens that host an option page inside any scene: the pad
// button screen (CPadSetCS) and the keyboard screen (CKeyboardSetCS). The
// owner builds one, calls StartLoad, then Update and Draw every frame until
// IsDone, and Release. The page comes from the option page factory, which
// the menus fill; a screen whose kind has no page is done at once. The page
// draws its own rows' cursor, so the screen has nothing to load: it runs from
// its StartLoad on.
//
// States: 0 idle, 3 running (the page takes input), 4 closing (the page's
// fade-out), 5 done (2, loading, is never entered).
#pragma once
#include <cstdint>
#include <memory>

#include "scene/option_page.h"

enum PadSetScreenState : int32_t {
    kPadSetIdle = 0,
    kPadSetLoading = 2,
    kPadSetRunning = 3,
    kPadSetClosing = 4,
    kPadSetDone = 5,
};

constexpr int32_t kPadSetLayer = 800;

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
    // The owners' last call; the screen holds nothing beyond its page.
    void Release() {}
    bool IsDone() const { return done != 0; }
    // Null when the kind had no page.
    COptionCSComponent* Page() { return page.get(); }

    int32_t state = kPadSetIdle;
    int32_t frame = 0;
    int32_t done = 0;
    int32_t layer = kPadSetLayer;

protected:
    // What the screen does once its page has closed.
    virtual void OnDone() {}

private:
    void PreparePage();

    std::unique_ptr<COptionCSComponent> page;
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
