// The frame every window over a player-match room shares (the room menu,
// its member window and its room setting window, the notice window, some
// online dialogs): how far the window is open, how it fades and on which
// layer it draws. A window opens in ten steps of a tenth of its height and
// closes in the same steps, ending one frame after it reached 0; drawn in
// one of five window styles with everything white at the frame's alpha.
//
// States: 0 closed, 1 opening, 2 open, 3 closing. Game thread only.
#pragma once
#include <cstdint>

enum NetExtraFrameState : int32_t {
    kExtraFrameClosed = 0,
    kExtraFrameOpening = 1,
    kExtraFrameOpen = 2,
    kExtraFrameClosing = 3,
};

enum NetExtraFrameStyle : int32_t {
    kExtraStyleCaption = 0,  // full-width window with its caption bar
    kExtraStylePlain = 1,    // the frame alone, the caption at its lower right
    kExtraStyleTitled = 2,   // titled window of the given size
    kExtraStyleBoxed = 3,    // titled window, the caption as the bottom bar
    kExtraStyleBanner = 4,   // 800-wide banner with the bottom caption bar
};

constexpr int32_t kExtraFrameLayer = 500;
constexpr int32_t kExtraMenuLayer = 1106;
constexpr int32_t kExtraWindowLayer = 1116;

class CPlayerMatchExtraMenuBase {
public:
    void Reset();
    // Closed at once, on the start layer; height and top stay.
    void Shut();
    // From closed only: opening from 0.
    void Open();
    // From any state but closed: closing from where it is.
    void Close();
    // One frame of the opening or closing.
    void Step();
    // Nothing while closed or for a style outside 0-4; width and height are
    // read only by styles 2 and 3.
    void Draw(const char* title, const char* caption, int32_t style, int32_t boxWidth = 0,
              int32_t boxHeight = 0) const;
    // Opaque white scaled by the alpha.
    uint32_t Colour() const;
    // The height shown: the height scaled by the alpha.
    int32_t OpenHeight() const { return int32_t(float(height) * alpha); }
    bool IsOpen() const { return state == kExtraFrameOpen; }
    bool IsClosed() const { return state == kExtraFrameClosed; }

    int32_t value = 0;
    int32_t height = 100;
    int32_t width = 1182;
    int32_t inset = 49;
    int32_t top = 310;
    int32_t layer = kExtraFrameLayer;
    float alpha = 0.0f;
    int32_t state = kExtraFrameClosed;
};
