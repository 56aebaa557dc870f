// The lobby session: this machine's view of the group of up to nine machines
// that share a player-match room. One host admits each guest into a member
// slot; the session's phase says where the group stands, and one per-frame
// step (Update) advances it, with a phase timer, resend counts and a
// negative code for every way a join can fail.
//
// The record is built over the receive thread's room state (NetRoomState):
// its state word is the phase, its error the failure code, its three timers
// the phase timer (retries left, period, countdown), and its lock the
// session lock that every operation here takes. The members are the room
// member entries (RoomMemberEntry) with their channels, keep-alives (every
// 61 frames, and at least once a second by the clock) and 480-frame
// time-out; the lobby's own per-slot fields sit beside them.
//
// Names against the room records:
//   phase          NetRoomState::state     errorCode     NetRoomState::error
//   retriesLeft    timers[0]               retryPeriod   timers[1]
//   retryCountdown timers[2]               memberCount   member_count
//   selfIndex      own_index               hostReady     notice
//   member state   NetRoomMember::state    member time-out NetRoomMember::timeout
//
// Phases of the join:
//
// | phase | what                              | timer      | runs out |
// |-------|-----------------------------------|------------|----------|
// | 1     | guest waits for host-ready (96)   | (6, 1200)  | -1000    |
// | 2     | guest waits for the host's link   | (0, 600)   | -999     |
// | 4     | guest's join request (64), resent | (10, 60)   | -997     |
// | 5     | guest's greeting acknowledged     | (0, 300)   | -996     |
// | 7     | back from a battle (sub-states)   | 300        |          |
// | 15-18 | back into the room (barrier 1-3)  |            |          |
// | 19    | in the room                       |            |          |
// | 25    | the battle runs                   |            |          |
// | 27    | host registers the room's members |            | -989     |
//
// The host starts in 27 (or 19 without a web session); the guest in 1 (or
// 2 without one). The join answer (65) is handled by the receive thread,
// which calls back into the lobby for the own slot and the greeting. Phase
// 0 is the lobby at rest, where the step does nothing; phase 3 or any value
// the table does not know fails with -983. Every failure leaves phase -2
// with its code, for the screens to show.
//
// Threads: the receive thread takes its send mutex, then this lock; the
// game thread takes this lock, then the blocked-user list or a member
// channel, never the send mutex under it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/net_channel.h"
#include "net/net_receiver.h"
#include "net/rooms/chara_pages.h"
#include "net/rooms/chara_sync.h"
#include "net/rooms/room_battle_record.h"
#include "net/rooms/room_member.h"
#include "net/rooms/room_profile.h"
#include "net/rooms/room_receipt.h"
#include "net/rooms/room_setting.h"
#include "online/rooms/member_chat_queue.h"
#include "online/rooms/ready_handshake.h"
#include "online/rooms/recent_players.h"
#include "online/rooms/room_upkeep.h"
#include "online/rooms/room_wait.h"
#include "online/rooms/select_sync.h"

constexpr int32_t kLobbyClosed = -1;
constexpr int32_t kLobbyError = -2;
constexpr int32_t kLobbyWaitHostReady = 1;
constexpr int32_t kLobbyWaitHostLink = 2;
constexpr int32_t kLobbyJoinRequested = 4;
constexpr int32_t kLobbyJoined = 5;
constexpr int32_t kLobbyBattleReturn = 7;
constexpr int32_t kLobbyRoomSync = 15;
constexpr int32_t kLobbyRoomSyncSecond = 16;
constexpr int32_t kLobbyRoomSyncWait = 17;
constexpr int32_t kLobbyRoomSyncLast = 18;
constexpr int32_t kLobbyInRoom = 19;
constexpr int32_t kLobbyBattleFirst = 20;
constexpr int32_t kLobbyBattleLast = 25;
// The guest's setting handshake on entering the room: to ask once linked,
// asked for the host's serial, waiting for the host's setting, done.
constexpr int32_t kSettingCheckToAsk = 1;
constexpr int32_t kSettingCheckAsked = 2;
constexpr int32_t kSettingCheckAwaitSetting = 3;
constexpr int32_t kSettingCheckDone = 0;
constexpr int32_t kLobbySessionRegister = 27;

