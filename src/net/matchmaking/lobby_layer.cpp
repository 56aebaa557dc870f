/*
 * Connects the store's lobby events and the peer-message layer to whoever has registered here.
 * Handlers, listeners and the layer pointer sit in one process-wide table that has no lock. Store
 * events are fanned out to the handlers of their kind, while greetings are polled by the pump,
 * which reports them to the connection listeners and sends the answers. Both paths walk a copy of
 * their list, so a callback may register or unregister while it is being called.
 */
#include "net/matchmaking/lobby_layer.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "net/lobby/lobby_client.h"
#include "platform/store/peer_messages.h"
#include "services/signal_contact.h"
#include "services/store_sdk.h"

namespace {

// Listeners and layer are plain pointers that this table does not own; whoever sets them must take
// them out before destroying them.
struct Subscriptions {
    std::multimap<int32_t, LobbyMemberChangeHandler> members;
    std::multimap<int32_t, LobbyChatMessageHandler> chat;
    std::vector<ConnectionEventListener*> listeners;
    PeerMessages* layer = nullptr;
};

Subscriptions& Table() {
    // Built on first use, so a subscription made during static initialisation finds it ready.
    static Subscriptions table;
    return table;
}

// Handlers run in ascending id order, and those under one id in the order they were added: ids 7,
// 2, 7 run as 2, 7, 7. One that is unsubscribed during the walk still receives this event.
template <typename Handler, typename Event>
void DispatchAll(const std::multimap<int32_t, Handler>& handlers, const Event& event) {
    // A copy, so a handler that subscribes or unsubscribes does not break the walk.
    const std::vector<Handler> copy = [&] {
        std::vector<Handler> all;
        for (const auto& [id, handler] : handlers) all.push_back(handler);
        return all;
    }();
    for (const Handler& handler : copy) handler(event);
}

// The store's listeners are added once and live as long as the process; the
// subscriptions decide who hears what.
void ListenToStore() {
    static std::once_flag once;
    // Repeated subscriptions must not add the store listeners again, or each event would reach
    // every handler more than once.
    std::call_once(once, [] {
        StoreEvents_Listen(kStoreEventLobbyChatUpdate, [](const void* payload) {
            // The payload arrives untyped, so the cast has to match the event kind it is
            // registered for.
            DispatchAll(Table().members, *static_cast<const LobbyChatUpdate*>(payload));
        });
        StoreEvents_Listen(kStoreEventLobbyChatMessage, [](const void* payload) {
            DispatchAll(Table().chat, *static_cast<const LobbyChatMessage*>(payload));
        });
    });
}

template <typename Handler>
int32_t CountOf(const std::multimap<int32_t, Handler>& handlers, int32_t id) {
    return int32_t(handlers.count(id));
}

template <typename Report>
void ReportToListeners(const Report& report) {
    // A listener removed by an earlier one is still called in this round, so it has to stay alive
    // until the report ends.
    const std::vector<ConnectionEventListener*> listeners = Table().listeners;
    for (ConnectionEventListener* listener : listeners) report(*listener);
}
}  // namespace

void LobbyEvents_SubscribeMembers(int32_t id, LobbyMemberChangeHandler handler) {
    ListenToStore();
    Table().members.emplace(id, std::move(handler));
}

void LobbyEvents_SubscribeChat(int32_t id, LobbyChatMessageHandler handler) {
    ListenToStore();
    Table().chat.emplace(id, std::move(handler));
}

void LobbyEvents_Unsubscribe(int32_t id) {
    // Clears the id from both kinds, so member and chat handlers that share an id go together. An
    // unknown id changes nothing.
    Table().members.erase(id);
    Table().chat.erase(id);
}

int32_t LobbyEvents_Count(int32_t id, int32_t kind) {
    if (kind == kLobbySubMemberChange) return CountOf(Table().members, id);
    if (kind == kLobbySubChatMessage) return CountOf(Table().chat, id);
    return 0;
}

void LobbyLayer_AddConnectionListener(ConnectionEventListener* listener) {
    auto& listeners = Table().listeners;
    // Adding a listener twice keeps one entry, so it hears each report once and a single removal
    // is enough.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void LobbyLayer_RemoveConnectionListener(ConnectionEventListener* listener) {
    auto& listeners = Table().listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void LobbyLayer_SetPeerLayer(PeerMessages* layer) { Table().layer = layer; }
PeerMessages* LobbyLayer_PeerLayer() { return Table().layer; }

bool LobbyLayer_SendGreeting(uint64_t peer, int32_t channel) {
    PeerMessages* layer = Table().layer;
    if (!layer) return false;
    const uint8_t zero[kGreetingBytes] = {};
    // True only when the layer returns Ok; nothing is queued here for a later try.
    return layer->SendMessageToUser(peer, channel, kPeerSendReliable, zero, sizeof zero) == PeerResult::Ok;
}

void LobbyLayer_PumpGreetings() {
    PeerMessages* layer = Table().layer;
    if (!layer) return;
    std::vector<PeerMessage> taken;
    layer->ReceiveMessagesOnChannel(kGreetingChannel, kGreetingsPerFrame, &taken);
    // Only the sender of a greeting is used; its bytes are not looked at.
    for (const PeerMessage& greeting : taken) {
        ReportToListeners([&](ConnectionEventListener& l) { l.OnConnectionRequested(greeting.sender); });
        LobbyLayer_SendGreeting(greeting.sender, kGreetingAnswerChannel);
        ReportToListeners([&](ConnectionEventListener& l) { l.OnConnectionEstablished(greeting.sender); });
    }
    // The vector is used for both channels; emptying it keeps greeting senders from being reported
    // again as answers.
    taken.clear();
    layer->ReceiveMessagesOnChannel(kGreetingAnswerChannel, kGreetingsPerFrame, &taken);
    // Answers are reported but not answered, otherwise two machines would go on replying to each
    // other without end.
    for (const PeerMessage& answer : taken)
        ReportToListeners([&](ConnectionEventListener& l) { l.OnConnectionEstablished(answer.sender); });
}

bool LobbyLayer_SendContact(uint64_t peer) {
    PeerMessages* layer = Table().layer;
    if (!layer) return false;
    const uint8_t zero[kSignalContactBytes] = {};
    // Sent unreliably and not repeated here, unlike a greeting, which goes out reliably. The
    // joined room sends one for each member that enters and does not use the result.
    return layer->SendMessageToUser(peer, kSignalContactChannel, kPeerSendUnreliable, zero, sizeof zero) ==
           PeerResult::Ok;
}
