// The online menus' lists whose rows come in one after the other: each row
// slides 30 pixels in from the left while it fades in (4 steps each), two
// frames after the row above it; a row can be nudged 15 pixels to the right
// (5 steps) to show it is chosen and let back; on closing every row fades
// out, and the list reports closed once all of them are gone.
//
// NetRevealList is a column of row icons (the online top menu's), one kind a
// row; NetRevealTextList a column of short texts. Both hold eight rows, of
// which Open uses the first `count` (held to 0-8); every "all rows" test
// walks only those.
//
// List states: 0 idle, 1 appearing, 2 shown, 3 closing, 4 closed (a closed
// list stays closed until Clear or Open).
#pragma once
#include <array>
#include <cstdint>

#include "online/ui/pos_movers.h"

constexpr int32_t kNetRevealRows = 8;
constexpr int32_t kNetRevealTextBytes = 48;

enum NetRevealListState : int32_t {
    kNetRevealIdle = 0,
    kNetRevealAppearing = 1,
    kNetRevealShown = 2,
    kNetRevealClosing = 3,
    kNetRevealClosed = 4,
};

enum NetRevealRowState : int32_t {
    kNetRevealRowIdle = 0,
    kNetRevealRowAppearing = 1,
    kNetRevealRowShown = 2,
    kNetRevealRowNudging = 3,
    kNetRevealRowNudged = 4,
    kNetRevealRowNudgingBack = 5,
    kNetRevealRowFading = 6,
    kNetRevealRowGone = 7,
};

enum NetRevealTextRowState : int32_t {
    kNetRevealTextRowIdle = 0,
    kNetRevealTextRowAppearing = 1,
    kNetRevealTextRowShown = 2,
    kNetRevealTextRowFading = 3,
    kNetRevealTextRowGone = 4,
};

// How a row of either list comes in and goes: it waits its delay, then
// slides from 30 pixels left of x to x while its alpha runs from 0 to 255,
// 4 steps each; it fades out by running the alpha back.
struct NetRevealMotion {
    void Clear();
    // Where and when the row comes in (Restart starts it).
    void Place(int32_t newStartDelay, int32_t atX, int32_t atY);
    // From the start delay again.
    void Restart();
    // One frame of coming in; true once slide and alpha have landed.
    bool StepIn();
    void StartFade() { alpha.PlayBack(); }
    // One frame of fading; true once the alpha has run back.
    bool StepFade();
    int32_t SlideX() const { return int32_t(slide.pos); }
    // The alpha mover's position as a byte.
    uint32_t Alpha() const;

    int32_t startDelay = 0;
    int32_t delay = 0;
    int32_t x = 0;
    int32_t y = 0;
    CPowPosMover slide;
    CPowPosMover alpha;
};

// One icon row.
class NetRevealListRow {
public:
    NetRevealListRow();
    void Clear();
    // Cleared, then appearing after startDelay frames at (x, y).
    void Open(int32_t startDelay, int32_t atX, int32_t atY, int32_t kind);
    // Appearing again from its start delay.
    void Restart();
    void Update();
    // The kind's icon, while the row is appearing, shown, nudged or fading.
    void Draw(bool dim) const;
    void RequestFade() { fadeRequest = true; }
    void SetNudge() { nudgeRequest = true; }
    void ClearNudge() { nudgeRequest = false; }

    int32_t state = kNetRevealRowIdle;
    int32_t iconKind = 0;
    bool fadeRequest = false;
    bool nudgeRequest = false;
    NetRevealMotion motion;
    CPosMover nudge;

private:
    void StartNudge();
    void StartNudgeBack();
    void StartFade();
};

class NetRevealList {
public:
    NetRevealList() { Clear(); }

    // Cleared, then rows 0 to count - 1 appearing: row i after 2 i frames at
    // (130, 92 + 40 i) with icon kind i.
    void Open(int32_t count);
    // The rows of the count held opened again the same way, without clearing.
    void Fill();
    void Update();
    // The rows in use while the list is appearing, shown or closing.
    void Draw(bool dim) const;
    // Taken once the list is shown.
    void RequestClose() { closeRequest = true; }
    // Every row starts fading now.
    void CloseNow();
    void SetNudge(int32_t row);
    void ClearNudge(int32_t row);
    void Clear();

    int32_t state = kNetRevealIdle;
    int32_t count = 0;
    bool closeRequest = false;
    std::array<NetRevealListRow, kNetRevealRows> rows;

private:
    bool AllRowsIn(int32_t a, int32_t b) const;
    void UpdateRows();
};

// One text row.
class NetRevealTextListRow {
public:
    NetRevealTextListRow();
    void Clear();
    // Cleared, then appearing after startDelay frames at (x, y) with a copy
    // of the text (cut to 47 bytes at a whole character).
    void Open(int32_t startDelay, const char* newText, int32_t atX, int32_t atY);
    void Restart();
    void Update();
    // While appearing, shown or fading; half the alpha when dimmed.
    void Draw() const;
    void RequestFade() { fadeRequest = true; }

    int32_t state = kNetRevealTextRowIdle;
    int32_t dim = 0;
    char text[kNetRevealTextBytes] = {};
    bool fadeRequest = false;
    NetRevealMotion motion;
};

class NetRevealTextList {
public:
    NetRevealTextList() { Clear(); }

    static int32_t RowX();
    static int32_t RowY(int32_t row);

    // Cleared, then rows 0 to count - 1 appearing: row i after 2 i frames at
    // (54, 118 + 48 i) with texts[i] (a null text is an empty row).
    void Open(int32_t count, const char* const* texts);
    // The same without clearing first.
    void Fill(int32_t count, const char* const* texts);
    void Update();
    void Draw() const;
    // Row i at full alpha, every other row in use dimmed; all undimmed.
    void Select(int32_t row);
    void UnselectAll();
    void RequestClose() { closeRequest = 1; }
    // Every row starts fading now; the other form only when a close was
    // requested.
    void CloseNow();
    void CloseIfRequested();
    void Clear();

    int32_t state = kNetRevealIdle;
    int32_t closeRequest = 0;
    int32_t count = 0;
    std::array<NetRevealTextListRow, kNetRevealRows> rows;

private:
    bool AllRowsIn(int32_t rowState) const;
    void UpdateRows();
};