constexpr int32_t kLobbyStartHost = 0x01;
constexpr int32_t kLobbyStartGuest = 0x02;
constexpr int32_t kLobbyStartGreetFlag = 0x08;
constexpr int32_t kLobbyStartWebSession = 0x10;
// This machine enters room battles as a guest does, even as the host.
constexpr int32_t kLobbyStartEntryAsGuest = 0x20;

constexpr uint16_t kLobbyNoSlot = 0xFFFF;
// The step a member has when it is settled in the room.
constexpr int32_t kLobbySettledStep = 3;

enum NetLobbyFailure : int32_t {
    kLobbyErrorBadPhase = -983,
    kLobbyErrorRecentMember = -985,
    kLobbyErrorTimeOut = -987,
    kLobbyErrorBlocked = -986,
    kLobbyErrorRegister = -989,
    kLobbyErrorHostLost = -990,
    kLobbyErrorOwnLink = -995,
    kLobbyErrorGreeting = -996,
    kLobbyErrorNoAnswer = -997,
    kLobbyErrorNoHostLink = -999,
    kLobbyErrorNoHostReady = -1000,
};

// How a battle ends for the room (EnterBattleReturn): the next match is
// asked for (0) or a member's role is given up (1), both answered by the
// room screens; or the room is entered again straight away (2).
enum NetLobbyReturnKind : int32_t { kLobbyReturnNextMatch = 0, kLobbyReturnRole = 1, kLobbyReturnToRoom = 2 };
// The sub-states of phase 7: a question (2, 3), its answer's wait (8, 300
// frames), the wait's end (9), and the return to the room (4).
constexpr int32_t kLobbySubNone = 0;
constexpr int32_t kLobbySubNextMatch = 2;
constexpr int32_t kLobbySubRole = 3;
constexpr int32_t kLobbySubToRoom = 4;
constexpr int32_t kLobbySubAnswered = 8;
constexpr int32_t kLobbySubAnswerDone = 9;
constexpr int32_t kLobbySubAnswerFrames = 300;

// Phase 19's question whether to leave the room (the room screens answer
// it; 1 leaves).
constexpr int32_t kLobbySubLeaveAsk = 1;
// The barrier step every member passes before the battle's link starts.
constexpr int32_t kLobbyBattleStep = 4;
// Frames the battle start may take once both players are ready, and frames
// an acknowledgement of an entry action, toggle or swap may take.
constexpr int32_t kLobbyBattleStartFrames = 3600;
constexpr int32_t kLobbyAckWaitFrames = 600;

// The link-loss reason when the host stops answering outside a battle.
constexpr int32_t kLobbyReasonHostSilent = 17;

// Join answer results.
enum NetLobbyJoinResult : uint8_t { kJoinAccepted = 0, kJoinBlocked = 1, kJoinRecentOther = 2 };

constexpr size_t kLobbyJoinRequestBytes = 21;
constexpr size_t kLobbyJoinAnswerBytes = 14;
constexpr size_t kLobbyHostReadyBytes = 9;
// Message 140's leading values (nine 32-bit profile values).
constexpr size_t kLobbyProfileValueBytes = 36;

// One frame of the local pad as the room wait reads it: the buttons pressed
// this frame, the numpad direction held and the one entered this frame
// (255 for none).
struct NetRoomPad {
    bool decide = false;
    bool cancel = false;
    bool entry = false;  // button 1: sit out or come back
    uint8_t held = 0;
    uint8_t entered = 255;
};

