// The game's store wrapper: starts the store layer and its lobby client,
// turns the lobby notifications into flags and numbered events, and keeps the
// lobby the player asked to join at launch or through an invitation.
//
// Every notification and call result reaches this wrapper inside
// Store_RunCallbacks on the game thread. The flags that other threads read
// (the overlay, the pending lobby data, the launch lobby) are atomics.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/store/peer_config.h"

class LobbyClient;

// The developer setting: debugMode 1 when the game runs from a beta branch
// (the online services then use their debug names); altMode stays 0.
struct NetDevSetting {
    int32_t debugMode = 0;
    int32_t altMode = 0;
};
NetDevSetting& NetDevSetting_Get();
NetDevSetting& NetDevSetting_Reset();

// Starts the local store and makes the lobby client from the environment and
// the user folder. The client connects lazily, so the game starts (and single
// play runs) without the lobby service. false only when the local store
// cannot start.
bool StoreSdk_Start();
// The same with the settings from lookup (TALVORIN_LOBBY_SERVICE,
// TALVORIN_USER_NUMBER, TALVORIN_PERSONA_NAME, TALVORIN_BETA_NAME) and the
// given user folder.
bool StoreSdk_StartWith(const PeerSettingLookup& lookup, const std::string& userFolder);
void StoreSdk_Shutdown();
// The process's lobby client; null before start-up, or when its settings
// were unusable (online play is then off, the reason is in the log).
LobbyClient* StoreSdk_Lobby();

// The wrapper's flags and status.
constexpr int32_t kStoreFlagStarting = 1 << 0;
constexpr int32_t kStoreFlagAwaitEnter = 1 << 1;
constexpr int32_t kStoreFlagAwaitCreate = 1 << 2;
constexpr int32_t kStoreStatusFine = 0;
constexpr int32_t kStoreStatusNotStarted = 2;
constexpr int32_t kStoreStatusIoFailure = 5;
constexpr int32_t kStoreStatusUnexpected = 6;
constexpr int32_t kStoreStatusRefused = 9;
int32_t StoreSdk_Flags();
int32_t StoreSdk_Status();
bool StoreSdk_IsInitialized();
uint64_t StoreSdk_CurrentLobby();

// Lobby calls whose results become events 1 (entered), 2 (created) and
// 3 (list). The awaited flag is raised before the call, so a result can never
// arrive unexpected; false when there is no lobby client.
bool StoreSdk_JoinLobby(uint64_t lobby);
bool StoreSdk_CreateLobby(int32_t type, int32_t memberLimit);
bool StoreSdk_RequestLobbyList();

// The store events and their payloads.
constexpr int kStoreEventLobbyEntered = 1;      // uint64_t: the lobby, 0 on failure
constexpr int kStoreEventLobbyCreated = 2;      // uint64_t: the lobby, 0 unless created
constexpr int kStoreEventLobbyList = 3;         // StoreLobbyListEvent
constexpr int kStoreEventLobbyData = 4;         // LobbyDataUpdate
constexpr int kStoreEventLobbyChatUpdate = 6;   // LobbyChatUpdate
constexpr int kStoreEventLobbyChatMessage = 7;  // LobbyChatMessage
constexpr int kStoreEventLobbyOwnData = 8;      // LobbyDataUpdate
struct StoreLobbyListEvent {
    uint32_t count = 0;
    bool io_failure = false;
};
using StoreEventListener = std::function<void(const void* payload)>;
void StoreEvents_Listen(int event, StoreEventListener listener);
void StoreEvents_Clear();

// The store overlay: while it is shown, keys read as up.
bool StoreSdk_OverlayActive();
void StoreSdk_SetOverlayActive(bool active);
// Asks the store to show its overlay (dialog: a page of it, or none). There
// is no overlay on this platform: it closes as soon as it opens, so the open
// flag stays as it is (a test sets it to hold the overlay open).
void StoreOverlay_Show(const char* dialog);

// Tells the store whom the player has just met in an online match (its
// "recently played with" list), by the opponent's store id; 0, no one,
// reports nothing. This platform's store keeps no such list: the report
// goes to the log.
void StoreSdk_SetPlayedWith(uint64_t opponent);

// The lobby asked for at launch or by an invitation.
void LaunchLobby_Request(uint64_t lobby);
bool LaunchLobby_IsRequested();
void LaunchLobby_ClearRequest();
uint64_t LaunchLobby_Id();
// The id in decimal.
std::string LaunchLobby_FormatId();
bool PendingLobbyData_IsPending();
uint64_t PendingLobbyData_Id();
void PendingLobbyData_Clear(uint64_t lobby);
