// The network manager: the state of the current online session between this
// machine and one opponent. It joins the peer (join request and answer,
// datagram types 0 and 1), exchanges the players' match selections over the
// match channel and their online profiles over the join channel, decides the
// sides, runs the accept-or-decline handshake of a lobby match and enters the
// match (state 9), where it reads the in-match channel messages.
//
// Two kinds of match: 1, a lobby match (a lobby owner and a joiner found by
// the member search); 2, a room match (the menus name the opponent and say
// which side hosts; the host plays side 0).
//
// | state | name              | leaves to                                  |
// |-------|-------------------|--------------------------------------------|
// | 0     | idle              | 1, 2 (Start), 3 (StartSearch)              |
// | 1     | room host waits   | 8/9 on an accepted join request; 11 (-991) |
// | 2     | room guest joins  | 8/9 on answer 1; 10 (0) refused; 11 (-991) |
// | 3     | search            | 4; 10 (0, 1); 11 (-996, -997)              |
// | 4     | join request      | 5                                          |
// | 5     | join wait         | 6 on answer 1; 10 (2) after 11 requests    |
// | 6     | match setup       | 7 or 9; 10 (2, 3, 4, 5, 7); 11 (-972/-973) |
// | 7     | match record      | 9; 10 (3)                                  |
// | 8     | room setup        | 9; 11 (-991, -972, -973)                   |
// | 9     | in match          | 0 when the menus reset the session         |
// | 10    | ended (endReason) | 0 by reset                                 |
// | 11    | failed (errorCode)| 0 by reset                                 |
//
// End reasons: 0 no opponent, refused, or the room vanished before the
// connection; 1 the lobby process reported a match; 2 no join answer after 11
// requests, or no match selection within 600 frames; 3 the match-record
// request, the ready handshake or the final setup wait timed out; 4 the local
// player declined; 5 the room vanished during match setup; 6 the session
// service was lost while connected; 7 the local player cancelled, or a lobby
// join asked through the store interrupted the ready handshake.
//
// The battle set-up: a match selection may carry the whole battle (both
// sides' characters, colours and controls, stage, rounds, the seed); the
// battle is the one side 0's selection carries (the room's host). When both
// selections carry one and they differ, the session fails with -973 rather
// than play two different battles; a peer profile that this game's writer
// cannot have made fails it with -972.
//
// Every wait counts frames of Update, so a test steps it without a clock.
//
// Locking: the session mutex (recursive: locked operations may be called
// from code that already holds it) guards the state; the receive thread's
// handlers take it for each datagram and Update holds it for its whole step.
// Inside it: the match channel's lock, then the join channel's, then the
// relay's. Never the receive thread's send mutex.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "net/join_channel.h"
#include "net/match_kind.h"
#include "net/net_channel.h"
#include "net/net_ready.h"
#include "net/net_relay.h"
#include "net/net_session_wins.h"
#include "services/session_members.h"

enum NetManagerState : int32_t {
    kNetIdle = 0,
    kNetRoomHostWaits = 1,
    kNetRoomGuestJoins = 2,
    kNetSearch = 3,
    kNetJoinSend = 4,
    kNetJoinWait = 5,
    kNetMatchSetup = 6,
    kNetMatchRecord = 7,
    kNetRoomSetup = 8,
    kNetInMatch = 9,
    kNetEnded = 10,
    kNetFailed = 11,
};

enum NetSessionError : int32_t {
    kNetErrProfileRefused = -972,
    kNetErrSetupDiffers = -973,
    kNetErrJoinTimeout = -991,
    kNetErrRecordStart = -995,
    kNetErrLobbyService = -996,
    kNetErrLobbyRefused = -997,
};

// Frames of each wait.
constexpr int32_t kNetRoomJoinFrames = 600;
constexpr int32_t kNetRoomJoinResendFrames = 30;
constexpr int32_t kNetSearchFrames = 600;
constexpr int32_t kNetLobbyJoinResendFrames = 60;
constexpr int32_t kNetLobbyJoinMaxRetries = 10;
constexpr int32_t kNetSetupWaitFrames = 600;
constexpr int32_t kNetRoomSetupFrames = 1200;
constexpr int32_t kNetMatchRecordFrames = 1800;
constexpr int32_t kNetSetupStartFrames = 10;