// The battle's link as the room's battle start leaves it (phase 20): the
// first player links with role 0 (relay state 1) to the second, the second
// with role 1 (relay state 2) to the first; a waiting member watches
// (relay state 0, no opponent). The two fighters' entries are those every
// member holds alike.
struct NetRoomLinkStart {
    int32_t relayState = 0;
    int32_t role = -1;
    int32_t position = -1;      // this machine's queue position
    int32_t opponentSlot = -1;  // the other player's member slot
    uint64_t opponentId = 0;
    uint32_t battleId = 0;
    int32_t playerSlots[2] = {-1, -1};
    NetMatchEntry entries[2];
    // The players' accounts (0 where unknown) and those of the members
    // waiting in the order of play behind them, who watch.
    uint64_t playerIds[2] = {};
    uint64_t watcherIds[kNetRoomMembers] = {};
    int32_t watcherCount = 0;
    // This machine asked to watch the battle once it ran: it runs the
    // battle from its first frame, with the fighters of the players' room
    // entries, or those decided in its character select.
    bool late = false;
};

// The next match's kind (NetRoomBattleRecord::nextMatchKind) of a battle
// whose players pick their fighters in character select before it starts.
constexpr int32_t kLobbyMatchThroughSelect = 1;

// What the lobby uses of the layers around it. Empty entries: no member is
// blocked, none is a recent member with another account value, every
// account belongs to its sender, and registering the members succeeds.
struct NetLobbyServices {
    NetRoomState* room = nullptr;
    NetChannelSet* channels = nullptr;
    ConnectSessionMembers* members = nullptr;
    NetDatagramLink* link = nullptr;
    // Read under the blocked-user list's own lock.
    std::function<bool(uint64_t account)> blocked;
    std::function<bool(uint64_t account, uint32_t value)> recent_with_other_value;
    // The account id is the sender's in the joined room's member list.
    std::function<bool(uint64_t sender, uint64_t account)> account_of_sender;
    // This machine's account record for the join request.
    uint64_t account_id = 0;
    uint32_t account_value = 0;
    // The greeting's profile (message 140): the nine 32-bit profile values
    // (empty: zero bytes) and this machine's match entry (empty: a reset
    // one).
    std::function<std::vector<uint8_t>()> profile_values;
    std::function<NetMatchEntry()> match_entry;
    // Fills this machine's own room profile; empty: a blank one.
    std::function<void(NetRoomMemberInfo*)> fill_own_profile;
    // Phase 27: -1 while the member registration runs, then its result (0
    // success). Started by the first call.
    std::function<int32_t()> register_members;
    // Outside a battle, the leave that follows a lost host (once).
    std::function<void(int32_t reason)> leave;
    // The local pad in the room (empty: nothing pressed).
    std::function<NetRoomPad()> pad;
    // A sound cue of the "normal_se" list that the room wait plays for the
    // local member (empty: silent).
    std::function<void(int32_t cue)> cue;
    // Called once a battle's link starts (phase 20).
    std::function<void(const NetRoomLinkStart&)> link_start;
    // Every frame of phase 20: the character-select record for the select.
    std::function<void(const NetCharaSync&)> apply_to_select;
    // The room wait applied a room setting the host sent.
    std::function<void(const NetRoomSetting&)> apply_setting;
    // The first player's running battle takes the member of this account,
    // who asked to watch it (kind 153); false when the battle cannot
    // (empty: never).
    std::function<bool(uint64_t account)> add_watcher;
    // The online menus are being left: the room wait leaves the room with
    // them unless the player keeps it (empty: never).
    std::function<bool()> menu_leaving;
    // A steady clock in milliseconds that sends the members' keep-alives
    // at least once 61 frames' time has passed (RoomMemberServices::clock_ms;
    // empty: the frames alone count).
    std::function<int64_t()> clock_ms;
};

struct NetLobbySlot {
    int32_t progress = 0;
    uint8_t linked = 0;
    uint8_t away[4] = {};
    uint8_t isFirstPlayer = 0;
    uint8_t greeted = 0;     // its greeting's flag byte
    uint8_t dropLogged = 0;  // a refused message of it was logged
};

