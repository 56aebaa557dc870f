/*
 * Runs an online session as a state machine: Update steps it once per call, and the datagram
 * handlers feed it in between. Start chooses the room path and StartSearch the lobby path. A join
 * request and its answer lead to Establish, which opens the channels; selections and member data
 * are then exchanged, a lobby match also agrees on readiness and may start a match record, and
 * EnterMatch begins play. The session mutex guards the shared state and is recursive because
 * locked methods call one another. Helpers such as Clear, End and Establish take no lock and rely
 * on their caller holding it.
 */
#include "net/net_manager.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "files/byte_writer.h"
#include "net/net_record_codec.h"
#include "platform/os/log.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Kinds of the setup messages of the ready handshake.
enum SetupKind : uint32_t { kOffer = 0, kReply = 1, kStartMatch = 2, kConfirmStart = 3 };

// Kinds of the in-match channel messages.
enum InMatchKind : uint8_t {
    // These values travel as the first byte of an in-match message and StepInMatch switches on
    // them, so both machines must use the same numbers.
    kBarrier = 1,
    kMatchValue = 160,
    kMatchValueAck = 161,
    kMatchValue2 = 162,
    kVsReadyJoiner = 178,
    kVsReadyHost = 179,
};

// The member exchange's parts: the public profile, then the member data
// and the level-down flag byte.
constexpr uint32_t kExchangeFirstPart = uint32_t(kNetPublicProfileBytes);
constexpr uint32_t kExchangeWhole = uint32_t(kNetMemberExchangeBytes);

}  // namespace

bool NetSelection_CarriesSetup(const NetMatchSelection& selection) {
    return (selection.words[kNetSelectionFlags] & kNetSelectionCarriesSetup) != 0;
}

bool NetSelection_SetupsDiffer(const NetMatchSelection& a, const NetMatchSelection& b) {
    // Two machines can disagree only when both selections carry a set-up; if either lacks one, the
    // words are not compared and the session goes on.
    if (!NetSelection_CarriesSetup(a) || !NetSelection_CarriesSetup(b)) return false;
    if ((a.words[kNetSelectionFlags] & kNetSelectionRanked) != (b.words[kNetSelectionFlags] & kNetSelectionRanked))
        return true;
    // The last word is included, hence the + 1. Words outside this range, apart from the ranked
    // flag above, may differ without ending the session.
    return !std::equal(a.words.begin() + kNetSelectionSetupFirst, a.words.begin() + kNetSelectionSetupLast + 1,
                       b.words.begin() + kNetSelectionSetupFirst);
}

// Below 100 matches, 20 disconnects make a record poor; from there the bound is two for each full
// ten matches. With 259 matches it is 2 x 25 = 50, because the division drops the remainder, so 49
// passes and 50 is poor.
bool NetRecord_IsPoor(uint64_t disconnects, uint64_t matches) {
    if (disconnects == 0) return false;
    if (matches < 100) return disconnects >= 20;
    return disconnects >= 2 * (matches / 10);
}

// Keeps references to the link, the channels and the member table, so they must outlive the
// manager. ResetMode runs here before SetHooks can be called, so the reset path must cope with
// empty hooks.
NetManager::NetManager(NetDatagramLink& link, NetChannel& match_channel, NetJoinChannel& join_channel,
                       ConnectSessionMembers& members)
    : link_(link), match_(match_channel), join_(join_channel), members_(members), relay_(link) {
    ResetMode();
}

void NetManager::ClearSessionWins() {
    Lock lock(session_mutex_);
    session_wins = {};
}

// A hook may be left empty: the code tests it before the call and falls back to a default. Hooks
// run with the session mutex held, so one that waits for a thread needing this session would
// deadlock.
void NetManager::SetHooks(NetSessionHooks hooks) {
    Lock lock(session_mutex_);
    hooks_ = std::move(hooks);
}

// ---- resets ----

void NetManager::ResetMode() {
    Lock lock(session_mutex_);
    cancel_disabled = false;
    match_kind = kNetNoMatch;
    lobby_mode = 0;
    ClearAll();
}

// A reset session and a new one close the last match's channels: left open
// on its peer, they would acknowledge that peer's first messages of the
// next match before this machine has begun it, and drop them when it does.
void NetManager::Reset() {
    Lock lock(session_mutex_);
    state = kNetIdle;
    join_target = NetMemberRef();
    Clear();
    CloseChannel();
}

// Drops the peer but, unlike Reset, keeps the state value and leaves both channels open. The
// serials and sides are written after Clear because Clear resets the relay. With both sides at -1,
// StepBarrier returns false and StepInMatch reads nothing.
void NetManager::Stop() {
    Lock lock(session_mutex_);
    join_target = NetMemberRef();
    Clear();
    relay_.SetSerials(room_serial, room_serial, room_serial);
    relay_.local_side = relay_.remote_side = -1;
}

void NetManager::Disconnect(NetChannel& second_send, NetChannel& second_receive) {
    Lock lock(session_mutex_);
    Reset();
    second_send.Reset();
    second_receive.Reset();
}

// Returns the session to idle, including the timers, the lobby ownership and the input locks that
// Clear leaves alone. The channels are not closed here; Reset and Start do that.
void NetManager::ClearAll() {
    Lock lock(session_mutex_);
    state = kNetIdle;
    sub_state = 0;
    join_target = NetMemberRef();
    owns_lobby = false;
    input_locked = input_lock_override = false;
    timer = timer_limit = retry_count = join_timeout = 0;
    next_member_index = member_index = 0;
    ready_wait = ready_step = 0;
    exchange_profiles = true;
    Clear();
}

