// The cursors that float over an online screen rather than sit on a row:
// they fade in where they are opened, glide to the rows the screen names and
// fade out when it closes them; and the page dots under a paged list.
//
// - NetMemberCursor: a looping animation on each row it has visited (nine
//   at the most, keyed by the row's y), a leave animation on the row it
//   left; from the shared member set over the cursor pattern data.
// - NetRankingCursor, NetReplayCursor: one "Cursor" animation each from
//   their shared sets; the replay cursor also lights a mark on each filled
//   row.
// - NetPageDots: a row of dots centred at y 120, the current one lit.
//
// The shared sets belong to the online resources' load: it activates and
// builds them over "grpdat/System/cursor_ef00.pat" and releases them when
// the online menus close. A cursor whose set is not active neither moves
// nor draws. States: 0 cleared, 1 fading in, 2 shown, 3 fading out, 4
// closed. Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/dx_texture.h"
#include "online/ui/pos_movers.h"

class CPaniData;
class CPaniData_Anime;
class CPaniData_AnimeManager;

enum NetFloatCursorState : int32_t {
    kNetFloatCleared = 0,
    kNetFloatOpening = 1,
    kNetFloatShown = 2,
    kNetFloatClosing = 3,
    kNetFloatClosed = 4,
};

constexpr int32_t kNetMemberCursorRows = 9;
constexpr int32_t kNetReplayCursorMarks = 10;

class NetMemberCursor {
public:
    struct Row {
        bool used = false;
        int32_t key = 0;
        CPaniData_Anime* anime = nullptr;
    };

    void Open(int32_t x, int32_t y);
    void MoveToX(int32_t x);
    void MoveToY(int32_t y);
    void RequestClose() { closeRequest = true; }
    void Update();
    void Draw(int32_t offsetX);
    void Clear();
    // Forgets the rows (their animations stay in the shared set).
    void ReleaseRows();
    // The row at y: its appear animation again when it has one, otherwise
    // the last free row takes it; with none free, nothing.
    void TakeRow(int32_t y);

    // The shared set over the cursor pattern data (emptied first), and its
    // release.
    static void ActivateSet(CPaniData* pattern);
    static void ReleaseSet();
    static const CPaniData_AnimeManager& Set();

    int32_t state = kNetFloatCleared;
    int32_t layer = 0;
    bool closeRequest = false;
    int32_t targetX = 0;
    int32_t targetY = 0;
    CPosMover x, y, alpha;
    std::array<Row, kNetMemberCursorRows> rows{};
};

// The ranking and the replay cursor: one "Cursor" at x 640 that glides in
// y between the rows.
class NetRowGlideCursor {
public:
    void MoveToY(int32_t y);
    void RequestClose() { closeRequest = true; }
    void Clear();

    int32_t state = kNetFloatCleared;
    int32_t layer = 0;
    bool closeRequest = false;
    CPosMover x, y, alpha;

protected:
    // At (640, y), fading in; the layer stays.
    void OpenAt(int32_t y);
};

class NetRankingCursor : public NetRowGlideCursor {
public:
    // At (640, y) on layer 108.
    void Open(int32_t unusedX, int32_t y, int32_t unusedLayer);
    void Update();
    void Draw();

    static void BuildSet(CPaniData* pattern);
    static void ReleaseSet();
    static const CPaniData_AnimeManager& Set();
};

class NetReplayCursor : public NetRowGlideCursor {
public:
    // At (640, y): the x its callers pass is not used.
    void Open(int32_t /*x*/, int32_t y) { OpenAt(y); }
    // Marks 0 to rows - 1 shown.
    void SetCount(int32_t rows) { count = rows; }
    void Update();
    // The cursor on layer, the marks beneath it.
    void Draw(int32_t drawLayer);
    // Mark i at (640, 147 + 60 i); or one mark at (640, y).
    static void PlaceMarks();
    static void PlaceMark(int32_t y, int32_t i);
    void Clear();

    static void BuildSet(CPaniData* pattern);
    static void ReleaseSet();
    static const CPaniData_AnimeManager& Set();

    int32_t count = 0;
};

class NetPageDots {
public:
    // Seven dots, the first lit, fading in.
    void Open();
    void FadeIn();
    void RequestClose() { closeRequest = true; }
    void Update();
    // 18 pixels a dot after the first's 16; 0 without dots.
    int32_t Width() const;
    // The dots from the online icon sheet; nothing without it.
    void Draw(DxTexHandle iconSheet) const;
    void Reset();

    int32_t state = kNetFloatCleared;
    int32_t current = 0;
    int32_t count = 0;
    bool closeRequest = false;
    CNetworkMenuCommonMover alpha;
};