constexpr size_t kNetJoinRequestRoomBytes = 11;
constexpr size_t kNetJoinConditionBytes = 92;
constexpr size_t kNetJoinRequestLobbyBytes = kNetJoinRequestRoomBytes + kNetJoinConditionBytes;
constexpr size_t kNetJoinAnswerBytes = 14;
constexpr int32_t kNetSelectionWords = 15;
constexpr size_t kNetSelectionMessageBytes = 4 * (1 + kNetSelectionWords);
constexpr size_t kNetSetupMessageBytes = 12;

// The joined room's operation status while an operation runs, and its
// failed state.
constexpr int32_t kNetRoomOperationPending = 4;
constexpr int32_t kNetRoomFailedState = 8;

// Sound effects of the "normal_se" list.
constexpr int32_t kNetCancelSound = 143;
constexpr int32_t kNetMatchWindowSound = 153;

// The sender's choices for the match: word 0 of the record is the
// character, the low 4 bits of word 12 the colour. A record that carries the
// whole battle has bit 0 of word 14 set and the set-up in words 1 to 11.
struct NetMatchSelection {
    std::array<uint32_t, kNetSelectionWords> words{};
    bool operator==(const NetMatchSelection&) const = default;
};
constexpr int32_t kNetSelectionCharacter = 0;
constexpr int32_t kNetSelectionColour = 12;
constexpr int32_t kNetSelectionSetupFirst = 1;
constexpr int32_t kNetSelectionSetupLast = 11;
constexpr int32_t kNetSelectionFlags = 14;
constexpr uint32_t kNetSelectionCarriesSetup = 1;
// The battle the record carries is a ranked match.
constexpr uint32_t kNetSelectionRanked = 2;

bool NetSelection_CarriesSetup(const NetMatchSelection& selection);
// Both carry a set-up and it differs (its words or its ranked flag).
bool NetSelection_SetupsDiffer(const NetMatchSelection& a, const NetMatchSelection& b);

// What the session asks of the layers above and beside it. An empty entry
// answers as its comment says, so tests and the command-line match run
// without the menus, the joined room or the cloud requests.
struct NetSessionHooks {
    // The operating pad's cancel test (empty: never).
    std::function<bool()> cancel_pressed;
    // A sound effect of the "normal_se" list.
    std::function<void(int32_t effect)> play_sound;
    // One raw draw (31 bits) of the general generator (empty: 0).
    std::function<int32_t()> random_draw;
    // The joined room's operation status and state, and the member count
    // (empty: 0, 0 and 2: a live room holding both players).
    std::function<int32_t()> room_operation_status;
    std::function<int32_t()> room_state;
    std::function<int32_t()> member_count;
    // The session manager's last error value (details of -996 and -997).
    std::function<int32_t()> last_error;
    // The room's connection limit allows the distance (empty: yes).
    std::function<bool(int32_t distance)> distance_allowed;
    // A lobby join asked through the store and its clearing (empty: none).
    std::function<bool()> lobby_join_pending;
    std::function<void()> clear_lobby_join;
    // The match-record request of a lobby match: start (0, or the request's
    // state), then polled each frame: false while it runs, else true with
    // its result; finish deletes it (empty: starts and succeeds at once).
    std::function<int32_t()> start_match_record;
    std::function<bool(int32_t* result)> poll_match_record;
    std::function<void()> finish_match_record;
    // The patch that marks an owned lobby as matched once the session is
    // established (empty: nothing).
    std::function<void()> mark_lobby_matched;
    // Ends the rollback session (empty: nothing).
    std::function<void()> close_rollback;
    // The rollback session's word on the other side of a running match: 1
    // the lobby match's peer, 2 the room match's peer or the host watched,
    // is gone; 0 none (empty: 0).
    std::function<int32_t()> remote_lost;
    // The network availability state of the service (empty: 0, available).
    std::function<int32_t()> service_state;
    // What the post-match report does when the session is left: its uploads
    // start while it has not begun, its room and menu reports are skipped
    // (empty: nothing).
    std::function<void()> leave_report;
};

