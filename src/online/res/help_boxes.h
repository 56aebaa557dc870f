// The help-text holders of the online menus: a box under a menu that shows
// the description of the item under the cursor, opens and closes with the
// menu and fetches a new text only when the item (or the line) changes.
// NetHelpBox is keyed by one item and can end the screen with the shared
// fade; NetHelpBox2 is keyed by an item and a line and draws its text in
// the three-line info window.
//
// Both embed the online info box of the menus (`Box`), which must offer:
//   Open(kind, row, variant)   build the frame and take the row's text
//   Close()                    frame released, every field cleared
//   Built()                    the frame animation exists
//   Update()                   step the frame's animations
//   SetRow(row, variant)       take another row's text
//   SetCloseFlag()             the box starts closing
//   DrawCaption(layer)         the text on layer + 2, the frame on + 1
#pragma once
#include <cstdint>

#include "flow/scene_fade.h"
#include "online/res/screen_fade_steps.h"

// The text kinds the holders ask the info box for.
constexpr int32_t kNetHelpBoxTextKind = 2;
constexpr int32_t kNetHelpBox2TextKind = 1;
// NetHelpBox2's window: text at (210, 605) on layer 113, frame on 112.
constexpr int32_t kNetHelpBox2Layer = 111;

template <typename Box>
struct NetHelpBox {
    NetHelpBox() { Reset(); }
    ~NetHelpBox() { box.Close(); }
    NetHelpBox(const NetHelpBox&) = delete;
    NetHelpBox& operator=(const NetHelpBox&) = delete;

    void Reset() {
        state = kNetFadeIdle;
        fadeRequest = false;
        item = 0;
        box.Close();
    }
    void Close() { Reset(); }
    void Open(int32_t selected) {
        Reset();
        box.Open(kNetHelpBoxTextKind, selected, 0);
        item = selected;
        state = kNetFadeOpening;
    }
    // Opening: one step to shown. Shown: a fade request starts the screen
    // fade; otherwise a new item fetches its text. Closing: one step to
    // closed. Fading: the screen fade steps until it ends (faded).
    void Update(int32_t selected) {
        switch (state) {
        case kNetFadeOpening:
            StepBox();
            state = kNetFadeShown;
            break;
        case kNetFadeShown:
            if (fadeRequest) {
                NetMenu_StartScreenFade();
                state = kNetFadeFading;
                break;
            }
            if (selected != item) {
                item = selected;
                box.SetRow(item, 0);
            }
            StepBox();
            break;
        case kNetFadeClosing:
            StepBox();
            state = kNetFadeClosed;
            break;
        case kNetFadeFading:
            if (!SceneFade_Update()) state = kNetFadeFaded;
            break;
        default: break;
        }
    }
    void RequestFade() { fadeRequest = true; }
    void StartClose() { state = kNetFadeClosing; }
    void ReleaseBox() {
        box.Close();
        item = 0;
    }

    int32_t state = kNetFadeIdle;
    bool fadeRequest = false;
    int32_t item = 0;
    Box box;

private:
    void StepBox() {
        if (box.Built()) box.Update();
    }
};

template <typename Box>
struct NetHelpBox2 {
    NetHelpBox2() { Reset(); }
    ~NetHelpBox2() { box.Close(); }
    NetHelpBox2(const NetHelpBox2&) = delete;
    NetHelpBox2& operator=(const NetHelpBox2&) = delete;

    void Reset() {
        state = kNetFadeIdle;
        closeRequest = false;
        requestValue = 0;
        secondCloseRequest = false;
        line = 0;
        item = 0;
        box.Close();
    }
    void Open(int32_t selectedItem, int32_t selectedLine) {
        Reset();
        box.Open(kNetHelpBox2TextKind, selectedItem, selectedLine);
        item = selectedItem;
        line = selectedLine;
        state = kNetFadeOpening;
    }
    // Opening: one step to shown. Shown: either close request sets the box
    // closing; otherwise a new item or line fetches its text. Closing: one
    // step to closed.
    void Update(int32_t selectedItem, int32_t selectedLine) {
        switch (state) {
        case kNetFadeOpening:
            StepBox();
            state = kNetFadeShown;
            break;
        case kNetFadeShown:
            if (closeRequest || secondCloseRequest) {
                box.SetCloseFlag();
                state = kNetFadeClosing;
                break;
            }
            StepBox();
            if (selectedLine != line || selectedItem != item) {
                line = selectedLine;
                item = selectedItem;
                box.SetRow(item, line);
            }
            break;
        case kNetFadeClosing:
            StepBox();
            state = kNetFadeClosed;
            break;
        default: break;
        }
    }
    void StartClose() {
        box.SetCloseFlag();
        state = kNetFadeClosing;
    }
    // Opening, shown or closing: the text and its window.
    void DrawText() {
        if (state >= kNetFadeOpening && state <= kNetFadeClosing) box.DrawCaption(kNetHelpBox2Layer);
    }
    void SetRequest(uint8_t value) {
        closeRequest = true;
        requestValue = value;
    }
    bool IsRunning() const { return state != kNetFadeClosed; }

    int32_t state = kNetFadeIdle;
    bool closeRequest = false;
    uint8_t requestValue = 0;
    bool secondCloseRequest = false;
    Box box;
    int32_t line = 0;
    int32_t item = 0;

private:
    void StepBox() {
        if (box.Built()) box.Update();
    }
};
