/*
 * Drives one room visit from outside the online scene, through a single shared record of plain
 * words and replaceable services. Each frame a step calls the updateEntry service, which advances
 * the visit and translates its state into the words; the step then answers from those words alone.
 * A next match is re-armed first, then stepped or polled until the visit ends, and started only
 * when the second sub-result names a match. The overlay reads the same words to choose which
 * dialog to draw, and the game's services are bound at the end.
 */
#include "online/flow/room_entry_steps.h"

#include "net/dialog/net_common_dialog.h"
#include "net/net_lock_order.h"
#include "net/online_link.h"
#include "online/dialogs/ime_dialog.h"
#include "online/flow/boot_loader.h"
#include "online/flow/exit_request.h"
#include "online/flow/menu_bgm_loader.h"
#include "online/flow/top_machine.h"
#include "online/matching/chara_pair_panel.h"
#include "online/matching/matching_dialog.h"
#include "online/res/caption.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/room_entry_process.h"
#include "platform/os/log.h"
#include "boot/global_resources.h"
#include "scene/now_loading.h"

namespace {

NetRoomEntryWords& W() { return NetRoomEntrySteps_Get().words; }
const NetRoomEntryStepServices& S() { return NetRoomEntrySteps_Get().services; }

// Calling an empty std::function throws, so each optional service goes through these two guards or
// a test of its own.
bool Ask(const std::function<bool()>& query) { return query && query(); }
void Run(const std::function<void()>& step) {
    if (step) step();
}

// One frame of the visit; true while it runs (an empty one has ended).
bool EntryRuns() { return S().updateEntry && S().updateEntry(W()); }

bool InRoom() { return W().subKind == kNetEntrySubRoom; }

}  // namespace

NetRoomEntrySteps& NetRoomEntrySteps_Get() {
    // NetRoomEntrySteps_GameServices runs while this static is being built, so it may only store
    // lambdas that use W(); calling W() there would re-enter the initialisation, which is
    // undefined.
    static NetRoomEntrySteps steps{NetRoomEntryWords(), NetRoomEntrySteps_GameServices()};
    return steps;
}

// The background is stepped before the visit, so it also moves on the frame the visit ends. The
// armed word stays set afterwards, so another call steps the visit again.
int32_t NetMenuTop_StepRoomEntry() {
    if (!Ask(S().roomEntryFlag)) return 0;
    if (Ask(S().musicStarted)) Run(S().updateBackground);
    if (EntryRuns()) return 0;
    Run(S().closeDialog);
    switch (W().subResult2) {
    case kNetEntrySubMatch: return 1;
    case kNetEntrySubEnded: return -1;
    default: return 0;
    }
}

// A match that goes ahead answers 0 here, just like a running visit; subResult2 tells them apart.
// For an ended visit, subResult1 of 9 gives -1 and 0 gives 8.
int32_t NetMenuTop_PollRoomEntry() {
    if (!Ask(S().roomEntryFlag) || EntryRuns()) return 0;
    Run(S().closeDialog);
    if (W().subResult2 != kNetEntrySubEnded) return 0;
    return W().subResult1 != 0 ? -1 : kNetEntryPollEndedQuietly;
}

void NetMenuTop_StartMatchFromRoomEntry() {
    if (W().subResult2 != kNetEntrySubMatch) return;
    Log_Line("online menus: the next match goes ahead from the match's overlay");
    Run(S().startMatch);
}