// What the room battle's start steps read of this machine's entry: bytes
// 0-7, a word, then byte 10.
struct NetRoomStartFlags {
    uint8_t bytes[8] = {};
    int32_t word = 0;
    uint8_t byte10 = 0;
};

// How the "to all" and "to others" sends pick their members, besides a
// member slot that holds somebody.
enum NetLobbyDelivery : uint32_t {
    kDeliverEvery = 0,
    kDeliverNotLeft = 1 << 0,      // not to a member who left the rotation
    kDeliverIdleChannel = 1 << 1,  // only to a member with nothing pending
    kDeliverQuarterFull = 1 << 2,  // only to a member whose channel is at most 25 % full
    kDeliverEntered = 1 << 3,      // only to a member whose greeting came (its step is set)
};
constexpr int32_t kLobbyFlowFillPercent = 25;
constexpr int32_t kLobbyLossFillPercent = 60;

class NetLobbyState {
public:
    explicit NetLobbyState(const NetLobbyServices& services);
    NetLobbyState(const NetLobbyState&) = delete;
    NetLobbyState& operator=(const NetLobbyState&) = delete;

    // Begins a session in the room (host with bit 0, guest with bit 1)
    // with the room setting's spectator seats (the member count is seats +
    // 2). A guest names its host.
    void Start(int32_t startFlags, int32_t spectatorSeats, uint64_t hostId = 0);
    // Once a frame from the frame step, after the pad update.
    void Update();
    // Complete reset (callers hold the lock or run alone) and the same
    // from any thread: waits for a running Update to finish.
    void Reset();
    void ResetLocked();

    // Type 64, from the receive thread: the host's answer.
    void OnJoinRequest(NetRecvDatagram& datagram);
    // What the receive thread asks of the lobby for a join answer.
    NetRoomServices ReceiveServices();

    // The battle has begun: phase 25, a battle phase, until the session
    // goes back to the room or ends. The first player tells the host that
    // its selection of the battle's players is over (kind 134) and asks for
    // the decision who plays next (kind 128). The room's battles start
    // from the link (phase 20) without a screen of their own in between, so
    // the battle's beginning is where the selection ends: the host holds
    // the selection running from its confirmation (kind 133) until then.
    void EnterBattleStarted();
    // The first player reports how the battle ended (kind 125): the side
    // that won, or -1 for a draw. The host applies it once it was asked
    // for its decision (lobby_upkeep.cpp).
    void ReportBattleResult(int32_t winner);
    // The host's score, standing, idle counters and the warning levels, as
    // this machine has them.
    NetRoomUpkeep Upkeep() const;
    // This machine's stamp (kind 101) to every member whose channel has
    // nothing pending, itself included; the members' stamps reach the room
    // screens' log through the chat queue.
    void SendStamp(int32_t category, int32_t item);
    const NetMemberChatQueue& ChatQueue() const { return chat_; }
    // A line to the room screens' log: a member's (its name, account and
    // match entry from its profile) or, for slot 0xFFFF or a slot nobody
    // holds, a system line.
    void AddLogLine(uint16_t slot, const std::string& text, int32_t textKind, uint8_t lineKind);

    // The battle is over: phase 7 with the sub-state of the kind. The
    // players' ready bytes were spent on it: the next battle waits for
    // both to be ready again. Whether the player gives up its place comes
    // from the leave notice the room left when it went away while the
    // online menus were being left (SettleLeaveRole); the return does not
    // take the role test again: the online menus leave for a battle keeping
    // the room, so while it runs they are not being left and the test holds
    // for nobody, and taking it here would drop that notice.
    void EnterBattleReturn(int32_t kind);
    // The room screens' answer to phase 7's sub-state (1: go on).
    void AnswerSubState(int32_t answer);
    int32_t MatchSubState() const;

    // The barrier: true once the whole group has reached step.
    bool SyncStep(int32_t step);