// Clears what belongs to one match and one peer. The state, the timers and join_target are not
// touched, so a caller sets the ones it needs itself.
void NetManager::Clear() {
    if (hooks_.close_rollback) hooks_.close_rollback();
    setup_flags = {};
    ready_state = ready_mode = ready_peer = 0;
    end_reason = lobby_step = error_code = error_detail = 0;
    relay_.ClearPeer();
    relay_.Reset();
    search_round = 0;
    chosen_member = -1;
    result_ready = false;
    match_value = match_value2 = -1;
    match_value_ack = false;
    barrier = {};
    vs_ready = {};
    ready.Clear();
    banner_hold = 0;
    banner_dismissed = false;
    match_window_enabled = false;
    match_window = NetMatchWindowSlide();
    first_problem = 0;
    leave_requested = false;
    peer_selection = NetMatchSelection();
    // With this false, SetupRecord on side 1 does not hand out the blank selection.
    have_peer_selection_ = false;
    record_started_ = false;
}

// Keeps the reason and closes the channels at once. Update has no step for this state, so the
// session stays here until a reset or a new start.
void NetManager::End(int32_t reason) {
    state = kNetEnded;
    end_reason = reason;
    Log_Trace("session: ended with reason %d", reason);
    CloseChannel();
}

// Stores a code and its detail instead of a reason and, unlike End, does not close the channels; a
// later Reset or Start does.
void NetManager::Fail(int32_t code, int32_t detail) {
    state = kNetFailed;
    error_code = code;
    error_detail = detail;
    Log_Trace("session: failed with %d (%d)", code, detail);
}

void NetManager::EnterMatch() {
    state = kNetInMatch;
    timer = timer_limit = retry_count = 0;
}

// Takes no lock; CloseChannelLocked is the entry for callers that do not hold the session mutex.
void NetManager::CloseChannel() {
    match_.Reset();
    join_.Reset();
}

// Begins a room match with target_id. Flag 1 makes this machine the guest that sends join
// requests, any other value the host that answers them.
void NetManager::Start(int32_t flag, uint64_t target_id) {
    Lock lock(session_mutex_);
    join_target = NetMemberRef();
    Clear();
    CloseChannel();
    // Only the id is known here; StepRoomHost and StepRoomGuest turn it into a full reference once
    // the member table has the target.
    join_target.account_id = target_id;
    host_flag = flag;
    timer = timer_limit = retry_count = 0;
    join_timeout = kNetRoomJoinFrames;
    if (flag == 1) {
        state = kNetRoomGuestJoins;
        sub_state = 1;
    } else {
        state = kNetRoomHostWaits;
    }
}

void NetManager::StartSearch(bool long_wait) {
    Lock lock(session_mutex_);
    state = kNetSearch;
    timer = retry_count = 0;
    long_wait_ = long_wait;
    sub_state = 0;
    // A machine that does not own the lobby needs no random wait: StepSearch looks for another
    // member from sub-state 0.
    if (!owns_lobby) return;
    sub_state = 3;
    lobby_step = 0;
    // Masking off the sign bit keeps r from being negative, so the remainders below cannot pull a
    // wait under its minimum.
    const int32_t r = hooks_.random_draw ? hooks_.random_draw() & 0x7fffffff : 0;
    if (input_locked && !input_lock_override) {
        // A limit of 0 lets the next StepSearch leave sub-state 3 at once.
        timer_limit = 0;
    } else if (long_wait) {
        // Two to five units of 180 frames: r = 7 gives (3 + 2) x 180 = 900, the longest wait.
        timer_limit = (r % 4 + 2) * 180;
    } else {
        // The base grows with each short search up to round 3: round 1 waits 420 to 659 frames,
        // round 3 and later 660 to 899. Clear sets the round back to 0.
        search_round = std::min(search_round + 1, 3);
        timer_limit = 300 + 120 * search_round + r % 240;
    }
}

void NetManager::RestartSearch() {
    Lock lock(session_mutex_);
    join_target = NetMemberRef();
    Clear();
    StartSearch(true);
}

// Leaves the state as it is. The flag makes GetProblem stop reporting a broken link, which this
// side has now caused itself; a lost peer or a service error is still reported.
void NetManager::RequestLeave() {
    Lock lock(session_mutex_);
    CloseChannel();
    relay_.battle_running = false;
    leave_requested = true;
    Log_Trace("session: left (match kind %d)", match_kind);
    if (hooks_.leave_report) hooks_.leave_report();
}

void NetManager::CloseChannelLocked() {
    Lock lock(session_mutex_);
    CloseChannel();
}

// Tests the causes in order of priority: a lost peer as the hook tells it, then the session
// service, then the link itself. The first one found is returned; 0 means no problem, or that no
// lobby match is active online.
int32_t NetManager::GetProblem() const {
    Lock lock(session_mutex_);
    if (match_kind != kNetLobbyMatch || !relay_.online_active) return 0;
    const int32_t lost = hooks_.remote_lost ? hooks_.remote_lost() : 0;
    if (lost == 1) return kNetProblemPeerLost;
    if (lost == 2) return kNetProblemRoomPeerLost;
    if (const int32_t service = hooks_.service_state ? hooks_.service_state() : 0) return service;
    if (leave_requested) return 0;
    const uint64_t peer = relay_.PeerAddress().id;
    // Without the hook the count is 2, so only a reported count of 1, this machine alone, is taken
    // as a broken link.
    const int32_t count = hooks_.member_count ? hooks_.member_count() : 2;
    const int32_t slot = chosen_member >= 0 ? chosen_member : members_.FindById(peer);
    const bool dead = slot >= 0 && members_.Member(slot).connection_state == kMemberDead;
    return dead || count == 1 ? kNetProblemLink : 0;
}

// ---- sending ----

