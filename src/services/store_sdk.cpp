/*
 * Sits between the game and the lobby client: a start creates the client and hooks its notices to
 * Dispatch, which passes them by event number to the listeners. Join, create and list calls keep
 * the id of their outstanding call, and their result callbacks raise the matching event. Separate
 * atomics hold the lobby asked for at launch and the wait for its data. A start has to come before
 * a lobby call, which without a client returns false.
 */
#include "services/store_sdk.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "net/lobby/lobby_client.h"
#include "net/lobby/lobby_config.h"
#include "platform/os/folders.h"
#include "platform/os/log.h"
#include "platform/store/store.h"

namespace {
// The chat buffer a lobby notice is read into.
constexpr size_t kStoreChatBufferBytes = 4096;

struct StoreWrapper {
    std::atomic<bool> initialized{false};
    std::atomic<int32_t> flags{0};
    std::atomic<int32_t> status{0};
    std::atomic<uint64_t> currentLobby{0};
    std::atomic<bool> overlayActive{false};
    std::unique_ptr<LobbyClient> lobby;
    // Ids of the outstanding calls, 0 for none, kept so that a newer call can cancel the older one
    // of its sort.
    uint64_t enterCall = 0;
    uint64_t createCall = 0;
    uint64_t listCall = 0;
    // Game thread only: listeners are added and events dispatched there.
    std::map<int, std::vector<StoreEventListener>> listeners;
};

StoreWrapper& Wrapper() {
    static StoreWrapper wrapper;
    return wrapper;
}

std::atomic<bool> g_launchRequested{false};
std::atomic<uint64_t> g_launchLobby{0};
std::atomic<bool> g_pendingData{false};
std::atomic<uint64_t> g_pendingDataLobby{0};

// Listeners run in the order they were added; one added during a dispatch is first called at the
// next event. Payloads are only borrowed, several being locals of the caller, so a listener that
// needs one later must copy it.
void Dispatch(int event, const void* payload) {
    // A copy, so a listener that adds listeners does not break the loop.
    const std::vector<StoreEventListener> listeners = Wrapper().listeners[event];
    for (const StoreEventListener& listener : listeners) listener(payload);
}

void OnDataUpdate(const LobbyDataUpdate& update) {
    // The lobby's own data comes with the lobby's id as member, so a player's data does not end
    // the wait here. The wait ends before the events go out, so listeners already see it settled.
    if (g_pendingData && update.member == g_pendingDataLobby) PendingLobbyData_Clear(update.member);
    if (update.member == update.lobby) Dispatch(kStoreEventLobbyOwnData, &update);
    Dispatch(kStoreEventLobbyData, &update);
}

void OnChatMessage(const LobbyChatMessage& message) {
    if (message.type != 1) return;
    LobbyClient* lobby = StoreSdk_Lobby();
    if (!lobby) return;
    std::vector<char> text(kStoreChatBufferBytes);
    const int32_t size =
        lobby->GetLobbyChatEntry(message.lobby, message.chat_id, nullptr, text.data(), text.size(), nullptr);
    // A notice starts with a 0 byte. The buffer starts zeroed too, so without the size test a read
    // that gave nothing would pass as a notice.
    if (size > 0 && text[0] == 0) Dispatch(kStoreEventLobbyChatMessage, &message);
}

// Takes the awaited bit and says what the result's status is.
int32_t SettleCall(int32_t awaitedBit, bool ioFailure) {
    // Clearing and testing in one atomic step lets a result claim its bit once: flags 2 with
    // awaited bit 2 become 0, and a second result finds no bit and gets status 6.
    const bool awaited = Wrapper().flags.fetch_and(~awaitedBit) & awaitedBit;
    if (!awaited) return kStoreStatusUnexpected;
    return ioFailure ? kStoreStatusIoFailure : kStoreStatusFine;
}
}  // namespace

NetDevSetting& NetDevSetting_Get() {
    static NetDevSetting setting;
    return setting;
}

NetDevSetting& NetDevSetting_Reset() { return NetDevSetting_Get() = NetDevSetting{}; }

bool StoreSdk_Start() {
    return StoreSdk_StartWith([](const char* name) { return std::getenv(name); }, Os_UserFolder());
}

bool StoreSdk_StartWith(const PeerSettingLookup& lookup, const std::string& userFolder) {
    StoreWrapper& wrapper = Wrapper();
    wrapper.flags |= kStoreFlagStarting;
    wrapper.status = kStoreStatusFine;
    if (!Store_Init()) {
        wrapper.status = kStoreStatusNotStarted;
        wrapper.flags &= ~kStoreFlagStarting;
        return false;
    }
    const char* beta = lookup("TALVORIN_BETA_NAME");
    NetDevSetting_Get().debugMode = beta && *beta ? 1 : 0;
    // Unusable lobby settings leave online play off; the game still runs.
    LobbyClientConfig config;
    std::string error;
    if (LobbyClientConfig_Read(lookup, userFolder, &config, &error)) {
        wrapper.lobby = std::make_unique<LobbyClient>(config);
        wrapper.lobby->SetEventHandlers(LobbyEventHandlers{
            OnDataUpdate,
            [](const LobbyChatUpdate& update) { Dispatch(kStoreEventLobbyChatUpdate, &update); },
            OnChatMessage,
            nullptr,
            [](int32_t callback) { Dispatch(callback, nullptr); },
        });
    } else {
        Log_Line("store: online play is off: %s", error.c_str());
    }
    wrapper.flags &= ~kStoreFlagStarting;
    // Set without a lobby client too, so it does not tell whether online play is possible.
    wrapper.initialized = true;
    return true;
}

