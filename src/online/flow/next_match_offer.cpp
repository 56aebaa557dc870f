#include "online/flow/next_match_offer.h"

#include "battle/records/net_session_state.h"
#include "flow/win_demo.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_manager.h"
#include "net/online_link.h"
#include "net/postmatch/match_report.h"
#include "online/flow/room_entry_steps.h"
#include "online/flow/top_machine.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/room_peer_link.h"
#include "online/rooms/room_wait_caption.h"
#include "platform/os/log.h"
#include "services/game_session_requests.h"

// The question and the next pairing are drawn over the winner demo.
static_assert(kPostMatchLayer > kWinDemoTextLayer && kNetEntryMatchingLayer > kWinDemoTextLayer,
              "the next match stands over the winner demo");

namespace {

struct NextMatchOffer {
    int32_t stage = kNextMatchIdle;
    bool answered = false;
    // This player entered the next match in the matching dialog; its last
    // answer sent (0 none).
    bool entered = false;
    int32_t told = 0;
    // The answer told that the session could not take yet (0 none).
    int32_t unsent = 0;
    int32_t loggedState = kPostMatchIdle;
    // The other player's answer and this player's last answer's arrival, as
    // last logged.
    int32_t loggedPeerAnswer = -1;
    bool loggedArrival = false;
};
NextMatchOffer g_offer;

NetPostMatchEntry& Flow() {
    static NetPostMatchEntry flow(NetNextMatch_Room());
    return flow;
}

NetNextMatchSession& Session() {
    static NetNextMatchSession session = NetNextMatch_GameSession();
    return session;
}

template <typename T, typename... Args>
T Ask(const std::function<T(Args...)>& query, T otherwise, Args... args) {
    return query ? query(args...) : otherwise;
}

int32_t LocalSide() { return Ask(Session().localSide, 0) == 1 ? 1 : 0; }
int32_t PeerAnswer() { return Ask(Session().peerAnswer, -1); }
bool PeerEntered() { return PeerAnswer() == kNextMatchAnswerEnter; }
bool AnswerArrived() { return Ask(Session().answerArrived, false); }

// The other player gave up its place, went back without an answer, or is
// no longer there.
bool PeerGone() {
    const int32_t answer = PeerAnswer();
    return answer == kNextMatchAnswerGiveUp || answer == kNextMatchAnswerWithdraw || !Ask(Session().peerThere, false);
}

// An answer the session cannot take (its channel's queue full while the
// line falters) would be lost, and both players would wait for it for good:
// it is sent again each frame until taken.
void SendAnswer(int32_t answer) {
    const bool sent = !Session().tell || Session().tell(answer);
    if (!sent && g_offer.unsent != answer) Log_Line("next match: the answer %d could not be sent yet", answer);
    g_offer.unsent = sent ? 0 : answer;
}

void TellPeer(int32_t answer) {
    g_offer.told = answer;
    SendAnswer(answer);
    Log_Line("next match: this player answers %d", answer);
}

// The game's match session: the process's link and its network manager.
NetManager* Manager() { return NetManager_Current(); }

// A player's card in the matching dialog: the room's pairing makes it, from
// the profiles the match session exchanged.
NetMatchingPlayer CardOf(int32_t side) {
    static const NetRoomProcessServices room = NetRoomProcess_GameServices();
    return room.player(side);
}

void LogProgress(const NetPostMatchEntry& flow) {
    if (const int32_t answer = PeerAnswer(); answer != g_offer.loggedPeerAnswer) {
        g_offer.loggedPeerAnswer = answer;
        Log_Line("next match: the other player's answer is %d", answer);
    }
    if (const bool arrived = g_offer.told != 0 && AnswerArrived(); arrived != g_offer.loggedArrival) {
        g_offer.loggedArrival = arrived;
        if (arrived) Log_Line("next match: this player's answer %d has arrived", g_offer.told);
    }
    if (flow.state == g_offer.loggedState) return;
    const int32_t was = g_offer.loggedState;
    g_offer.loggedState = flow.state;
    if (flow.state == kPostMatchAsking && was != kPostMatchOverlayUp)
        Log_Line("next match: the player is asked whether it enters the next match");
    else if (flow.state == kPostMatchVersus)
        Log_Line("next match: the matching dialog shows both players");
    else if (flow.state == kPostMatchPartnerGone)
        Log_Line("next match: the opponent has gone");
    else if (flow.state == kPostMatchFinished)
        Log_Line("next match: %s; back to the online menus",
                 was == kPostMatchAsking ? "the question went unanswered" : "not entered");
}

// Both entered: the question's dialog makes way for the pairing's, the
// room's owner waits in the room again and the other player joins it.
void BeginPairing() {
    Flow().Reset();
    NetMatchingDialog_Clear();
    NetMatchingDialog_Reset();
    if (Session().beginPairing) Session().beginPairing(LocalSide());
    g_offer.stage = kNextMatchPairing;
    Log_Line("next match: the room pairs the two again as side %d", LocalSide());
}

NetPostMatchHold StepAsking() {
    NetPostMatchEntry& flow = Flow();
    if (!flow.started) {
        g_offer.loggedState = kPostMatchIdle;
        flow.Begin();
    }
    if (g_offer.unsent != 0) SendAnswer(g_offer.unsent);
    bool running = flow.Update();
    // The other machine's winner demo may come first and its player give
    // up (or leave) before this one is asked: the question never opens for
    // a partner who is gone, so this player is told at once instead.
    if (running && flow.state == kPostMatchWaitToAsk && PeerGone()) {
        flow.ShowPartnerGone();
        running = flow.state != kPostMatchWaitToAsk;
    }
    LogProgress(flow);
    // Each waits for its own entry to have arrived: the match's report
    // closes the session's channel, and with it an answer on its way.
    if (running && flow.state == kPostMatchWaitMatch && g_offer.entered && PeerEntered() && AnswerArrived()) {
        Log_Line("next match: both players entered; the last match's report finishes first");
        g_offer.stage = kNextMatchReporting;
        return kPostMatchHoldWait;
    }
    if (running) return kPostMatchHoldWait;
    // Back to the menus without an answer (the question left unanswered,
    // the dialog closed): the other player is told, rather than left to
    // wait for this one.
    if (g_offer.told != kNextMatchAnswerGiveUp && g_offer.told != kNextMatchAnswerWithdraw)
        TellPeer(kNextMatchAnswerWithdraw);
    flow.Reset();
    g_offer.stage = kNextMatchOver;
    return kPostMatchHoldFree;
}

// The menus step the last match's report once they are back; the next
// match lets go of its session, so it finishes here before the pairing.
NetPostMatchHold StepReporting() {
    if (Ask(Session().stepReport, true)) BeginPairing();
    return kPostMatchHoldWait;
}

NetPostMatchHold StepPairing() {
    const int32_t step = Ask(Session().stepPairing, -1);
    if (step == 0) return kPostMatchHoldWait;
    g_offer.stage = kNextMatchOver;
    if (step < 0) {
        Log_Line("next match: the pairing ended; back to the online menus");
        return kPostMatchHoldFree;
    }
    if (Session().startMatch) Session().startMatch();
    return kPostMatchHoldWait;
}

}  // namespace

