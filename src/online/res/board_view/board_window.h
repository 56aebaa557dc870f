// The frame of the board view: the player-info window ("Window" over the
// online menus' pattern), the key guide on the guide bar and the page line
// above it, shown through two captions, a grow and fade-in on opening and
// the small text drawers the board's pages use (a centred message, the
// player's name at the top right and the player's id).
//
// States: 0 idle, 1 opening, 2 shown, 3 closing, 4 closed. Opening and
// closing end once both movers rest at their end and the key guide caption
// is shown (closed).
//
// Everything draws relative to the board layer base, which the owner sets
// before drawing: the window on the base, captions and the message on base
// + 2, the name and id on base + 3. Game thread only.
#pragma once
#include <cstdint>
#include <string>

#include "online/res/caption.h"
#include "online/screens/info_box.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_refs.h"
#include "online/ui/pos_movers.h"

enum NetBoardWindowState : int32_t {
    kNetBoardWindowIdle = 0,
    kNetBoardWindowOpening = 1,
    kNetBoardWindowShown = 2,
    kNetBoardWindowClosing = 3,
    kNetBoardWindowClosed = 4,
};

// The captions' messages on opening.
constexpr int32_t kNetBoardTitleMessage = 41;
constexpr int32_t kNetBoardPageMessage = 51;
// The key guide of the message pages.
constexpr int32_t kNetBoardMessageTitle = 45;
constexpr int32_t kNetBoardOpenSteps = 7;
constexpr int32_t kNetBoardMessageX = 640, kNetBoardMessageY = 351;
constexpr int32_t kNetBoardPageLineX = 160, kNetBoardPageLineY = 626;
constexpr int32_t kNetBoardNameRight = 1080, kNetBoardNameY = 104;
constexpr uint32_t kNetBoardNameColour = 0xFF64FFFFu;
constexpr int32_t kNetBoardIdX = 113, kNetBoardIdY = 195;
// The id's height, and where it ends at the latest: the profile picture's
// plate stands from x 238 (the picture from 192, its left columns clear).
constexpr int32_t kNetBoardIdHeight = 18, kNetBoardIdRight = 230;

void NetBoardWindow_SetLayerBase(int32_t base);
int32_t NetBoardWindow_LayerBase();

// The key guide's caption message for the view's kind (1 or 2) and its two
// flags (first: the tab has a list; second: the record's title flag):
// kind 1 gives 41, 43 (second only), 42 (first only), 44 (both), kind 2
// the same order from 46; any other kind 44.
int32_t NetBoardWindow_TitleIndex(bool first, int32_t kind, bool second);
// The key guide of a title index: its key-table row, after "prefix " when
// the prefix is not empty.
std::string NetBoardWindow_TitleText(int32_t titleIndex, const std::string& prefix);
// "<key 57 + page><page + 1><key 63><count><key 64>"; missing rows are empty.
std::string NetBoardWindow_PageLine(int32_t page, int32_t count);

class NetBoardWindow {
public:
    NetBoardWindow();
    NetBoardWindow(const NetBoardWindow&) = delete;
    NetBoardWindow& operator=(const NetBoardWindow&) = delete;

    // State 0, both movers and captions reset, the window let go.
    void Reset();
    // Reset, the window built again over the online pattern, then Start.
    void Open();
    // Grow 0 -> 100 and alpha 0 -> 255 in 7 steps; the key guide caption
    // (message 41, on the guide bar) and the page caption (message 51, free
    // text); state 1.
    void Start();
    void Update();
    // Both movers run back, the key guide caption finishes; state 3.
    void StartClose();
    void SetState(int32_t value) { state = value; }

    // The window centred on the screen, when built.
    void DrawFrame();
    // The key guide of the title index (with its prefix) and the page line.
    void DrawLines(int32_t titleIndex, int32_t page, int32_t count, const std::string& prefix);
    // The frame, then with lines the key guide for (kind, first, second)
    // and the page line.
    void DrawResult(int32_t page, int32_t count, bool first, int32_t kind, bool second, bool withLines,
                    const std::string& prefix);

    int32_t state = kNetBoardWindowIdle;
    CPowPosMover grow;
    CPowPosMover alpha;
    NetCaption title;
    NetCaption pageLine;
    NetPlayerInfoFrame frame;
};

// The text centred on (640, 351) on base + 2.
void NetBoardWindow_DrawMessage(const char* text);
// Ranking text `row` as the centred message.
void NetBoardWindow_DrawRankingMessage(int32_t row);
// Ranking text 104 and the player's name exactly as the record holds it,
// right-aligned to x 1080 at y 104 on base + 3, in 0xFF64FFFF; an empty
// name draws nothing.
void NetBoardWindow_DrawNameRight(const std::string& name);
// The player's id text at (113, 195) on base + 3, in white.
void NetBoardWindow_DrawPlayerId(const NetPlayerIdRef& id);

// Literal mode while it lives, for texts from another player's machine: no
// tags and no replaced words; the switches come back as they were.
class NetBoardLiteralTexts {
public:
    NetBoardLiteralTexts();
    ~NetBoardLiteralTexts();
    NetBoardLiteralTexts(const NetBoardLiteralTexts&) = delete;
    NetBoardLiteralTexts& operator=(const NetBoardLiteralTexts&) = delete;

private:
    NetLiteralSwitches kept_;
};