void StoreSdk_Shutdown() {
    StoreWrapper& wrapper = Wrapper();
    // The client goes while the store layer is still up. Listeners and the overlay flag are kept,
    // so a later start finds the same listeners.
    wrapper.lobby.reset();
    wrapper.enterCall = wrapper.createCall = wrapper.listCall = 0;
    wrapper.flags = 0;
    wrapper.status = kStoreStatusFine;
    wrapper.currentLobby = 0;
    wrapper.initialized = false;
    g_launchRequested = false;
    g_launchLobby = 0;
    g_pendingData = false;
    g_pendingDataLobby = 0;
    Store_Shutdown();
}

LobbyClient* StoreSdk_Lobby() { return Wrapper().lobby.get(); }

int32_t StoreSdk_Flags() { return Wrapper().flags; }
int32_t StoreSdk_Status() { return Wrapper().status; }
bool StoreSdk_IsInitialized() { return Wrapper().initialized; }
uint64_t StoreSdk_CurrentLobby() { return Wrapper().currentLobby; }

bool StoreSdk_JoinLobby(uint64_t lobby) {
    StoreWrapper& wrapper = Wrapper();
    if (!wrapper.lobby) return false;
    wrapper.flags |= kStoreFlagAwaitEnter;
    wrapper.lobby->CancelCall(wrapper.enterCall);
    wrapper.enterCall = wrapper.lobby->JoinLobby(lobby, [](const LobbyEnterResult& result) {
        // Zeroed before the event, so a listener that joins again from it keeps the new call's id.
        Wrapper().enterCall = 0;
        const int32_t status = SettleCall(kStoreFlagAwaitEnter, result.io_failure);
        Wrapper().status = status;
        // A refused entry leaves the status at 0; only the lobby id 0 in the event tells of it.
        const bool entered = status == kStoreStatusFine && result.response == kLobbyEnterSuccess;
        const uint64_t lobbyId = entered ? result.lobby : 0;
        Dispatch(kStoreEventLobbyEntered, &lobbyId);
    });
    return true;
}

bool StoreSdk_CreateLobby(int32_t type, int32_t memberLimit) {
    StoreWrapper& wrapper = Wrapper();
    if (!wrapper.lobby) return false;
    wrapper.flags |= kStoreFlagAwaitCreate;
    wrapper.lobby->CancelCall(wrapper.createCall);
    wrapper.createCall = wrapper.lobby->CreateLobby(type, memberLimit, [](const LobbyCreatedResult& result) {
        Wrapper().createCall = 0;
        int32_t status = SettleCall(kStoreFlagAwaitCreate, result.io_failure);
        // Unlike in a join, a refusal here becomes a status, 9. The current lobby is overwritten
        // either way, so a failed create leaves it 0.
        if (status == kStoreStatusFine && result.result != 1) status = kStoreStatusRefused;
        Wrapper().status = status;
        const uint64_t lobbyId = status == kStoreStatusFine ? result.lobby : 0;
        Wrapper().currentLobby = lobbyId;
        Dispatch(kStoreEventLobbyCreated, &lobbyId);
    });
    return true;
}

bool StoreSdk_RequestLobbyList() {
    StoreWrapper& wrapper = Wrapper();
    if (!wrapper.lobby) return false;
    wrapper.lobby->CancelCall(wrapper.listCall);
    wrapper.listCall = wrapper.lobby->RequestLobbyList([](const LobbyMatchListResult& result) {
        Wrapper().listCall = 0;
        const StoreLobbyListEvent event{result.count, result.io_failure};
        Dispatch(kStoreEventLobbyList, &event);
    });
    return true;
}

void StoreEvents_Listen(int event, StoreEventListener listener) {
    Wrapper().listeners[event].push_back(std::move(listener));
}

void StoreEvents_Clear() { Wrapper().listeners.clear(); }

bool StoreSdk_OverlayActive() { return Wrapper().overlayActive; }
void StoreSdk_SetOverlayActive(bool active) { Wrapper().overlayActive = active; }
void StoreOverlay_Show(const char*) {}

void StoreSdk_SetPlayedWith(uint64_t opponent) {
    if (opponent == 0) return;
    Log_Line("store: played with %llu", static_cast<unsigned long long>(opponent));
}

void LaunchLobby_Request(uint64_t lobby) {
    // Each id is stored ahead of its flag, so a thread that sees the flag go up finds the id in
    // place. The wait is raised before the data is asked for, so the answer finds it.
    g_launchLobby = lobby;
    g_launchRequested = true;
    g_pendingDataLobby = lobby;
    g_pendingData = true;
    if (LobbyClient* client = StoreSdk_Lobby()) client->RequestLobbyData(lobby);
}

bool LaunchLobby_IsRequested() { return g_launchRequested; }
void LaunchLobby_ClearRequest() { g_launchRequested = false; }
uint64_t LaunchLobby_Id() { return g_launchLobby; }
std::string LaunchLobby_FormatId() { return std::to_string(g_launchLobby.load()); }
bool PendingLobbyData_IsPending() { return g_pendingData; }
uint64_t PendingLobbyData_Id() { return g_pendingDataLobby; }

void PendingLobbyData_Clear(uint64_t lobby) {
    // With lobby 7 pending, a late clear for lobby 5 changes nothing.
    if (!g_pendingData || g_pendingDataLobby != lobby) return;
    g_pendingData = false;
    g_pendingDataLobby = 0;
}