    // The four ways a room message goes out, each only to active members
    // (each under the session lock, as every public operation here).
    // To the host and to a member (false for slot 0xFFFF or a slot without
    // an active member) post it to this machine's
    // own queue when the target is its own slot; to all posts it there in
    // slot order with the sends; to others leaves this machine out. A
    // member's channel refusing a send skips that member.
    bool SendToHost(const RoomMessage& message);
    bool SendToMember(uint16_t slot, const RoomMessage& message);
    void SendToAll(const RoomMessage& message, uint32_t delivery = kDeliverEvery);
    void SendToOthers(const RoomMessage& message, uint32_t delivery = kDeliverEvery);
    // The host's room state (kind 3: the order of play and every slot's
    // member) to each linked guest; the message pass sends it after every
    // change it makes.
    void SendRoomState();
    // Whether no other linked member's channel is over 60 % full.
    bool ChannelsBelowSixty() const;
    bool IsOwnSlot(uint16_t slot) const;
    // Whether this machine enters room battles as their host: never with
    // kLobbyStartEntryAsGuest, else the given value when useValue is set,
    // else whether it holds the host's slot.
    bool IsEntryHost(bool useValue, bool value) const;
    // The member left the rotation (118, 119) or declined an entry (121 with 0).
    bool IsQuietOrLeft(int32_t slot) const;

    // The order of play and the members' profiles as this machine has them.
    NetRoomBattleRecord PlayOrder() const;
    NetRoomMemberInfo Profile(int32_t slot) const;
    // This machine's entry action (0 withdraw its ready, 1 ready, 2 give
    // up its player's place), entry toggle (sit out or back) and swap
    // request to the host; each waits for the host's acknowledgement
    // (PlayOrder's readyWait, entryWait, swapWait).
    void SendEntryAction(uint8_t action);
    void SendEntryToggle();
    void SendSwapRequest();
    // A player's play value: to the host (kind 104), which keeps it for the
    // sender's position and tells the others both (kind 105); the host
    // keeps its own at once. Only the two players' values count.
    void SendPlayValue(uint32_t value);
    // One of the room result's two values (index 0 or 1) to the host (kind
    // 145), which sends every set one to the members whose channel is at
    // most a quarter full (kind 146); -1 while not set.
    void SendPlayerValue(uint32_t index, uint32_t value);
    int32_t PlayerValue(int32_t index) const;
    // The next match's kind and six rule values to the host (kind 109),
    // which sends them on to every member that did not go away (kind 110).
    void SendNextMatch(int32_t matchKind, const int32_t (&rules)[6]);
    // This machine enters the room battle: its match entry and parts block
    // go to the host (kind 122), or its answer to an entry offer does (kind
    // 121: 0 declined, 1 back in the room). Both set the start flags and
    // mark every profile changed.
    void SendBattleEntry();
    void SendEntryAnswer(uint16_t answer);
    NetRoomStartFlags StartFlags() const;
    // The host's summary of every member's tallies (kind 8) to each linked
    // guest, its own profile refreshed first.
    void SendProfiles();
    // A player's choice in the battle's character select (kind 9: its own
    // side's, or the one both share) to the host, which sends the whole
    // record on (kind 10) after its message pass: a decided choice to every
    // member, an undecided one only to members whose channel is at most a
    // quarter full. An undecided choice is not sent while the host's
    // channel is more than a quarter full.
    void SendCharaSide(uint8_t side, uint8_t value1, uint8_t value2, bool decided);
    void SendCharaShared(uint8_t value1, uint8_t value2, bool decided);
    // The host sets an away player's second value itself, and the record
    // goes out after the next pass; only on the machine that started the
    // room as its host.
    void HostSetCharaValue2(uint8_t side, uint8_t value);
    NetCharaSync CharaChoices() const;
    // The host's pages of a battle (kind 143): the match entries of the two
    // member slots, one message a side, to every other member that did not
    // go away. The first player's note that it is ready for them (kind 144)
    // sets the flag TakePagesAsked answers and clears.
    void SendPages(uint32_t battleId, int32_t firstSlot, int32_t secondSlot);
    void AskForPages();
    bool TakePagesAsked();
    // The two entries of a battle's complete page, most recent first; false
    // without one.
    bool FindPage(uint32_t battleId, NetMatchEntry (&entries)[2]) const;
    // The room's owner changed its rules (the room menu, once the setting
    // change dialog succeeded): the setting serial goes up and the setting's
    // rules and name (kind 114) go to every member, this machine included;
    // each applies it in its room wait. false on a guest, which sends
    // nothing.
    bool SendRoomSetting(const NetRoomSetting& setting);
    // The room setting this machine applied last, and its serial (0 before
    // the first).
    NetRoomSetting RoomSetting() const;
    uint32_t AppliedSettingSerial() const;
    // Set when the host closed the room (kind 4) or a lost player cancelled
    // a battle both had readied.
    bool RoomClosed() const;
    // The last battle link started (phase 20).
    NetRoomLinkStart LinkStart() const;
    // This machine holds the room profiles of both players of that battle,
    // from which every machine of it builds the battle's sides: a member
    // that came into the room just before the battle started may still
    // wait for the host's copy of a player's.
    bool HoldsBattleProfiles() const;
    // A member waiting in the room asks to watch the battle its players
    // fight (kind 155 to the host, which has the first player add it); the
    // request stays pending until the host's answer (kind 156), which
    // starts this machine's watch of that battle (phase 20, a late link
    // start). A player of the order of play asks too: the host logs the ask
    // and drops it, and nothing waits for an answer. Outside the room's wait
    // nothing is sent; asked again, it is sent again. The request is dropped
    // once the room's order shows nobody fighting. True when it was sent.
    bool AskToWatch();
    bool WatchPending() const;
    // The frames the battle start has taken since both players were ready.
    int32_t BattleStartFrames() const;
    // The two players' ready handshake of the battle start (kinds 151, 152).
    int32_t RoomReadyState() const;