int32_t NetNextMatch_AnswerOf(uint8_t action) {
    switch (action) {
    case kPostMatchEnter: return kNextMatchAnswerEnter;
    case kPostMatchGiveUpPlace: return kNextMatchAnswerGiveUp;
    default: return kNextMatchAnswerWithdraw;
    }
}

NetPostMatchRoom NetNextMatch_Room() {
    // The matching dialog's choice, its drawing and the menu pad are those
    // of a room's question; what differs is who the two fighters are and
    // where the answers go.
    NetPostMatchRoom room = NetPostMatchRoom_FromLobby();
    room.order = [] {
        NetPostMatchOrder order;
        order.count = 2;
        order.members[0] = 0;
        order.members[1] = 1;
        return order;
    };
    room.localMember = [] { return uint16_t(LocalSide()); };
    room.profileComplete = [](uint16_t) { return true; };
    room.leftMark = [](int32_t position) { return position != LocalSide() && PeerGone(); };
    room.roomBattle = [] { return true; };
    room.answered = [] { return g_offer.answered; };
    room.setAnswered = [] { g_offer.answered = true; };
    room.ownerReplyPending = [] { return false; };
    room.fighterReady = [](int32_t position) { return position == LocalSide() ? g_offer.entered : PeerEntered(); };
    room.sendEntryAction = [](uint8_t action) {
        g_offer.entered = action == kPostMatchEnter;
        TellPeer(NetNextMatch_AnswerOf(action));
    };
    room.startVersus = [](uint16_t, uint16_t, int32_t localPosition) {
        NetMatchingDialog_Reset();
        NetMatchingDialog_OpenSearch(CardOf(0), CardOf(1), localPosition, 0, nullptr, nullptr);
    };
    // The other player's plate lights once it has entered.
    room.refreshFighters = [](int32_t localPosition) {
        NetMatchingDialog_SetAccepted(localPosition == 0 ? 1 : 0, PeerEntered());
    };
    // No ready effects and no fade: both entered, the pairing takes over.
    room.effectsShown = [] { return false; };
    room.effectsFinished = [] { return false; };
    room.leaveToMenus = nullptr;
    return room;
}

