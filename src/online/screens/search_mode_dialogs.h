// The online top menu's choice of search mode: a band listing the three
// modes and a back row, and, once a mode is picked, a yes/no window showing
// that mode and asking to confirm it. A confirmed mode goes into the
// player's search-mode setting; the owner reads the band's result once it
// has closed.
//
// Both fade in and out over ten frames, move their cursor with up and down
// (pressed, on the pad's own direction inputs or, without a change there,
// the keyboard's direction keys, all pads merged) and answer
// decide and cancel. Cancel first shows the cursor on the way out (back row
// or "no") for five frames. The yes/no window always opens on "no".
//
// Texts are rows of the online top menu's table (root_menu.csv): 14 the
// band's title, 15-17 the mode names, 18 and 19 yes and no, 20 the
// question, 21 the back row, 22-25 the help of each band row; the key
// guide is row 2 of the key table. A missing row draws as an empty text.
#pragma once
#include <cstdint>

#include "scene/scene_menu_cursor.h"

constexpr int32_t kNetSearchModes = 3;
constexpr int32_t kNetSearchModeBackRow = 3;

// The value a mode stands for in the setting (and the icon it shows).
int32_t NetSearchMode_Value(int32_t mode);

// What the player chose last: the mode value, the word after it (cleared
// on every choice) and whether a mode was chosen at all.
struct NetSearchModeSetting {
    uint8_t mode = 0;
    float followingWord = 0.0f;
    bool chosen = false;
};
NetSearchModeSetting& NetSearchModeSetting_Get();

enum NetSearchModeConfirmState : int32_t {
    kNetConfirmOpening = 0,
    kNetConfirmChoosing = 1,
    kNetConfirmClosing = 2,
    kNetConfirmCancelPause = 3,
    kNetConfirmClosed = 4,
};

enum NetSearchModeConfirmChoice : int32_t { kNetConfirmYes = 0, kNetConfirmNo = 1 };

class NetSearchModeConfirm {
public:
    NetSearchModeConfirm();
    // Opening on "no" over the mode (0-2) on layer 500.
    void Open(int32_t shownMode);
    void Reset();
    // One frame; the final result: 1 yes, -1 no, 0 until it has closed.
    int32_t Update();
    void Draw();
    bool IsClosed() const { return state == kNetConfirmClosed; }
    int32_t FinalResult() const { return finalResult; }

    int32_t state = kNetConfirmClosed;
    int32_t layer = 0;
    float open = 0.0f;
    int32_t choice = kNetConfirmNo;
    int32_t mode = 0;
    int32_t finalResult = 0;
    int32_t pendingResult = 0;
    int32_t pause = 0;
    SceneMenuCursor cursor;

private:
    void StepChoosing();
};

enum NetSearchModeDialogState : int32_t {
    kNetModeOpening = 0,
    kNetModeChoosing = 1,
    kNetModeConfirming = 2,
    kNetModeClosing = 3,
    kNetModeBackPause = 4,
    kNetModeClosed = 5,
};

class NetSearchModeDialog {
public:
    NetSearchModeDialog();
    // Opening on layer 400 with no row chosen.
    void Open();
    void Reset();
    void Update();
    void Draw();
    bool IsClosed() const { return state == kNetModeClosed; }
    // 1 once a mode was confirmed (and stored), 0 otherwise.
    int32_t Result() const { return result; }

    int32_t state = kNetModeClosed;
    int32_t layer = 0;
    float open = 0.0f;
    // -1 none, 0-2 a mode, 3 the back row.
    int32_t choice = -1;
    int32_t chosen = 0;
    int32_t result = 0;
    int32_t pause = 0;
    SceneMenuCursor cursor;
    NetSearchModeConfirm confirm;

private:
    void StepChoosing();
    void StepConfirming();
};