    int32_t Phase() const;
    int32_t ErrorCode() const;
    int32_t LinkLossReason() const;
    // This machine left by the room's menu: the link-loss reason (8 or 9)
    // unless one is set already.
    void LeaveByMenu(int32_t reason);
    // This machine leaves the room it is in, as the leave question's yes
    // does: the session closes (phase -1), so it sends the others nothing
    // more and they drop it. Nothing at rest, closed or failed.
    void LeaveRoom();
    bool IsHost() const;
    uint16_t SelfIndex() const;
    uint16_t MemberCount() const;
    const NetLobbySlot& Slot(int32_t index) const { return slots_[size_t(index)]; }

private:
    void SetPhase(int32_t phase, int32_t retries, int32_t period);
    void SetError(int32_t code);
    // The phase timer: true when it ran out (a reload takes one retry).
    bool TimerExpired(bool* reloaded);
    void StepMembers();
    void StepPhase();
    void EnterRoom();
    // Phase 15: the group steps back into the room.
    void EnterRoomSync();
    void StepBattleReturn();
    // Phase 19 (room_wait.cpp): the room's inputs, the host's readying of
    // a next match that names its players, and the battle start.
    void RoomWaitStep();
    // A received room setting newer than the one applied becomes the room's
    // (its name kept when the room has one).
    void ApplyReceivedSetting();
    void EntryInput(const NetRoomPad& pad);
    void ReadyInput(const NetRoomPad& pad);
    void Cue(int32_t cue) const;
    // The guest's setting handshake, once a frame of the room wait.
    void StepSettingCheck(bool linked);
    // The sub-state question and the inputs while not both players are ready.
    void WaitInputs(const NetRoomPad& pad, bool linked);
    void BattleStartStep();
    // The players' ready handshake; true while it waits.
    bool RoomReadyStep();
    void EnterLinkStart();
    // The member slot's account as the room state names it (0 for none).
    uint64_t SlotAccount(int32_t slot) const;
    // The watch request's steps: the first player adds the member of the
    // host's relay (153) and confirms it (154); the asker's answer (156)
    // starts its watch.
    void AddWatcher(uint16_t slot);
    void RelayWatchAsk(int32_t from);
    void AnswerWatchAsk(uint16_t slot);
    void StartLateWatch();
    // Every frame after the message pass (lobby_upkeep.cpp): the host's
    // result hand-over and its rotation, the members' stamps on to the room
    // log, and in the room the idle limit.
    void UpkeepStep();
    NetRoomUpkeepSends UpkeepSends();
    void ApplyUpkeepMessage(int32_t from, const RoomMessage& message);
    void NoteWarnings();
    bool InBattle() const;
    void SetLinkLoss(int32_t reason);
    void SendJoinRequest();
    void SendJoinAnswer(uint64_t to, uint8_t result, uint16_t slot);
    void SendHostReady(uint64_t to);
    void TellHostReady();
    bool SetSelf(uint16_t index);
    void SetSelfIndex(uint16_t index);
    void SendGreeting();
    void ReadMessages();
    // The room's message pass (lobby_messages.cpp): a received or posted
    // message applied by its kind, once its receiver checks passed.
    RoomReceipt ReceiptFrom(int32_t from) const;
    void ApplyMessage(int32_t from, const RoomMessage& message);
    void AdoptRoomState(const RoomMessage& message);
    void ApplyEntryAction(int32_t from, uint64_t action);
    void Acknowledge(int32_t from, uint32_t bits);
    void StorePlayValue(int32_t from, uint32_t value);
    RoomMessage NextMatchMessage(uint16_t kind) const;
    void TakeAcknowledgement(uint32_t bits);
    void StoreProfile(int32_t slot, const RoomMessage& message, bool withName);
    void SendSlotParts(uint16_t to, uint16_t slot);
    void RelayPartsBlocks();
    // After the pass: lost members leave the queue, then the room state the
    // pass asked for and the acknowledgements it collected.
    void AfterMessages();
    void EmptySlot(int32_t slot);
    // One pass of the profile exchange.
    void ExchangeProfiles();
    bool Deliverable(int32_t slot, uint32_t delivery) const;
    int32_t ChannelFill(int32_t slot) const;
    void NoteOrder();
    void PrepareEntry();
    void MemberBack(int32_t from, bool linked);
    void SendCharaEntry(std::vector<uint8_t> entry, bool decided);
    // The members who joined since the last frame go to the recent players.
    void NoteJoinedMembers();
    int32_t FindMemberById(uint64_t id) const;
    int32_t FindFreeMember() const;
    uint16_t MemberCountFromSetting() const;