void NetMenuTop_ResetRoomEntryForNextMatch() {
    NetRoomEntryWords& words = W();
    const NetRoomEntryStepServices& services = S();
    words.result = words.run = 1;
    words.subResult1 = 0;
    words.subResult2 = kNetEntrySubRunning;
    Run(services.resetPings);
    Run(services.resetLobby);
    // One lock at a time: the receive thread takes the session mutex and
    // then a channel's or the relay's, so a reset that held two could meet
    // it the other way round.
    if (std::recursive_mutex* session = services.sessionMutex ? services.sessionMutex() : nullptr) {
        // Without a session mutex the clear is skipped, but the relay steps below still run.
        NetCheckedLock<std::recursive_mutex> hold(*session, kNetLockSession, NetLockTake::Alone);
        Run(services.clearSession);
    }
    for (int32_t channel = 0; channel < kNetLockRelayChannels; ++channel) {
        // The mark lasts for one pass of the loop, so no two channel ranks are ever declared
        // together; the reset itself takes the channel's lock.
        NetLockOrderMark mark(kNetLockRelayChannelRanks[channel], NetLockTake::Alone);
        if (services.resetRelayChannel) services.resetRelayChannel(channel);
    }
    {
        NetLockOrderMark mark(kNetLockRelayState, NetLockTake::Alone);
        Run(services.resetRelayState);
    }
    Run(services.checkSession);
    // Under this kind the overlay draws nothing until updateEntry finds the room connecting and
    // sets the room kind. listWord may keep its old value, because updateEntry rewrites it
    // together with that kind.
    words.subKind = kNetEntrySubNextMatch;
    words.active = 1;
}

// The three words are set even when the answer is false. A second call answers false, since
// subResult2 no longer says the visit ended.
bool NetMenuTop_ResumeRoomEntry() {
    NetRoomEntryWords& words = W();
    words.result = words.run = words.active = 1;
    if (words.subKind != kNetEntrySubResumed || words.subResult2 != kNetEntrySubEnded) return false;
    words.subResult1 = 0;
    words.subResult2 = kNetEntrySubRunning;
    Run(S().resumeEntry);
    return true;
}

bool NetMenuTop_PollTextEntry(CNetworkMenuImeDialog& first, CNetworkMenuImeDialog& second) {
    // Tested once before either dialog is stepped, so the frame on which the last input ends still
    // answers true.
    if (!first.ime.IsActive() && !second.ime.IsActive()) return false;
    for (CNetworkMenuImeDialog* dialog : {&first, &second}) {
        if (dialog->state == kNetImeRunning) dialog->Update();
        else if (dialog->state == kNetImeClosing) dialog->PollClosing();
    }
    return true;
}

bool NetMenuTop_PollTextEntry() { return NetMenuTop_PollTextEntry(NetMenuImeDialog_Get(0), NetMenuImeDialog_Get(1)); }

void NetMenuTop_DrawEntryOverlay() {
    const NetRoomEntryWords& words = W();
    const NetRoomEntryStepServices& services = S();
    if (InRoom() && (words.listWord == 1 || words.listWord == 3)) {
        const int32_t slot = services.localMemberSlot ? services.localMemberSlot() : -1;
        // With both flags set, slot 0 holds the dialog back, while slot -1 (no local member) still
        // draws it.
        if (!Ask(services.pendingFlagsSet) || slot < 0) Run(services.drawCommonDialog);
    }
    if (!InRoom() && words.subKind != kNetEntrySubResumed) return;
    const int32_t matching = services.matchingState ? services.matchingState() : kNetMatchingIdle;
    if (matching != kNetMatchingIdle && matching != kNetMatchingFinished && services.drawMatching)
        services.drawMatching(kNetEntryMatchingLayer);
}

bool NetMenuViews_Update(const NetMenuViews& views) {
    if (views.caption) views.caption->Update();
    if (views.panel) views.panel->Update();
    if (!views.nowLoading) return false;
    if (S().nowLoading) S().nowLoading->Update();
    return Ask(S().musicLoading);
}

// The pair panel is stepped by NetMenuViews_Update but not drawn here; its owner draws it, as
// NetMenuTop_Draw does for the top machine's.
void NetMenuViews_Draw(const NetMenuViews& views) {
    if (views.caption) views.caption->Draw();
    if (views.nowLoading && S().nowLoading) S().nowLoading->Draw();
}

