// The controller select screen of the versus set-ups: every connected pad
// stands as a controller picture in a middle column; its owner pushes it to
// the player 1 side (left) or the player 2 side (right) and confirms. The
// outcome goes into the player-to-pad table.
//
// Modes: 1 one pad picks one side; 2 two pads pick both sides; 3 one pad
// picks and a pad already on the other side is confirmed with it; 4 one pad,
// player 1's side only.
// States: 2 loading (fade in over 8 frames), 3 choosing, 4 decided (30
// frames), 5 closing decided and 6 closing cancelled (fade out over 8
// frames, then the result), 7 failed; 0 inactive.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/dx_texture.h"
#include "scene/scene_resource_thread.h"

enum PadSelectMode : int32_t {
    kPadSelectOff = 0,
    kPadSelectOneSide = 1,
    kPadSelectBothSides = 2,
    kPadSelectWithPartner = 3,
    kPadSelectPlayer1Only = 4,
};

enum PadSelectState : int32_t {
    kPadSelectInactive = 0,
    kPadSelectLoading = 2,
    kPadSelectChoosing = 3,
    kPadSelectDecided = 4,
    kPadSelectClosing = 5,
    kPadSelectCancelling = 6,
    kPadSelectFailed = 7,
};

enum PadSelectResult : int32_t {
    kPadSelectRunning = 0,
    kPadSelectDone = 1,
    kPadSelectCancelled = 2,
};

constexpr int32_t kPadSelectPads = 4;
constexpr int32_t kPadSelectLayer = 100;

struct PadSelectPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class CPadSelect {
public:
    CPadSelect();
    virtual ~CPadSelect();

    void Reset(int32_t mode);
    void StartLoad();
    void Update();
    void Draw();
    void Release();
    // Each chosen pad becomes its side's pad in the player-to-pad table.
    void Commit();
    // Clears the pad's choice and its side's confirmation; back to the column.
    void PlaceInColumn(int32_t pad);
    bool IsSideFree(int32_t side) const;
    // The number of chosen pads fits the mode and some pad is present.
    bool IsSelectionValid() const;
    // The first present pad other than the players' with START pressed; -1.
    int32_t FindNewPad() const;

    int32_t confirmed[2] = {};
    int32_t choice[kPadSelectPads] = {-1, -1, -1, -1};
    int32_t present[kPadSelectPads] = {};
    PadSelectPoint pos[kPadSelectPads];
    PadSelectPoint target[kPadSelectPads];
    int32_t loaded = 0;
    int32_t loaderDone = 0;
    int32_t mode = kPadSelectOff;
    int32_t result = kPadSelectRunning;
    int32_t decidedSide = 0;
    int32_t alpha = 0;
    int32_t layer = kPadSelectLayer;
    int32_t presentCount = 0;
    int32_t state = kPadSelectInactive;
    int32_t frame = 0;
    DxTexHandle frameSheet = nullptr;
    DxTexHandle pictureSheet = nullptr;

private:
    class Loader;

    void SetState(int32_t next);
    void UpdatePresence();
    PadSelectPoint ColumnPosition(int32_t pad) const;
    void StepLoading();
    void StepChoosing();
    void StepPad(int32_t pad);
    void Confirm(int32_t pad, int32_t side);
    void StepClosing();
    bool MakeTextures();
    void DrawPad(int32_t pad, uint32_t colour) const;

    Loader* loader = nullptr;
};

CPadSelect& PadSelect_Get();

// Which controller pictures the screen shows: 1 for the sheet with the
// console-style controller, otherwise the other one. Set by the options.
extern int32_t g_PadSelectGlyphStyle;