void NetManager::SendJoinRequest(bool lobby) {
    // Both forms share one buffer. The room form is its head (kind, id and tag); the lobby form
    // adds the conditions, which JoinConditionsAcceptable reads in this same order, so the two
    // methods must change together.
    uint8_t bytes[kNetJoinRequestLobbyBytes] = {};
    ByteWriter w(bytes, sizeof bytes);
    w.U8(kNetJoinRequest);
    w.BeU64(link_.LocalId());
    w.BeU16(0);
    if (lobby) {
        const NetOnlineData& local = g_NetOnlineLocal;
        // Only the verdict on the local record travels, not the counts behind it.
        w.U8(NetRecord_IsPoor(local.disconnects, local.matches) ? 1 : 0);
        w.U8(policy.refuse_poor ? 1 : 0);
        w.BeU16(local.syncWord);
        w.BeU16(policy.require_equal_sync ? 1 : 0);
        w.BeU16(policy.mode_word);
        w.BeU16(policy.avoid_previous ? 1 : 0);
        w.BeU64(link_.LocalId());
        w.BeU64(policy.previous_opponent);
        w.BeU16(0);
        w.Text(policy.lobby_text, 64);
    }
    link_.Send(relay_.PeerAddress(), bytes, lobby ? kNetJoinRequestLobbyBytes : kNetJoinRequestRoomBytes);
}

// Result 1 connects, 2 leaves the requester asking, and 0 ends its attempt. The tag is the
// request's own, sent back unchanged.
void NetManager::SendJoinAnswer(const NetRecvDatagram& to, uint8_t result, uint16_t tag) {
    uint8_t bytes[kNetJoinAnswerBytes] = {};
    ByteWriter w(bytes, sizeof bytes);
    w.U8(kNetJoinAnswer);
    w.BeU64(link_.LocalId());
    w.U8(result);
    w.BeU16(tag);
    w.BeU16(0);
    link_.Send(to.source, bytes, sizeof bytes);
}

// The value is signed because a reply can carry -1, the refusal of a withdrawal in StepReady.
void NetManager::SendSetupMessage(uint32_t kind, int32_t value) {
    uint8_t bytes[kNetSetupMessageBytes];
    ByteWriter w(bytes, sizeof bytes);
    w.BeU32(kind);
    w.BeI32(value);
    w.BeU32(0);
    match_.SendReliable(bytes, sizeof bytes);
}

void NetManager::SendSelection() {
    uint8_t bytes[kNetSelectionMessageBytes];
    ByteWriter w(bytes, sizeof bytes);
    // The serial goes along because StepSetup compares both serials to give out the sides of a
    // lobby match.
    w.BeU32(relay_.own_serial);
    for (uint32_t word : local_selection.words) w.BeU32(word);
    match_.SendReliable(bytes, sizeof bytes);
}

// A message with a value is the kind, a zero byte and the value; the receiver skips the zero byte.
// Without a value only the first two bytes are sent.
bool NetManager::SendInMatch(uint8_t kind, uint32_t value, bool with_value) {
    uint8_t bytes[6];
    ByteWriter w(bytes, sizeof bytes);
    w.U8(kind);
    w.U8(0);
    if (with_value) w.BeU32(value);
    return match_.SendReliable(bytes, with_value ? 6 : 2);
}

bool NetManager::SendMatchValue(int32_t value) { return SendInMatch(kMatchValue, uint32_t(value), true); }

// Meant to be called again until it returns true. The first call for a step records this side's
// arrival and sends it once. StepInMatch records the peer's arrival, so Update must keep running
// meanwhile.
bool NetManager::StepBarrier(int32_t n) {
    Lock lock(session_mutex_);
    const int32_t local = relay_.local_side, remote = relay_.remote_side;
    if (n < 1 || n > 2 || local < 0 || local > 1 || remote < 0 || remote > 1) return false;
    const size_t step = size_t(n - 1), other = 1 - step;
    if (!barrier[size_t(local)][step]) {
        // Arriving at one step clears both marks of the other, so steps 1 and 2 can be used in
        // turn again and again. The peer's mark for this step is kept, as the peer may have
        // arrived first.
        barrier[0][other] = barrier[1][other] = false;
        barrier[size_t(local)][step] = true;
        uint8_t bytes[3];
        ByteWriter w(bytes, sizeof bytes);
        w.U8(kBarrier);
        w.BeU16(uint16_t(n));
        match_.SendReliable(bytes, sizeof bytes);
    }
    return barrier[0][step] && barrier[1][step];
}

// ---- the join ----

int32_t NetManager::AllowedDistance(const ConnectSessionMember& member) const {
    // Callers tell two negatives apart: -1 means keep waiting, -2 means the distance is known but
    // not allowed. Without the hook no distance is refused here.
    const int32_t distance = NetPeer_GetLineDistance(member);
    if (distance >= 0 && hooks_.distance_allowed && !hooks_.distance_allowed(distance)) return -2;
    return distance;
}

// The reader is a copy that must already stand past the id and the tag. The fields are read before
// the failure test, so a short message is refused whole. One answer settles both sides' wishes:
// the local policy is held against the requester's data, and the requester's demands against the
// local record and id.
bool NetManager::JoinConditionsAcceptable(ByteReader c, uint64_t requester) const {
    const uint8_t requester_poor = c.U8();
    const uint8_t requester_refuses_poor = c.U8();
    const uint16_t sync_word = c.BeU16();
    const uint16_t requires_sync = c.BeU16();
    c.BeU16();  // mode word
    const uint16_t avoids_previous = c.BeU16();
    c.BeU64();  // the requester's id again
    const uint64_t requester_previous = c.BeU64();
    if (c.Failed()) return false;
    const NetOnlineData& local = g_NetOnlineLocal;
    if (policy.refuse_poor && requester_poor == 1) return false;
    if (requester_refuses_poor == 1 && NetRecord_IsPoor(local.disconnects, local.matches)) return false;
    // A demand from either machine is enough to require equal words; without one a difference is
    // accepted.
    if ((policy.require_equal_sync || requires_sync != 0) && sync_word != local.syncWord) return false;
    if (policy.avoid_previous && requester == policy.previous_opponent) return false;
    if (avoids_previous == 1 && requester_previous == link_.LocalId()) return false;
    return requester != link_.LocalId();
}

