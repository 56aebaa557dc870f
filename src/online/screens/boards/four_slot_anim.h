// One of four player cards beside an online menu, switched with a short
// slide and fade: the outgoing card slides 100 pixels to the right while it
// fades out, then the incoming card slides in from 100 pixels to the right
// while it fades in (7 steps each way).
//
// Slot a shows card a of the online card store (g_NetItemBoards) once that
// card is ready, and card a + 4 until then. Which slot a screen shows comes
// from its kind: kind 0 slot 3, kind 1 slot 1, kind 2 slot 2, any other kind
// slot 0.
//
// States of the animation: 0 idle, 1 a card coming in, 2 shown, 3 switching
// or closing, 4 closed. A switch or a close is asked for with a request that
// the animation reads only once the card is shown; a switch waits until the
// old card has left completely before the new one starts; a close asked
// together with a switch wins.
//
// The online menus share one animation (NetFourSlotAnim_Get): the top
// menu's list starts it when it opens, hands it its row every frame (a new
// row switches to that row's card) and hides it when it closes; the top
// machine steps and draws it behind every screen, from the list's open until
// the card has left; a player-match visit that is left or whose join failed
// and the menus' end put it back to idle.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "online/ui/pos_movers.h"

constexpr int32_t kNetFourSlots = 4;
constexpr int32_t kNetFourSlotRestX = 755, kNetFourSlotRestY = 415;
constexpr int32_t kNetFourSlotSlide = 100;
// The shared card's layer, under the menus' windows.
constexpr int32_t kNetFourSlotLayer = 101;

enum NetFourSlotState : int32_t {
    kNetFourSlotIdle = 0,
    kNetFourSlotComing = 1,
    kNetFourSlotShown = 2,
    kNetFourSlotSwitching = 3,
    kNetFourSlotClosed = 4,
};

enum NetCardSlotState : int32_t {
    kNetCardSlotIdle = 0,
    kNetCardSlotComing = 1,
    kNetCardSlotShown = 2,
    kNetCardSlotLeaving = 3,
    kNetCardSlotGone = 4,
};

struct NetCardSlot {
    void Clear();
    // Starts the slide-in at (x, y) from x + 100 with the cards.
    void Start(int32_t atX, int32_t atY, int32_t primaryCard, int32_t fallbackCard);
    // Both movers played back from their ends: the slide-out mirrors the
    // slide-in.
    void SendBack();
    void Step();
    bool Showing() const { return state >= kNetCardSlotComing && state <= kNetCardSlotLeaving; }
    // The primary card when it is ready, else the fallback card.
    int32_t DrawnCard() const;
    void Draw(int32_t layer) const;

    int32_t state = kNetCardSlotIdle;
    int32_t primary = 0;
    int32_t fallback = 4;
    int32_t x = 0, y = 0;
    bool leaveRequest = false;
    bool closeRequest = false;
    CPowPosMover xMover;
    CPowPosMover alphaMover;
};

class NetFourSlotAnim {
public:
    NetFourSlotAnim();
    ~NetFourSlotAnim() { Clear(); }
    NetFourSlotAnim(const NetFourSlotAnim&) = delete;
    NetFourSlotAnim& operator=(const NetFourSlotAnim&) = delete;

    static int32_t SlotOfKind(int32_t of);

    // Cleared and reset; the kind's slot comes in at (755, 415); shown,
    // following that kind.
    void Open(int32_t shownKind);
    // No longer shown but closing, and the card asked to leave: an owner
    // that opens after this starts it afresh.
    void Hide();
    // The kind the owner shows now; the shared step switches to its slot.
    void Follow(int32_t shownKind) { kind = shownKind; }
    // A kind whose slot is already the current one asks for nothing.
    void RequestSwitch(int32_t toKind);
    void RequestClose() { closeRequest = true; }
    void Step();
    // Draws every slot that is coming in, shown or leaving.
    void Update(int32_t layer) const;
    // The same, only while the whole animation shows.
    void UpdateIfShowing(int32_t layer) const;
    // Every slot idle with cards (0, 4) at 0, its requests and movers
    // cleared.
    void Clear();
    // Clear, and the animation idle with no slot pending or leaving, not
    // shown.
    void Reset();

    int32_t state = kNetFourSlotIdle;
    int32_t currentSlot = -1;
    std::array<NetCardSlot, kNetFourSlots> slots;
    int32_t nextSlot = -1;
    bool switchRequest = false;
    int32_t oldSlot = -1;
    bool closeRequest = false;
    int32_t x = 0, y = 0;
    // Set by Open, cleared by Hide and Reset: an owner that opens while it
    // is set keeps the card where and as it is.
    bool shown = false;
    // Set by Hide, cleared by Open, Reset and once the card has left: the
    // card is on its way out.
    bool closing = false;
    // The kind the owner follows, and the last one the shared step switched
    // for.
    int32_t kind = 0;
    int32_t followedKind = 0;
};

// The animation the online menus share.
NetFourSlotAnim& NetFourSlotAnim_Get();
// One frame of the shared animation while it is shown or closing (nothing
// otherwise): while shown, a kind followed since the last frame asks for its
// slot; then the step.
void NetFourSlotAnim_StepShared();
// The shared card on its layer while shown or closing and coming in, shown
// or leaving.
void NetFourSlotAnim_DrawShared();
// The shared animation cleared and reset, no card drawn and none pending,
// as a player-match visit that is left or whose join failed leaves it.
void NetFourSlotAnim_ResetShared();
