// The lobby layer's side of the session layer: subscriptions to the store's
// lobby member events and chat messages by subscription id, and the greeting
// by which room members tell each other they can be reached.
//
// Greetings: a member greets another with a 4-byte zero message on store
// channel 2 (reliable); the other reports "connection requested", answers
// with the same on channel 3 and reports "connection established"; the
// answer reports "connection established" on the greeting side. Every
// registered listener hears each report, in registration order. The pump
// takes at most 8 messages of each channel a frame.
//
// Greetings travel over the process's peer-message layer, which the game
// opens once it knows its peers; while none is set nothing is sent and the
// pump takes nothing. Game thread only.
#pragma once
#include <cstdint>
#include <functional>

class PeerMessages;

constexpr int32_t kGreetingChannel = 2;
constexpr int32_t kGreetingAnswerChannel = 3;
constexpr int32_t kGreetingBytes = 4;
constexpr int32_t kGreetingsPerFrame = 8;

// The two lobby event kinds a subscription takes.
enum LobbyEventKind : int32_t { kLobbySubMemberChange = 1, kLobbySubChatMessage = 2 };

struct LobbyChatUpdate;
struct LobbyChatMessage;
using LobbyMemberChangeHandler = std::function<void(const LobbyChatUpdate&)>;
using LobbyChatMessageHandler = std::function<void(const LobbyChatMessage&)>;

// Adds a handler under id (several may share one id).
void LobbyEvents_SubscribeMembers(int32_t id, LobbyMemberChangeHandler handler);
void LobbyEvents_SubscribeChat(int32_t id, LobbyChatMessageHandler handler);
// Removes every handler under id.
void LobbyEvents_Unsubscribe(int32_t id);
// How many handlers of kind are held under id.
int32_t LobbyEvents_Count(int32_t id, int32_t kind);

class ConnectionEventListener {
public:
    virtual ~ConnectionEventListener() = default;
    virtual void OnConnectionEstablished(uint64_t peer) = 0;
    virtual void OnConnectionRequested(uint64_t peer) = 0;
};

void LobbyLayer_AddConnectionListener(ConnectionEventListener* listener);
void LobbyLayer_RemoveConnectionListener(ConnectionEventListener* listener);

// The peer-message layer greetings travel on; null: none.
void LobbyLayer_SetPeerLayer(PeerMessages* layer);
PeerMessages* LobbyLayer_PeerLayer();
// A 4-byte zero message to peer on channel (reliable); false when it was not
// sent.
bool LobbyLayer_SendGreeting(uint64_t peer, int32_t channel);
// Once a frame: greetings taken, answered and reported; then answers.
void LobbyLayer_PumpGreetings();

// The signaling contact: a 32-byte zero message on store channel 10, which
// the receiver answers on 11 (signal_contact.h); false when it was not sent.
bool LobbyLayer_SendContact(uint64_t peer);