void NetManager::HandleJoinRequest(const NetRecvDatagram& datagram) {
    Lock lock(session_mutex_);
    // The length must fit the current match kind, so a request of the other form is dropped
    // without an answer.
    const size_t expected = match_kind == kNetLobbyMatch  ? kNetJoinRequestLobbyBytes
                            : match_kind == kNetRoomMatch ? kNetJoinRequestRoomBytes
                                                          : 0;
    if (expected == 0 || size_t(datagram.length) != expected) return;
    ByteReader reader = datagram.Reader();
    reader.Skip(1);
    const uint64_t sender = reader.BeU64();
    const uint16_t tag = reader.BeU16();
    // An idle session stays silent instead of refusing, so a peer that asks too early is not
    // turned away and can ask again.
    if (state == kNetIdle) return;

    uint8_t result = 0;
    if (sender == link_.LocalId()) {
        result = 0;
    } else if (state == kNetRoomHostWaits) {
        if (sender == join_target.account_id) {
            result = 2;
            // The guest may ask before the host's member table is ready. Until the target is
            // connected, has a distance and writes from its recorded address, the answer stays 2
            // and the guest goes on asking.
            if (join_target.generation != 0 && members_.IsConnected(join_target)) {
                const ConnectSessionMember& member = members_.Member(join_target.index);
                const int32_t distance = NetPeer_GetLineDistance(member);
                if (distance >= 0 && member.peer_address.id == datagram.source.id) {
                    relay_.SetPeer(member, distance);
                    result = 1;
                }
            }
        }
    } else if (state == kNetSearch) {
        const int32_t slot = members_.FindById(sender);
        if (slot >= 0 && members_.Member(slot).peer_address.id == datagram.source.id &&
            JoinConditionsAcceptable(reader, sender)) {
            const ConnectSessionMember& member = members_.Member(slot);
            const int32_t distance = AllowedDistance(member);
            // A distance of -1 answers 2, so the peer tries again; -2, refused by the hook, leaves
            // the result at 0.
            if (distance == -1) {
                result = 2;
            } else if (distance >= 0) {
                member_index = slot;
                chosen_member = slot;
                relay_.SetPeer(member, distance);
                result = 1;
            }
        }
    } else if (state == kNetRoomGuestJoins || (state >= kNetMatchSetup && state <= kNetInMatch)) {
        // A repeated request from the joined peer gets 1 again, which makes up for an answer lost
        // on the way.
        result = relay_.connected && relay_.IsPeer(datagram, sender) ? 1 : 0;
    }
    // Establish comes before the answer, so the match channel is set up by the time the peer
    // learns that it may send.
    if (!relay_.connected && result == 1) Establish();
    SendJoinAnswer(datagram, result, tag);
}

void NetManager::HandleJoinAnswer(const NetRecvDatagram& datagram) {
    if (size_t(datagram.length) != kNetJoinAnswerBytes) return;
    Lock lock(session_mutex_);
    // Resent requests can bring several answers; establishing again would reset channels already
    // in use.
    if (relay_.connected) return;
    ByteReader reader = datagram.Reader();
    reader.Skip(1);
    const uint64_t sender = reader.BeU64();
    const uint8_t result = reader.U8();
    if (!relay_.IsPeer(datagram, sender)) return;
    if (state != kNetRoomGuestJoins && state != kNetJoinWait) return;
    if (result == 1) {
        Establish();
    } else if (result != 2) {
        End(0);
    }
}

void NetManager::HandleRelay(const NetRecvDatagram& datagram) {
    Lock lock(session_mutex_);
    if (!relay_.connected) return;
    ByteReader reader = datagram.Reader();
    reader.Skip(1);
    // Datagrams from anyone but the joined peer are dropped before the kind is looked at.
    if (!relay_.IsPeer(datagram, reader.BeU64())) return;
    switch (datagram.data[0]) {
        case kNetRelayStream: relay_.HandleItems(datagram, false); break;
        case kNetRelayStreamSecond: relay_.HandleItems(datagram, true); break;
        case kNetRelayResend: relay_.HandleResendRequest(datagram); break;
        case kNetRelayPause: relay_.HandlePause(datagram); break;
        default: break;
    }
}

// Kept apart from StartExchange because a lobby match waits kNetSetupStartFrames between the two,
// while a room match runs them back to back.
void NetManager::PrepareExchange() {
    join_.Reset();
    join_.SetInterval();
    join_.SetPeer(relay_.PeerAddress());
    join_.PrepareSend();
    join_.PrepareReceive();
}

// Writes the local profile into the join channel's send area and starts
// both directions.
void NetManager::StartExchange() {
    NetMemberExchange_Write(g_NetOnlineLocal, false, false, join_.SendArea(), kJoinBlockBytes);
    exchange_first_ = kExchangeFirstPart;
    exchange_second_ = kExchangeWhole;
    join_.StartSend();
    join_.StartReceive();
}

// This side's record as the other machine takes it: built from the member
// data this machine sent, as the other side's is from what it receives. The
// local record holds more than the exchange carries (the casual counts, the
// result histories, the rank-placed word, which a match before this one may
// have changed), and the battle's snapshot holds both side records, which
// every machine of the match must hold alike. The other side starts empty
// for the exchange to fill.
void NetManager::TakeOwnSide(int32_t local) {
    // The other side is emptied too, so this must run before ProfileProgress stores anything of
    // the peer's.
    g_NetOnlineSide[1 - local].Reset();
    g_NetOnlineSide[local].Reset();
    std::string problem;
    // Reads back what StartExchange wrote into the send area, so StartExchange must have run
    // first.
    if (NetMemberExchange_Take(local, join_.SendArea(), kNetMemberExchangeBytes, &problem)) return;
    // The other machine refuses the same bytes and ends the session.
    Log_Line("online: this machine's own member data does not read back: %s", problem.c_str());
    g_NetOnlineSide[local].Assign(g_NetOnlineLocal);
}