// The game's entry is the casual and rank match visit of the online menus;
// the room-entry flag is raised while the entry is armed, and the session's
// locks are those of the process's link.
NetRoomEntryStepServices NetRoomEntrySteps_GameServices() {
    // The lambdas capture nothing and look up the link's service and the lobby on each call, so
    // the record stays usable when either goes away or is replaced.
    NetRoomEntryStepServices services;
    services.roomEntryFlag = [] { return W().active != 0; };
    services.musicStarted = [] { return g_NetMenuTop.musicStarted; };
    services.updateBackground = NetMenuBoot_UpdateBackground;
    services.updateEntry = [](NetRoomEntryWords& words) {
        // This is the same visit object StepCasualRoom updates, so only one of the two may step it
        // in a frame.
        NetRoomEntryProcess& entry = NetMenuTop_RoomEntry();
        const bool running = entry.Update();
        // In the room's wait the entry's dialogs show: its message until
        // the two are paired, then the pairing's matching dialog; a pairing
        // that ends with a message shows that message.
        const int32_t roomState = entry.room.state;
        if (roomState == kNetRoomProcConnecting || roomState == kNetRoomProcAfterAttempt) {
            words.subKind = kNetEntrySubRoom;
            words.listWord = entry.room.PairingOpen() ? 0 : 1;
        } else if (roomState == kNetRoomProcEndMessage && words.subKind == kNetEntrySubRoom) {
            // Only a visit already in its room shows the end message this way; one that fails
            // earlier keeps its kind and list word.
            words.listWord = 1;
        }
        if (running) return true;
        const bool match = entry.result == kNetEntryResultBattle;
        words.subResult2 = match ? kNetEntrySubMatch : kNetEntrySubEnded;
        // A battle result becomes the pair 0 and 1; a visit ended with result 9 becomes 9 and 2,
        // which both step functions answer with -1.
        words.subResult1 = match ? 0 : entry.result;
        return false;
    };
    services.closeDialog = NetCommonDlg_Close;
    services.startMatch = [] {
        // A local request is applied at once, leaving the top machine's own exitRequest untouched.
        NetMenuExitRequest request;
        NetMenuExit_SetMatchBattle(request);
        NetMenu_ApplyExitRequest(request);
    };
    services.resetPings = [] {
        if (NetService* service = NetLink_Service()) service->ResetPingLocked();
    };
    services.resetLobby = [] {
        if (NetLobbyState* lobby = NetLobby_Default()) lobby->ResetLocked();
    };
    services.sessionMutex = []() -> std::recursive_mutex* {
        NetService* service = NetLink_Service();
        return service ? &service->Manager().SessionMutex() : nullptr;
    };
    services.clearSession = [] {
        if (NetService* service = NetLink_Service()) service->Manager().ClearAll();
    };
    services.resetRelayChannel = [](int32_t channel) {
        NetService* service = NetLink_Service();
        if (!service) return;
        NetChannelSet& channels = service->Channels();
        // The order must agree with kNetLockRelayChannelRanks, because the reset declares the rank
        // at an index and then resets the channel at that index. The index is not checked here.
        NetChannel* const order[kNetLockRelayChannels] = {&channels.match, &channels.second_send,
                                                          &channels.second_receive};
        order[channel]->Reset();
    };
    services.resetRelayState = [] {
        if (NetService* service = NetLink_Service()) service->Manager().Relay().Reset();
    };
    // The session's check of its state after the reset: a link lost or a
    // service gone lets go of the room, whose visit then ends for it; the
    // room itself stays for the next match.
    services.checkSession = [] {
        if (NetMenuTop_NetworkState() != 0) NetLobby_BeginLeave();
    };
    services.drawCommonDialog = NetCommonDlg_Draw;
    services.localMemberSlot = [] {
        const NetLobbyState* lobby = NetLobby_Default();
        return lobby ? int32_t(lobby->SelfIndex()) : -1;
    };
    services.matchingState = [] { return g_NetMatchingDialog.state; };
    services.drawMatching = NetMatchingDialog_Draw;
    services.nowLoading = &g_NowLoading;
    // Every other loader state, idle included, answers false, so a view waits only while a load is
    // under way.
    services.musicLoading = [] { return g_NetMenuBgmLoader.state == kNetBgmLoaderLoading; };
    return services;
}