NetPostMatchHold NetNextMatch_Step() {
    switch (g_offer.stage) {
    case kNextMatchIdle:
        g_offer.stage = kNextMatchAsking;
        return StepAsking();
    case kNextMatchAsking: return StepAsking();
    case kNextMatchReporting: return StepReporting();
    case kNextMatchPairing: return StepPairing();
    default: return kPostMatchHoldFree;
    }
}

void NetNextMatch_Draw() {
    if (g_offer.stage == kNextMatchAsking || g_offer.stage == kNextMatchReporting) Flow().Draw();
    else if (g_offer.stage == kNextMatchPairing && Session().drawPairing) Session().drawPairing();
}

void NetNextMatch_Reset() {
    if (g_offer.stage == kNextMatchAsking || g_offer.stage == kNextMatchReporting) {
        NetMatchingDialog_Clear();
        NetMatchingDialog_Reset();
    }
    Flow().Reset();
    g_offer = NextMatchOffer();
    NetRoomWaitCaption_SetPairingWait(0, kNetEntryMatchingLayer);
}

int32_t NetNextMatch_Stage() { return g_offer.stage; }

NetPostMatchEntry& NetNextMatch_Flow() { return Flow(); }

void NetNextMatch_SetSession(NetNextMatchSession session) { Session() = std::move(session); }

NetNextMatchSession NetNextMatch_GameSession() {
    NetNextMatchSession session;
    session.localSide = [] { return g_NetSession.localSide; };
    session.peerAnswer = [] {
        NetManager* manager = Manager();
        if (!manager) return -1;
        std::lock_guard hold(manager->SessionMutex());
        return manager->match_value;
    };
    session.answerArrived = [] {
        NetManager* manager = Manager();
        if (!manager) return false;
        std::lock_guard hold(manager->SessionMutex());
        return manager->match_value_ack;
    };
    // The acknowledgement is awaited anew for each answer.
    session.tell = [](int32_t answer) {
        NetManager* manager = Manager();
        if (!manager) return false;
        std::lock_guard hold(manager->SessionMutex());
        manager->match_value_ack = false;
        return manager->SendMatchValue(answer);
    };
    // The match session still runs, and the other player is still in the
    // room the match was found in.
    session.peerThere = [] {
        NetManager* manager = Manager();
        if (!manager) return false;
        {
            std::lock_guard hold(manager->SessionMutex());
            if (manager->state != kNetInMatch) return false;
        }
        const uint64_t peer = NetLink_Process().PeerId();
        const uint64_t lobby = GameSession_CurrentLobby();
        return peer == 0 || lobby == 0 || NetRoomPeer_InLobby(lobby, peer);
    };
    session.stepReport = NetMatchReport_Step;
    // The visit the match was found in, with the game's services, armed by
    // the room-entry steps and waiting in its room again.
    session.beginPairing = [](int32_t side) {
        NetRoomEntryProcess& entry = NetMenuTop_RoomEntry();
        entry.networkState = NetMenuTop_NetworkState;
        entry.room.SetServices(NetRoomProcess_GameServices());
        NetMenuTop_ResetRoomEntryForNextMatch();
        // Its messages stand with the wait's caption over the winner demo.
        entry.StartForNextMatch(side, NetRoomVisit_IsRanked() ? kNetRoomMatchRank : kNetRoomMatchCasual,
                                kNetEntryMatchingLayer);
    };
    session.stepPairing = [] {
        const int32_t step = NetMenuTop_StepRoomEntry();
        // While the room waits for the opponent its connection caption says
        // how it stands; the online scene that draws it is gone, so the
        // wait caption shows its line over the match's screens.
        const NetStatusCaption& caption = NetMenuTop_RoomEntry().room.StatusCaption();
        const bool shown = step == 0 && caption.state == kStatusCaptionConnection;
        NetRoomWaitCaption_SetPairingWait(shown ? caption.caption.messageId : 0, kNetEntryMatchingLayer);
        if (step != 0) NetRoomEntrySteps_Get().words.active = 0;
        if (step < 0) Log_Line("next match: the room's visit ended with result %d", NetMenuTop_RoomEntry().result);
        return step;
    };
    session.drawPairing = NetMenuTop_DrawEntryOverlay;
    // The winner demo lets go of its battle as its own way back would; the
    // next battle starts on the session the pairing met on.
    session.startMatch = [] {
        SceneWinDemo_Release();
        SceneWinDemo_ReleaseBattle();
        NetMenuTop_StartMatchFromRoomEntry();
    };
    return session;
}