    NetLobbyServices services_;
    RoomMemberServices memberServices_;
    std::array<std::unique_ptr<RoomMemberEntry>, kNetRoomMembers> entries_;
    std::array<NetLobbySlot, kNetRoomMembers> slots_;
    NetRecentPlayers recent_;
    int32_t startFlags_ = 0;
    int32_t spectatorSeats_ = 0;
    uint16_t hostIndex_ = kLobbyNoSlot;
    int32_t linkLossReason_ = 0;
    bool leaveSent_ = false;
    // Frames until a web session's host repeats its host-ready notices.
    int32_t readyCountdown_ = 0;
    int32_t matchSubState_ = kLobbySubNone;
    int32_t subStateAnswer_ = -1;
    int32_t subStateFrames_ = 0;
    NetRoomBattleRecord order_;
    std::array<NetRoomMemberInfo, kNetRoomMembers> profiles_;
    // The host's profile requests: (recipient slot, profile owner slot).
    std::vector<std::pair<uint16_t, uint16_t>> profileRequests_;
    bool stateAsked_ = false;
    uint16_t stateCue_ = 0;
    bool roomClosed_ = false;
    std::vector<int16_t> loggedOrder_;
    NetRoomStartFlags startFlagsOut_;
    int32_t playerValues_[2] = {-1, -1};
    NetCharaPages pages_;
    NetCharaSync charaSync_ = NetCharaSync().Reset();
    // The host sends the character-select record after the pass: to every
    // member (kCharaSendAll) or to the members with room (kCharaSendRoomy).
    int32_t charaSend_ = 0;
    bool pagesAsked_ = false;
    // The battle start: frames since both players were ready, frames waited
    // for an acknowledgement, whether its exchange of the fighters runs.
    int32_t battleStartFrames_ = 0;
    int32_t ackWaitFrames_ = 0;
    bool battleStarting_ = false;
    // What the battle start waits for this frame, named when its time runs
    // out.
    const char* battleStartWait_ = "";
    NetReadyHandshakeSync roomReady_{kReadyFormRoom};
    // This machine holds a player position while both are taken: its turn
    // was announced.
    bool turnAlert_ = false;
    // A guest's setting handshake on entering the room: once linked it asks
    // the host for its setting's serial (117), then, when its applied
    // setting is older, for the setting itself (116); a battle starts only
    // once the host's setting is applied.
    int32_t settingCheck_ = kSettingCheckDone;
    uint32_t settingCheckSerial_ = 0;
    NetSelectSync selectSync_;
    NetRoomLinkStart linkStart_;
    // This machine asked to watch the running battle and awaits the answer.
    bool watchPending_ = false;
    // The host's setting serial; the setting received (kind 114) and its
    // serial, and the serial applied.
    uint32_t settingSerial_ = 0;
    NetRoomSetting roomSetting_;
    NetRoomSetting receivedSetting_;
    bool settingReceived_ = false;
    uint32_t receivedSerial_ = 0;
    uint32_t appliedSerial_ = 0;
    NetRoomUpkeep upkeep_;
    std::array<uint8_t, kNetRoomMembers> loggedWarnings_{};
    NetMemberChatQueue chat_;

public:
    // The owner offers its role to the member of the slot (kind 123), whose
    // room shows the offer; false on a guest, for its own slot and for a
    // slot without an active member.
    bool OfferOwnerRole(uint16_t slot);
    // The room menus: the player leaves the online menus but keeps the room,
    // so the room wait does not leave with the menus; false once the menus
    // are back from a room battle, which also lets go of a leave that the
    // room's going away asked for meanwhile.
    void SetRoomReturnMark(bool kept);
    NetRoomWaitMarks WaitMarks() const;
    // The room values the room questions (room_queries.h) read, as this
    // lobby keeps them: its phase, the next match's kind as the sub-kind,
    // the online menus' leave flag as the role and the room-return mark as
    // the flag byte.
    NetRoomValues RoomValues() const;

private:
    // The room wait's steps (room_wait.cpp): the host's room-settled
    // notice, the web session's member check, the first player's selection
    // handshake (true while it waits) and the leave with the online menus.
    void SendSettledState();
    bool WebSessionLost();
    bool PlayerSelectionStep();
    void EnterLeave();
    // The room goes away under this machine (the host leaves, kind 106; it
    // closes the room, kind 4; a player was lost): a member whose menus are
    // being left notes that it leaves with them (true then).
    bool SettleLeaveRole();
    // A guest hears that the host leaves the room (kind 106).
    void TakeHostLeave();
    // The host's answer to the first player's selection note.
    void ConfirmSelection(int32_t from);
    NetRoomWaitMarks waitMarks_;
};

// The process's lobby, over the network link's room state and channels
// (made when first asked for, once the link is open); null while the link
// is closed.
NetLobbyState* NetLobby_Default();
// The frame step's entry: the default lobby's Update, when there is one.
void NetLobby_FrameUpdate();
// The online menus' leave flag, which their top machine sets while it
// winds down to leave the menus: the default lobby's room wait leaves the
// room with them unless its return mark keeps it.
void NetLobby_SetMenusLeaving(bool leaving);
bool NetLobby_MenusLeaving();