void NetManager::Establish() {
    if (match_kind == kNetLobbyMatch && owns_lobby && hooks_.mark_lobby_matched) hooks_.mark_lobby_matched();
    relay_.Reset();
    relay_.connected = true;
    match_.Reset(relay_.PeerAddress());
    // In a lobby match the serials decide the sides. Without the hook this one is 0, and if both
    // are equal the ids decide.
    relay_.own_serial = uint32_t(hooks_.random_draw ? hooks_.random_draw() : 0);
    setup_flags = {};
    have_peer_selection_ = false;
    Log_Trace("session: established with %llu", static_cast<unsigned long long>(relay_.PeerId()));
    if (match_kind == kNetLobbyMatch) {
        // The sides of a lobby match are not settled yet, so the exchange is only prepared;
        // StepSetup starts it after the countdown.
        PrepareExchange();
        ready_wait = 0;
        ready_step = 1;
        state = kNetMatchSetup;
        sub_state = 6;
        timer = kNetSetupStartFrames;
    } else {
        relay_.SetSerials(room_serial, room_serial, room_serial);
        // In a room match the sides follow from the roles, the guest 1 and the host 0, so nothing
        // has to be agreed.
        const int32_t local = host_flag == 1 ? 1 : 0;
        relay_.SetSides(local, 1 - local);
        // Without the exchange no selection is sent either: the match starts at once, and
        // SetupRecord has nothing to give on side 1.
        if (!exchange_profiles) {
            BeginMatchRecord();
        } else {
            PrepareExchange();
            StartExchange();
            TakeOwnSide(local);
            // The battle set-up travels in the match selection (the room
            // exchange otherwise carries the profiles only).
            SendSelection();
            state = kNetRoomSetup;
            timer = kNetRoomSetupFrames;
        }
    }
    retry_count = timer_limit = 0;
}

// Returns false only for a wrong length. A set-up that differs still returns true, after Fail has
// changed the state, so callers must test the state afterwards.
bool NetManager::TakeSelection(const std::vector<uint8_t>& message) {
    if (message.size() != kNetSelectionMessageBytes) return false;
    ByteReader reader(message.data(), message.size());
    relay_.peer_serial = reader.BeU32();
    for (uint32_t& word : peer_selection.words) word = reader.BeU32();
    have_peer_selection_ = true;
    setup_flags[0] = true;
    if (NetSelection_SetupsDiffer(local_selection, peer_selection)) {
        Log_Line("online: the other machine wants another battle; the session ends");
        Fail(kNetErrSetupDiffers, 0);
    }
    return true;
}

// Side 0's selection counts for both machines: side 0 returns its own, side 1 the copy it
// received. The result is false while the sides are unset, and on side 1 until that copy has
// arrived.
bool NetManager::SetupRecord(NetMatchSelection* out) const {
    Lock lock(session_mutex_);
    if (relay_.local_side == 0) {
        *out = local_selection;
        return true;
    }
    if (relay_.local_side == 1 && have_peer_selection_) {
        *out = peer_selection;
        return true;
    }
    return false;
}

void NetManager::BeginMatchRecord() {
    if (match_kind == kNetLobbyMatch && (lobby_mode == 1 || lobby_mode == 2)) {
        // A record still open is finished before the next one starts, so starts and finishes stay
        // paired.
        if (record_started_ && hooks_.finish_match_record) hooks_.finish_match_record();
        state = kNetMatchRecord;
        timer = kNetMatchRecordFrames;
        timer_limit = retry_count = 0;
        const int32_t started = hooks_.start_match_record ? hooks_.start_match_record() : 0;
        record_started_ = started == 0;
        // Fail replaces the state set above, so StepMatchRecord does not run for a record that did
        // not start.
        if (started != 0) Fail(kNetErrRecordStart, started);
        return;
    }
    EnterMatch();
}

// ---- the frame step ----

// The lobby match's checks of the session service; false when they ended
// the session.
bool NetManager::ServiceChecks() {
    const int32_t status = hooks_.room_operation_status ? hooks_.room_operation_status() : 0;
    const int32_t room = hooks_.room_state ? hooks_.room_state() : 0;
    const int32_t count = hooks_.member_count ? hooks_.member_count() : 2;
    // The room counts as lost when a pending operation meets a failed room state, or when the
    // operation's status is negative.
    const bool room_lost = (status == kNetRoomOperationPending && room == kNetRoomFailedState) || status < 0;
    if (state == kNetMatchSetup) {
        if (status == -1 || count == 1) End(5);
    } else if (state == kNetInMatch) {
        // A running match is not ended here. Only its first problem is kept, so what follows from
        // it does not overwrite the cause.
        if (relay_.online_active && first_problem == 0) {
            first_problem = GetProblem();
            if (first_problem != 0) Log_Line("online: the running match's first problem: %d", first_problem);
        }
        return true;
    } else if (state == kNetIdle || state == kNetEnded || state == kNetFailed) {
        return true;
    } else if (!relay_.connected) {
        if (room_lost) End(0);
    } else if (room_lost || count == 1) {
        // Ending here skips StepMatchRecord, so an open record has to be finished now.
        if (state == kNetMatchRecord && record_started_ && hooks_.finish_match_record) {
            hooks_.finish_match_record();
            record_started_ = false;
        }
        End(6);
    }
    return state != kNetEnded;
}