// Problem codes of a running lobby match (first_problem).
constexpr int32_t kNetProblemLink = 10;
constexpr int32_t kNetProblemPeerLost = 18;
constexpr int32_t kNetProblemRoomPeerLost = 19;

// The local player's join conditions and what a lobby owner checks them
// against.
struct NetJoinPolicy {
    bool refuse_poor = false;          // refuse opponents with a poor disconnect record
    bool require_equal_sync = false;   // the lobby requires equal sync words
    bool avoid_previous = false;       // avoid the previous opponent
    uint64_t previous_opponent = 0;
    uint16_t mode_word = 0;
    std::string lobby_text;
};

// The disconnect record is poor: D >= 20 while M < 100, or D >= 2 x (M / 10)
// while M >= 100; never with D = 0.
bool NetRecord_IsPoor(uint64_t disconnects, uint64_t matches);

class NetManager {
public:
    NetManager(NetDatagramLink& link, NetChannel& match_channel, NetJoinChannel& join_channel,
               ConnectSessionMembers& members);
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    void SetHooks(NetSessionHooks hooks);
    NetSessionHooks& Hooks() { return hooks_; }

    // Receive-thread handlers: join request (0), join answer (1) and the
    // relay's stream types (2 to 5, only while connected).
    void HandleJoinRequest(const NetRecvDatagram& datagram);
    void HandleJoinAnswer(const NetRecvDatagram& datagram);
    void HandleRelay(const NetRecvDatagram& datagram);

    // Locked operations.
    void ResetMode();
    // State 0 and the session cleared; the match and join channels closed.
    void Reset();
    void ClearAll();
    // The session ended by the room: the join target and the session
    // cleared, the three match serials the room's, both sides -1 (the state
    // stays for the menus to read).
    void Stop();
    // As Reset, then both halves of the second link emptied (their rings,
    // pending messages and peer), each under its own lock.
    void Disconnect(NetChannel& second_send, NetChannel& second_receive);
    // hostFlag 0 hosts a room (state 1), 1 joins the target's (state 2);
    // the last match's channels are closed first.
    void Start(int32_t host_flag, uint64_t target_id);
    void StartSearch(bool long_wait);
    void RestartSearch();
    // Leaves a running session: the channels closed, the battle no longer
    // running, the report of the match asked to start its uploads (hook
    // leave_report); the session's state itself stays until a reset.
    void RequestLeave();
    // The match channel and the join channel closed (once both machines
    // know the other finished).
    void CloseChannelLocked();
    // The disturbance of a running lobby match (0 none): 18 or 19 when the
    // rollback session lost the other side, else the service's availability
    // state, 0 once the session was left, else 10 when the line to the peer
    // is gone (the member chosen is dead, or it is no longer a member).
    int32_t GetProblem() const;

    // Once a frame on the game thread.
    void Update();
    // Step n (1 or 2) of the barrier the VS and post-match scenes pass
    // together; true once both sides reached it.
    bool StepBarrier(int32_t n);
    // A new series of lobby matches begins: both session wins 0.
    void ClearSessionWins();
    // Kind byte and body of an in-match channel message.
    bool SendInMatch(uint8_t kind, uint32_t value, bool with_value);
    // A value the peer keeps as its match_value (and acknowledges).
    bool SendMatchValue(int32_t value);
    // Where the lobby ready handshake announces: the match channel.
    NetReadyLinks ReadyLinks() { return NetReadyLinks{&match_}; }

    std::recursive_mutex& SessionMutex() { return session_mutex_; }
    NetRelay& Relay() { return relay_; }
    const ConnectSessionMembers& Members() const { return members_; }
    const NetRelay& Relay() const { return relay_; }

    // The battle set-up: side 0's selection (none before the sides are
    // decided).
    bool SetupRecord(NetMatchSelection* out) const;

