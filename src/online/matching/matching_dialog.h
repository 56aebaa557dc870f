// The matching dialog: when two players have been brought together, by a
// search or in a player-match room, both see a large window with each
// other's player card, a side plate that lights once that player has
// accepted, a ready burst each, the line's round trip, jitter and loss and a
// banner, and over it a choice: accept or decline. After accepting, a
// waiting window stays until the opponent has answered or the player
// cancels; then the dialog closes and leaves its result.
//
// The dialog is one module (the online menus show one match at a time). A
// screen opens it, calls NetMatchingDialog_Update and NetMatchingDialog_Draw
// once a frame, tells the opponent as soon as `result` is 1 (set at once on
// accepting), and reads `result` once the state is 9; then it resets the
// module.
//
// States: 0 idle, 1 opening, 2 preview, 3 and 4 starting the choice,
// 5 choosing, 6 waiting for the opponent, 7 the waiting window closing,
// 8 closing, 9 finished.
//
// The opponent's accept mark (`accepted`) is written by the match session's
// ready handshake; the dialog only reads it, and plays cue 151 when it rises
// and 143 when it falls. Only a local side of 0 or 1 has an opponent.
//
// The ready bursts are built over the online window pattern of the resource
// record: the online scene resets the module before it lets the record's
// patterns go.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_profile.h"
#include "online/dialogs/player_records.h"
#include "online/matching/chara_pair_panel.h"
#include "online/matching/fade_item.h"
#include "online/matching/matching_panels.h"
#include "online/matching/ping_text.h"
#include "online/res/caption.h"
#include "online/ui/net_list_cursor.h"
#include "scene/scene_menu_cursor.h"

class NetPingHistory;

enum NetMatchingState : int32_t {
    kNetMatchingIdle = 0,
    kNetMatchingOpening = 1,
    kNetMatchingPreview = 2,
    kNetMatchingStartChoice = 3,
    kNetMatchingStartBoth = 4,
    kNetMatchingChoosing = 5,
    kNetMatchingWaiting = 6,
    kNetMatchingWaitClosing = 7,
    kNetMatchingClosing = 8,
    kNetMatchingFinished = 9,
};

// The result the caller reads.
enum NetMatchingResult : int32_t {
    kNetMatchingCancelled = 0,
    kNetMatchingAccepted = 1,
    kNetMatchingDeclined = 2,
    kNetMatchingRoomCancelled = 3,
};

// The confirm window's choices.
enum NetMatchingChoice : int32_t {
    kNetChoiceNone = 0,
    kNetChoiceAccept = 2,
    kNetChoiceDecline = 3,
    kNetChoiceCancel = 4,
};

// The cues of "normal_se".
constexpr int32_t kNetCueDecide = 156;
constexpr int32_t kNetCueBack = 143;
constexpr int32_t kNetCueReady = 151;
constexpr int32_t kNetMatchingCaption = 59;
constexpr int32_t kNetBackdropTop = 189;
constexpr int32_t kNetBackdropStep = 27;

// One player of the match.
struct NetMatchingPlayer {
    int32_t entry = -1;
    uint64_t accountId = 0;
    uint8_t flag = 0;
    int32_t word = -1;
    int32_t chara = -1;
    NetMemberSlotParam param;
    NetPlayerSlotRecord searchSlot;   // a search's match
    NetPlayerSlotEntryEx roomSlot;    // a room's match
};

// The line to the opponent as the window shows it: round trip and jitter in
// microseconds and loss in percent (-1 while not known), and its status
// icon. A line not known reads "---ms +-- (--%)": the history gives its
// figures every 30th ping and a pairing pings once a frame, so a dialog that
// opens on a history just reset (the next match's pairing resets it) shows
// that for its first half second.
struct NetMatchingLine {
    int32_t roundTrip = -1;
    uint32_t jitter = kNetPingUnknown;
    uint32_t loss = kNetPingUnknown;
    NetPingIcon icon;
};
// The figures of a ping history, the level bar its connection grade.
NetMatchingLine NetMatchingLine_FromPing(const NetPingHistory& history);

// The accept or decline window.
class NetMatchingConfirm {
public:
    NetMatchingConfirm();