// Before the connection the player may cancel. A lobby join asked through
// the store meanwhile is dropped: a lobby match is running.
void NetManager::CancelCheck() {
    if (cancel_disabled || relay_.connected) return;
    if (state == kNetIdle || state == kNetEnded || state == kNetFailed) return;
    if (hooks_.lobby_join_pending && hooks_.lobby_join_pending() && hooks_.clear_lobby_join) hooks_.clear_lobby_join();
    const bool cancel = !input_locked && hooks_.cancel_pressed && hooks_.cancel_pressed();
    if (!cancel) return;
    if (hooks_.play_sound) hooks_.play_sound(kNetCancelSound);
    End(7);
}

// The timers in the steps count calls of this method, so it must run once per frame. Only lobby
// matches have the service and cancel checks.
void NetManager::Update() {
    Lock lock(session_mutex_);
    if (match_kind == kNetLobbyMatch) {
        if (!ServiceChecks()) return;
        CancelCheck();
    }
    switch (state) {
        case kNetRoomHostWaits: StepRoomHost(); break;
        case kNetRoomGuestJoins: StepRoomGuest(); break;
        case kNetSearch: StepSearch(); break;
        case kNetJoinSend:
        case kNetJoinWait: StepJoin(); break;
        case kNetMatchSetup: StepSetup(); break;
        case kNetMatchRecord: StepMatchRecord(); break;
        case kNetRoomSetup: StepRoomSetup(); break;
        case kNetInMatch: StepInMatch(); break;
        default: break;
    }
}

// The host sends nothing of its own; HandleJoinRequest does the joining. This step keeps the
// reference current, and when the lookup fails it keeps the bare id so that the next frame can try
// again.
void NetManager::StepRoomHost() {
    if (--join_timeout < 0) {
        Fail(kNetErrJoinTimeout, 0);
        return;
    }
    if (join_target.generation == 0 || !members_.IsCurrent(join_target)) {
        const uint64_t id = join_target.account_id;
        if (!members_.MakeRef(id, &join_target)) join_target = NetMemberRef{id, 0, 0};
    }
}

void NetManager::StepRoomGuest() {
    // One timeout spans both parts of the join: waiting for the host to become a connected member
    // with a distance, and resending the request. The resends have no limit of their own.
    if (--join_timeout < 0) {
        Fail(kNetErrJoinTimeout, 0);
        return;
    }
    if (sub_state == 1) {
        const uint64_t id = join_target.account_id;
        if (join_target.generation == 0 && !members_.MakeRef(id, &join_target)) return;
        if (!members_.IsConnected(join_target)) {
            join_target = NetMemberRef{id, 0, 0};
            return;
        }
        const ConnectSessionMember& member = members_.Member(join_target.index);
        const int32_t distance = NetPeer_GetLineDistance(member);
        if (distance < 0) return;
        relay_.SetPeer(member, distance);
        sub_state = 2;
        timer = timer_limit = retry_count = 0;
        SendJoinRequest(false);
        return;
    }
    if (timer < kNetRoomJoinResendFrames) {
        ++timer;
        return;
    }
    timer = 0;
    ++retry_count;
    SendJoinRequest(false);
}

void NetManager::StepSearch() {
    if (!owns_lobby) {
        timer_limit = kNetSearchFrames;
        if (++timer >= timer_limit) {
            End(0);
            return;
        }
        relay_.ClearPeer();
        int32_t slot = -1;
        // The first occupied slot that is not this machine's is taken; if its distance is refused,
        // the search ends without trying another.
        for (int32_t i = 0; i < kSessionMemberSlots; ++i) {
            const ConnectSessionMember& member = members_.Member(i);
            if (member.account_id != 0 && member.account_id != link_.LocalId()) {
                slot = i;
                break;
            }
        }
        if (slot < 0) {
            End(0);
            return;
        }
        member_index = slot;
        next_member_index = (slot + 1) % kSessionMemberSlots;
        const ConnectSessionMember& member = members_.Member(slot);
        const int32_t distance = AllowedDistance(member);
        // The distance is not there yet: the same search runs again next frame, within
        // kNetSearchFrames.
        if (distance == -1) return;
        if (distance < 0) {
            End(0);
            return;
        }
        chosen_member = slot;
        relay_.SetPeer(member, distance);
        state = kNetJoinSend;
        timer = timer_limit = retry_count = 0;
        return;
    }
    const int32_t detail = hooks_.last_error ? hooks_.last_error() : 0;
    switch (sub_state) {
        case 3:
            if (++timer >= timer_limit) {
                sub_state = 4;
                lobby_step = 1;
            }
            break;
        case 4:
            // lobby_step carries the outcome: 1000 ends the session, 1001 and 1002 begin another
            // short wait, 1004 and values from 1005 up fail with the hook's last error. Other
            // values, such as 1 and 1003, keep waiting.
            if (lobby_step == 1000) {
                End(1);
            } else if (lobby_step == 1001 || lobby_step == 1002) {
                StartSearch(false);
            } else if (lobby_step == 1004) {
                Fail(kNetErrLobbyRefused, detail);
            } else if (lobby_step >= 1005) {
                Fail(kNetErrLobbyService, detail);
            }
            break;
        case 5:
            if (++timer >= timer_limit) End(0);
            break;
        default: break;
    }
}

void NetManager::StepJoin() {
    if (state == kNetJoinSend) {
        SendJoinRequest(true);
        ++retry_count;
        timer = 0;
        state = kNetJoinWait;
        return;
    }
    if (++timer < kNetLobbyJoinResendFrames) return;
    // The first request is counted too, so one more than kNetLobbyJoinMaxRetries goes out. With a
    // limit of 3, counts 1 to 3 send again and 4 ends the session.
    if (retry_count <= kNetLobbyJoinMaxRetries) {
        state = kNetJoinSend;
        StepJoin();
    } else {
        End(2);
    }
}

