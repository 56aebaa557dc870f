/*
 * An exchange over two channels: a contact is reported to the reached hook and answered, while an
 * answer is only reported, which ends the exchange.
 */
#include "services/signal_contact.h"

#include <vector>

bool NetSignal::SendContact(uint64_t peer) {
    const uint8_t zeros[kSignalContactBytes] = {};
    return layer_.SendMessageToUser(peer, kSignalContactChannel, kPeerSendUnreliable, zeros, sizeof zeros) ==
           PeerResult::Ok;
}

uint64_t NetSignal::Receive(int32_t channel) {
    if (!hooks_.room_confirmed || !hooks_.room_confirmed()) return 0;
    std::vector<PeerMessage> messages;
    // Sender 0 stands for no message in Poll.
    if (layer_.ReceiveMessagesOnChannel(channel, 1, &messages) != 1) return 0;
    const uint64_t sender = messages.front().sender;
    if (hooks_.reached) hooks_.reached(sender);
    return sender;
}

void NetSignal::Poll() {
    if (hooks_.reached) {
        if (const uint64_t sender = Receive(kSignalContactChannel)) {
            const uint8_t zeros[kSignalContactBytes] = {};
            layer_.SendMessageToUser(sender, kSignalAnswerChannel, kPeerSendUnreliable, zeros, sizeof zeros);
        }
        Receive(kSignalAnswerChannel);
    }
    // Outside the hook check, so line requests are polled even while no reached hook is set.
    requests_.Poll();
}
