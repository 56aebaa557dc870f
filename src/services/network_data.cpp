/*
 * Starts and ends the network data object and connects its parts: sign-in dialog, user cache,
 * profile look-up, invitations and session callbacks. Network_Open sets opened and calls Start,
 * which claims the single active slot before it sets anything up. End undoes this and frees the
 * slot, so a later Network_Open can start again. Profile results flow into the user cache, and
 * push events go on to the session's notice callback.
 */
#include "services/network_data.h"

#include "platform/os/log.h"
#include "services/online_status.h"
#include "services/webapi_request.h"

namespace {

NetworkSessionServices g_networkSession;
// The active-object slot: the object that runs the online layer now.
const void* g_networkActiveSlot = nullptr;
// The filter an armed push-event registration points at.
const int32_t g_networkPushFilter = 0;

}  // namespace

bool NpPushEventRegistration::Start(uintptr_t ownerCell, CNpWebApi2PushEventRegisterCallbackFuncs* pushListener) {
    owner = ownerCell;
    filter = &g_networkPushFilter;
    filterCount = 1;
    listener = pushListener;
    frameBudget = kFrameBudget;
    // A registration that completed before counts as registered at once; otherwise it stays in the
    // registering state until Poll settles it.
    if (completed) {
        state = kPushEventRegistered;
    } else {
        pendingId = 0;
        state = kPushEventRegistering;
    }
    return true;
}

bool NpPushEventRegistration::Poll() {
    // True is answered only by the poll that settles the registration; later polls find another
    // state and answer false.
    if (state != kPushEventRegistering) return false;
    completed = true;
    pendingId = -1;
    state = error != 0 ? kPushEventFailed : kPushEventRegistered;
    return true;
}

void NpPushEventRegistration::Reset() { *this = NpPushEventRegistration{}; }

void CNetwork_SetSessionServices(NetworkSessionServices services) {
    g_networkSession = std::move(services);
    CNetwork& network = Network_Get();
    // Services may arrive after the network has started, when Start has already passed its own
    // wiring step. Before that, Start does the wiring.
    if (network.started && g_networkSession.wire) g_networkSession.wire(network.Owner());
}

// The dialog gets no step_code, so each of its request steps ends with 0, which means done.
CNetwork::CNetwork()
    : logInDialog(LogInDialogServices{NetLink_IsAlive, nullptr, [] { NetOnlineStatus_Get().serviceFault = true; }}) {}

CNetwork::~CNetwork() {
    profileLookup.Release();
    // The slot is cleared only if this object holds it, so another holder is not disturbed.
    if (g_networkActiveSlot == &handlerRecord_) g_networkActiveSlot = nullptr;
}

int32_t CNetwork::Start() {
    if (userCell == kNetworkUserCellClosed) userCell = 0;
    profileLookup.Release();
    // A held slot refuses the start and leaves started as it was. This also applies to a second
    // Start on the object that already holds it.
    if (g_networkActiveSlot) return kNetworkSlotHeld;
    g_networkActiveSlot = &handlerRecord_;
    if (g_networkSession.wire) g_networkSession.wire(Owner());
    invitations.Finish();
    userCache.Clear();
    NetOnlineStatus& status = NetOnlineStatus_Get();
    status.serviceFault = false;
    status.serviceFault2 = false;
    NetOnlineStatus_RegisterListener();
    started = true;
    Log_Line("online: the network data object started");
    return 0;
}

int32_t CNetwork::End() {
    // The test is on opened, not started, so End also cleans up after an open whose Start was
    // refused. A second End returns here.
    if (!opened) return 0;
    logInDialog.Stop();
    // The look-up goes first, so no late profile lands in the cleared cache.
    profileLookup.Release();
    userCache.Clear();
    started = false;
    NetOnlineStatus& status = NetOnlineStatus_Get();
    status.serviceFault = false;
    status.serviceFault2 = false;
    if (g_networkActiveSlot == &handlerRecord_) g_networkActiveSlot = nullptr;
    NetOnlineStatus_UnregisterListener();
    NetServiceStatus_Word() = 0;
    pushEventRegistration.Reset();
    // The callbacks themselves stay in g_networkSession, so the next Start can wire them again.
    if (g_networkSession.reset) g_networkSession.reset();
    invitations.Finish();
    // Marks the cell as closed; the next Start turns this value back into 0.
    userCell = kNetworkUserCellClosed;
    localMember = NpMemberRecord{};
    regionCode = 0;
    opened = false;
    Log_Line("online: the network data object ended");
    return 0;
}

void CNetwork::OnPushEvent(const std::string& sessionId, uintptr_t, const std::string& message) {
    if (g_networkSession.notice) g_networkSession.notice(sessionId, message);
}

void CNetwork::OnProfileResult(const NpAccountIdRecord* account, const char onlineId[kOnlineIdBytes]) {
    if (!account || !onlineId) return;
    // A name refreshes the user's cache entry. An empty one only marks an existing entry stale, so
    // the name known before is kept.
    if (onlineId[0] != 0) {
        userCache.Enter(account->account_id, onlineId, kNetworkProfileLifetimeSeconds);
    } else {
        userCache.MarkStale(account->account_id);
    }
}

CNetwork& Network_Get() {
    static CNetwork network;
    return network;
}

int32_t Network_Open() {
    CNetwork& network = Network_Get();
    if (network.started) return 0;
    // Set before Start, because End does nothing unless opened is true.
    network.opened = true;
    return network.Start();
}

void Network_UpdateStatus() {
    if (Network_Get().started) NetOnlineStatus_Update();
}