void NetManager::ProfileProgress() {
    const int32_t remote = relay_.remote_side;
    // Until the sides are set there is no record to fill, so what has arrived is left in the
    // channel.
    if (remote != 0 && remote != 1) return;
    const uint32_t received = join_.ReceivedCount();
    const bool finished = join_.ReceiveState() == kJoinFinished;
    std::string problem;
    // A finished transfer is decoded even if it is shorter than expected, and the decoder then
    // accepts or refuses what came. The size limit keeps bytes after the profile out of this first
    // pass.
    if (!setup_flags[1] && (received >= exchange_first_ || finished)) {
        const std::vector<uint8_t> data = join_.Received();
        if (!NetMemberExchange_TakeProfile(remote, data.data(), std::min<size_t>(data.size(), exchange_first_),
                                           &problem)) {
            Log_Line("online: the other machine's profile was refused: %s", problem.c_str());
            Fail(kNetErrProfileRefused, 0);
            return;
        }
        setup_flags[1] = true;
    }
    // The second pass starts again at the first byte, now with the member data included.
    if (!setup_flags[2] && (received >= exchange_second_ || finished)) {
        const std::vector<uint8_t> data = join_.Received();
        if (!NetMemberExchange_Take(remote, data.data(), std::min<size_t>(data.size(), exchange_second_), &problem)) {
            Log_Line("online: the other machine's profile was refused: %s", problem.c_str());
            Fail(kNetErrProfileRefused, 0);
            return;
        }
        setup_flags[2] = true;
    }
    if (finished) setup_flags[3] = true;
}

// Both directions count: having received everything does not show that this side's own data has
// gone out.
bool NetManager::ExchangeDone() const {
    return join_.SendState() == kJoinFinished && join_.ReceiveState() == kJoinFinished;
}

void NetManager::FinishExchange() {
    join_.NextSend();
    join_.NextReceive();
}

void NetManager::StepSetup() {
    // Runs in every sub-state, because the profile keeps arriving during the ready handshake. It
    // can fail the session, hence the state test after it.
    ProfileProgress();
    if (state != kNetMatchSetup) return;
    switch (sub_state) {
        case 6:
            if (timer > 0) {
                --timer;
                return;
            }
            SendSelection();
            StartExchange();
            sub_state = 7;
            timer = kNetSetupWaitFrames;
            return;
        case 7: {
            if (--timer < 0) {
                End(2);
                return;
            }
            std::vector<uint8_t> message;
            if (match_.Receive(&message) < 0 || !TakeSelection(message)) return;
            if (state != kNetMatchSetup) return;
            const uint64_t own_id = link_.LocalId(), peer_id = relay_.PeerId();
            // Both machines compare the same two numbers and come to opposite results: the larger
            // serial takes side 1, so 7 against 3 gives 1 here and 0 there. Equal serials fall
            // back to the ids.
            const bool own_first = relay_.own_serial != relay_.peer_serial ? relay_.own_serial > relay_.peer_serial
                                                                           : own_id >= peer_id;
            const int32_t local = own_first ? 1 : 0;
            relay_.SetSides(local, 1 - local);
            TakeOwnSide(local);
            sub_state = 8;
            ready_state = 0;
            ready_mode = 1;
            ready_peer = 1;
            // In StepReady 0 means no time limit; sending an offer starts one.
            timer = 0;
            return;
        }
        case 8: StepReady(); return;
        case 9:
            if (--timer < 0) {
                End(3);
                return;
            }
            if (match_.PendingCount() == 0 && ExchangeDone() &&
                std::all_of(setup_flags.begin(), setup_flags.end(), [](bool set) { return set; })) {
                FinishExchange();
                BeginMatchRecord();
            }
            return;
        default: return;
    }
}