    void Clear();
    // Opens for kind 0 (a search) or 1 (a room) with the caption and panel
    // lent (either may be null: the window's own caption, no panel).
    void Open(int32_t withKind, NetCaption* lentCaption, NetCharaPairPanel* lentPanel);
    // One frame; true while opening, choosing, decided or closing.
    bool Update(bool allowChoice);
    void RequestClose() { closeRequested = true; }
    void Draw(int32_t layer, bool allowChoice);
    NetCaption* Caption() { return caption ? caption : &ownCaption; }

    int32_t state = 0;
    int32_t kind = 0;
    int32_t result = kNetChoiceNone;
    int32_t choice = kNetChoiceNone;
    bool closeRequested = false;
    uint8_t accepted = 0;
    NetCaption* caption = nullptr;
    NetCaption ownCaption;
    NetCharaPairPanel* panel = nullptr;
    NetListCursor cursor;
    CNetworkMenuMatchingDialogMover slide;
    CPowPosMover alpha;
    NetFadeItem fade;
    SceneMenuCursor highlight;
    int32_t backdrop = 0;

private:
    void PlaceHighlight();
    void StepLent();
    void ReadChoice(bool allowChoice);
    void StartClosing();
};

struct NetMatchingDialog {
    int32_t state = kNetMatchingIdle;
    int32_t roomMode = 0;
    int32_t result = kNetMatchingCancelled;
    int32_t pendingResult = kNetMatchingCancelled;
    int32_t centreX = 640;
    int32_t centreY = 360;
    std::array<NetMatchingPlayer, 2> players;
    std::array<uint8_t, 2> accepted{};
    uint8_t lastSeenAccept = 0;
    int32_t localSide = 0;
    int32_t previewFrames = 0;
    int32_t effectFrames = 0;
    int32_t effectEndedFrames = 0;
    int32_t banner = 0;
    // The room's member count in a room match: with only the two players
    // there is no choice to make.
    int32_t roomMembers = 2;
    NetMatchingLine line;
    NetCaption* lentCaption = nullptr;
    NetCharaPairPanel* lentPanel = nullptr;
    NetMatchingConfirm confirm;
    NetMatchingVsPanel vsPanel;
    NetMatchingInfoPanel infoPanel;
};

extern NetMatchingDialog g_NetMatchingDialog;

// The whole module back to idle; the online scene calls it when it is built
// and when it is torn down.
void NetMatchingDialog_Reset();
// What is in use let go of (borrowed pointers dropped, cards released).
void NetMatchingDialog_Clear();
// Opens for a room's match: both players' cards from their room slots.
void NetMatchingDialog_OpenRoom(const NetMatchingPlayer& first, const NetMatchingPlayer& second, int32_t localSide,
                                int32_t roomMembers);
// Opens for a search's match, borrowing the screen's caption and character
// pair panel (either may be null) until the dialog has finished; the banner
// is the stage picture the search settings chose.
void NetMatchingDialog_OpenSearch(const NetMatchingPlayer& first, const NetMatchingPlayer& second, int32_t localSide,
                                  int32_t banner, NetCaption* caption, NetCharaPairPanel* panel);
void NetMatchingDialog_SetLine(const NetMatchingLine& line);
// The match session's accept mark of a side (0 or 1; others are ignored).
void NetMatchingDialog_SetAccepted(int32_t side, bool value);
void NetMatchingDialog_Update();
void NetMatchingDialog_Draw(int32_t layer);
// In the waiting state only: back to the choice with result 0 and cue 143;
// false otherwise, doing nothing.
bool NetMatchingDialog_Cancel();
// Ends a waiting or choosing dialog from outside with result 3 (room) or 2.
void NetMatchingDialog_End(int32_t withResult);
// Closes the dialog keeping the result it has: the caller's step once both
// players have accepted.
void NetMatchingDialog_Close();
bool NetMatchingDialog_Finished();
// Counts up to 300 frames, and frames since both ready bursts ended; done
// when the latter passes 10 or the former reaches 300.
bool NetMatchingDialog_EffectTimeout();
// Releases the VS panel's shown cards, and the second ones unless keepSecond.
void NetMatchingDialog_ReleaseCards(bool keepSecond);