    // Under the session mutex; read by the menus each frame.
    int32_t state = kNetIdle;
    int32_t sub_state = 0;
    int32_t end_reason = 0;
    int32_t error_code = 0;
    int32_t error_detail = 0;
    bool owns_lobby = false;
    int32_t lobby_step = 0;
    bool input_locked = false;
    bool input_lock_override = false;
    bool cancel_disabled = false;
    int32_t match_kind = kNetNoMatch;
    int32_t lobby_mode = 0;
    int32_t timer = 0;
    int32_t timer_limit = 0;
    int32_t retry_count = 0;
    int32_t join_timeout = 0;
    int32_t search_round = 0;
    int32_t next_member_index = 0;
    int32_t member_index = 0;
    std::array<bool, 4> setup_flags{};
    int32_t ready_state = 0, ready_mode = 0, ready_peer = 0, ready_wait = 0, ready_step = 0;
    bool exchange_profiles = true;
    int32_t host_flag = -1;
    NetMemberRef join_target;
    // The room's match serial (the room process sets it): all three match
    // serials of a room match.
    uint32_t room_serial = 0;
    int32_t chosen_member = -1;
    bool result_ready = false;
    int32_t match_value = -1;
    bool match_value_ack = false;
    int32_t match_value2 = -1;
    std::array<std::array<bool, 2>, 2> barrier{};  // [side][step - 1]
    std::array<bool, 2> vs_ready{};  // 0 the joining side's, 1 the hosting side's
    // The lobby match's ready handshake, which the VS screen drives.
    NetReadyHandshake ready;
    // Wins of side 0 and side 1 in the current lobby session; zeroed at
    // construction and when the menus begin a new series, not by a session
    // reset. The banner's hold counter and dismissal, and the match window
    // (enabled by the opponent's notice), are cleared with the session.
    std::array<int32_t, 2> session_wins{};
    int32_t banner_hold = 0;
    bool banner_dismissed = false;
    bool match_window_enabled = false;
    NetMatchWindowSlide match_window;
    // The first disturbance seen in a running lobby match (GetProblem); 0
    // none. Kept until the session is cleared.
    int32_t first_problem = 0;
    // RequestLeave was called for the current session.
    bool leave_requested = false;
    NetJoinPolicy policy;
    NetMatchSelection local_selection;
    NetMatchSelection peer_selection;

private:
    void Clear();
    void End(int32_t reason);
    void Fail(int32_t code, int32_t detail);
    void EnterMatch();
    void CloseChannel();
    void Establish();
    void BeginMatchRecord();
    void PrepareExchange();
    void StartExchange();
    void TakeOwnSide(int32_t local);
    void SendSelection();
    bool TakeSelection(const std::vector<uint8_t>& message);
    void SendJoinRequest(bool lobby);
    void SendJoinAnswer(const NetRecvDatagram& to, uint8_t result, uint16_t tag);
    void SendSetupMessage(uint32_t kind, int32_t value);
    bool JoinConditionsAcceptable(ByteReader conditions, uint64_t requester) const;
    int32_t AllowedDistance(const ConnectSessionMember& member) const;

    bool ServiceChecks();
    void CancelCheck();
    void StepRoomHost();
    void StepRoomGuest();
    void StepSearch();
    void StepJoin();
    void StepSetup();
    void StepReady();
    void StepMatchRecord();
    void StepRoomSetup();
    void StepInMatch();
    void ProfileProgress();
    bool ExchangeDone() const;
    void FinishExchange();

    NetDatagramLink& link_;
    NetChannel& match_;
    NetJoinChannel& join_;
    ConnectSessionMembers& members_;
    NetRelay relay_;
    NetSessionHooks hooks_;
    mutable std::recursive_mutex session_mutex_;
    bool long_wait_ = false;
    bool record_started_ = false;
    bool have_peer_selection_ = false;
    uint32_t exchange_first_ = 0;   // bytes of the profile's first part
    uint32_t exchange_second_ = 0;  // end of its second part
};

// The network manager of the online match this process plays, for the
// screens around the battle (the VS screen, the battle's overlays); null
// while none is open. Its owner sets and clears it.
void NetManager_SetCurrent(NetManager* manager);
NetManager* NetManager_Current();