void NetManager::StepReady() {
    if (!cancel_disabled && hooks_.lobby_join_pending && hooks_.lobby_join_pending()) {
        const bool active = relay_.online_active && (relay_.local_side == 0 || relay_.local_side == 1);
        // A pending lobby join is dropped in a lobby match or while a side is active online;
        // otherwise it ends this session.
        if (active || match_kind == kNetLobbyMatch) {
            if (hooks_.clear_lobby_join) hooks_.clear_lobby_join();
        } else {
            End(7);
            return;
        }
    }
    if (timer > 0 && --timer == 0) {
        End(3);
        return;
    }
    // ready_state 0 is free to act, 1 waits for the reply to an offer, and 2 has the start under
    // way. ready_mode turns from 1 to 2 once this side's offer is accepted. In the plain case each
    // side offers 1 and gets the reply 1, then the lobby's owner sends the start and the other
    // side confirms it.
    if (ready_state == 0) {
        if (ready_mode == 1 && ready_wait == 0) {
            // Step 2 sends the offer and 3 ends the session; at 1, the value Establish sets,
            // nothing is sent.
            if (ready_step == 2) {
                SendSetupMessage(kOffer, 1);
                timer = kNetSetupWaitFrames;
                ready_state = 1;
            } else if (ready_step == 3) {
                End(4);
                return;
            }
        } else if (ready_mode == 2 && !input_locked && hooks_.cancel_pressed && hooks_.cancel_pressed()) {
            if (hooks_.play_sound) hooks_.play_sound(kNetCancelSound);
            // Taking back an accepted offer is itself an offer, with value 0. The mode changes
            // only when the reply arrives.
            SendSetupMessage(kOffer, 0);
            timer = kNetSetupWaitFrames;
            ready_step = 4;
            ready_state = 1;
        }
    }
    std::vector<uint8_t> message;
    if (match_.Receive(&message) >= 0 && message.size() >= kNetSetupMessageBytes) {
        ByteReader reader(message.data(), message.size());
        const uint32_t kind = reader.BeU32();
        int32_t value = reader.BeI32();
        switch (kind) {
            case kOffer:
                if (value == 0) {
                    // The owner has offered, been accepted or sent the start, so it refuses the
                    // peer's withdrawal with -1. That reply leaves the peer's state and mode as
                    // they were, and the start message can still move it on.
                    const bool committed = (ready_state == 0 && ready_mode == 2) ||
                                           (ready_state == 1 && ready_mode == 1) || ready_state == 2;
                    if (owns_lobby && committed) {
                        value = -1;
                    } else {
                        ready_peer = 1;
                    }
                } else if (value == 1) {
                    ready_peer = 2;
                }
                SendSetupMessage(kReply, value);
                break;
            case kReply:
                // The awaited reply has come, so its time limit stops. Reply 0 puts this side back
                // to where it stood before its offer.
                timer = 0;
                if (value == 0) {
                    ready_state = 0;
                    ready_mode = 1;
                    ready_wait = 0;
                    ready_step = 1;
                } else if (value == 1) {
                    // Accepted on both sides, waiting for the start: a peer
                    // that falls silent now must not leave this side
                    // waiting for ever.
                    ready_state = 0;
                    ready_mode = 2;
                    timer = kNetSetupWaitFrames;
                }
                break;
            case kStartMatch:
                SendSetupMessage(kConfirmStart, 0);
                ready_state = 2;
                sub_state = 9;
                timer = kNetSetupWaitFrames;
                break;
            case kConfirmStart:
                sub_state = 9;
                timer = kNetSetupWaitFrames;
                break;
            default: break;
        }
    }
    // Only the owner sends the start, so the two machines cannot both begin it. The sub-state test
    // holds it back if this frame's message has already moved on to 9, and ready_state 2 keeps it
    // from being sent twice.
    if (sub_state == 8 && owns_lobby && ready_state == 0 && ready_mode == 2 && ready_peer == 2) {
        SendSetupMessage(kStartMatch, 0);
        timer = kNetSetupWaitFrames;
        ready_state = 2;
    }
}

void NetManager::StepMatchRecord() {
    // Running out of time ends the session, whereas a record that reports a failure still lets the
    // match begin.
    if (--timer < 0) {
        if (hooks_.finish_match_record) hooks_.finish_match_record();
        record_started_ = false;
        End(3);
        return;
    }
    int32_t result = 0;
    // False means the record is not done yet. Without the hook the result stays 0, which counts as
    // success.
    if (hooks_.poll_match_record && !hooks_.poll_match_record(&result)) return;
    result_ready = result >= 0;
    // A failed record is noted and the match goes on: the menus report
    // errors only outside the match.
    if (result < 0) {
        error_code = -994;
        error_detail = result;
    }
    if (hooks_.finish_match_record) hooks_.finish_match_record();
    record_started_ = false;
    EnterMatch();
}

void NetManager::StepRoomSetup() {
    if (--timer < 0) {
        Fail(kNetErrJoinTimeout, 0);
        return;
    }
    ProfileProgress();
    if (state != kNetRoomSetup) return;
    std::vector<uint8_t> message;
    // Once the selection is in, later messages stay in the channel for StepInMatch, since the peer
    // may enter the match first.
    if (!setup_flags[0] && match_.Receive(&message) >= 0) TakeSelection(message);
    if (state != kNetRoomSetup) return;
    if (ExchangeDone() && setup_flags[0] && setup_flags[1] && setup_flags[2]) {
        FinishExchange();
        BeginMatchRecord();
    }
}

void NetManager::StepInMatch() {
    const int32_t local = relay_.local_side;
    if ((local != 0 && local != 1) || !match_.Ready()) return;
    std::vector<uint8_t> message;
    // One message is handled per call; others wait for later frames.
    if (match_.Receive(&message) < 1) return;
    ByteReader reader(message.data(), message.size());
    const uint8_t kind = reader.U8();
    const int32_t remote = relay_.remote_side;
    switch (kind) {
        case kBarrier: {
            const uint16_t step = reader.BeU16();
            // The step comes from the peer, so its range is checked before it is used as an index.
            if (!reader.Failed() && step >= 1 && step <= 2 && (remote == 0 || remote == 1)) {
                barrier[size_t(remote)][step - 1u] = true;
            }
            break;
        }
        case kMatchValue:
            reader.U8();
            if (const uint32_t value = reader.BeU32(); !reader.Failed()) {
                match_value = int32_t(value);
                // The acknowledgement sets match_value_ack on the sender's side; the second value
                // is taken without one.
                SendInMatch(kMatchValueAck, 0, false);
            }
            break;
        case kMatchValueAck: match_value_ack = true; break;
        case kMatchValue2:
            reader.U8();
            if (const uint32_t value = reader.BeU32(); !reader.Failed()) match_value2 = int32_t(value);
            break;
        case kNetMatchWindowNotice:
            // The sound plays for the first notice only; repeats change nothing until Clear resets
            // the flag.
            if (!match_window_enabled) {
                if (hooks_.play_sound) hooks_.play_sound(kNetMatchWindowSound);
                match_window_enabled = true;
            }
            break;
        case kNetReadyLobbyOne: ready.received_one = true; break;
        case kNetReadyLobbyTwo: ready.received_two = true; break;
        case kVsReadyJoiner: vs_ready[0] = true; break;
        case kVsReadyHost: vs_ready[1] = true; break;
        default: break;
    }
}

namespace {
// Atomic, so one thread can read the pointer while another replaces it. It owns nothing: the
// pointer must be set to null before the manager is destroyed, and readers must expect null.
std::atomic<NetManager*> g_current{nullptr};
}  // namespace

void NetManager_SetCurrent(NetManager* manager) { g_current = manager; }

NetManager* NetManager_Current() { return g_current; }
