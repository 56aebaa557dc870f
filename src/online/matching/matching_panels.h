// The two pieces the matching window is built of besides its choice window:
// the VS panel, both players' cards side by side with a ready burst each,
// and the waiting window, the two-line caption that stays while the local
// player waits for the opponent's answer. The matching dialog
// (matching_dialog.h) starts, steps, closes and draws them.
//
// VS panel states: 0 idle, 1 opening, 2 shown, 3 closing, 4 closed. Its
// header fades the panel in (an opacity of 0-100 and an alpha of 0-255, each
// over 7 frames) around the centre and the line count it was started with.
//
// Waiting window states: the same five. It slides up from 720 pixels below
// its place while it fades in, and is shown once both movers have ended and
// its second caption is fully shown, whatever the order.
#pragma once
#include <array>
#include <cstdint>

#include "online/dialogs/player_records.h"
#include "online/matching/ready_effect.h"
#include "online/res/board_loader.h"
#include "online/res/caption.h"
#include "online/ui/pos_movers.h"

enum NetMatchingPanelState : int32_t {
    kNetPanelIdle = 0,
    kNetPanelOpening = 1,
    kNetPanelShown = 2,
    kNetPanelClosing = 3,
    kNetPanelClosed = 4,
};

// The card kind a matching card is drawn as.
constexpr int32_t kNetMatchingCardKind = 9;
// The waiting window's caption messages.
constexpr int32_t kNetWaitingCaptionA = 63;
constexpr int32_t kNetWaitingCaptionB = 64;

// Who a card shows: the card's four part ids, the player, and whether it is
// the local player's own.
struct NetMatchingCardSource {
    const int32_t* partIds = nullptr;  // four words
    const NetPlayerSlot* slot = nullptr;
    bool own = false;
};

// The card content of a player: kind 9, the part ids, the three info rows of
// the player's information (row k: flag byte k, and ids k of its three id
// triples as the row's values), the name, the account id and the mark of
// the own card (1) or another player's (2).
void NetMatchingCard_Fill(CPlayerBoard& card, const NetMatchingCardSource& source);

struct NetMatchingVsHeader {
    int32_t state = 0;  // 1 moving in, 2 shown, 3 moving out, 4 done
    CNetworkMenuMatchingDialogMover opacity;
    CPowPosMover alpha;
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t lineHeight = 0;
    int32_t lineCount = 0;

    // Both movers stepped; state 2 once they have arrived, 4 once they have
    // run back.
    void Move();
    // The title's y: the centre less half the lines' height and 128, plus 80.
    int32_t TitleY() const { return centreY - (lineCount * lineHeight + 128) / 2 + 80; }
};

class NetMatchingVsPanel {
public:
    NetMatchingVsPanel();
    ~NetMatchingVsPanel();
    NetMatchingVsPanel(const NetMatchingVsPanel&) = delete;
    NetMatchingVsPanel& operator=(const NetMatchingVsPanel&) = delete;

    // Cards released and emptied, the effects off, state 0.
    void Reset();
    // Opens around the centre; the ready effects built over the pattern.
    void Start(int32_t centreX, int32_t centreY, int32_t lineHeight, int32_t lineCount, CPaniData* effectPattern);
    // Each side's shown card released and filled from its player; a card
    // whose pictures are ready at once shows at once, any other is queued
    // on the loader and its place stays empty until it is ready.
    void SetPlayers(const NetMatchingCardSource& first, const NetMatchingCardSource& second, NetBoardLoader& loader);
    // Each side's second card on the online card list (64 at most).
    void RegisterCards(NetItemBoards& boards);
    // The shown cards' pictures let go of, with the second ones unless
    // keepSecond.
    void ReleaseCards(bool keepSecond);
    // One frame; a side's ready burst plays when its accept mark rises.
    void Update(const std::array<uint8_t, 2>& accepted);
    // A panel that was never opened ignores it.
    void RequestClose() { closeRequest = true; }
    bool EffectEnded(int32_t side) const;
    bool Showing() const { return state >= kNetPanelOpening && state <= kNetPanelClosing; }
    bool CardShown(int32_t side) const;

    int32_t state = kNetPanelIdle;
    bool reloadPending = false;
    bool closeRequest = false;
    NetMatchingVsHeader header;
    std::array<NetBoardPair, 2> cards;
    std::array<NetReadyEffect, 2> readyEffects;
};

class NetMatchingInfoPanel {
public:
    NetMatchingInfoPanel();

    void Reset();
    // Opens with its two captions; mode is the second caption's layer offset.
    void Open(bool secondCaptionFlag, int32_t withMode);
    void Update();
    void RequestClose() { closeRequest = true; }
    void Draw(int32_t layer);
    bool Showing() const { return state >= kNetPanelOpening && state <= kNetPanelClosing; }

    int32_t state = kNetPanelIdle;
    bool closeRequest = false;
    int32_t mode = 0;
    CNetworkMenuMatchingDialogMover slide;
    CPowPosMover alpha;
    NetCaption captionA;
    NetCaption captionB;

private:
    bool MoversAtRest() const;
};
