/*
 * Runs both ends of the line measurement and, separately, converts store names to game text one
 * character at a time. Send puts the first message out and keeps a record in pending_; Poll then
 * answers other peers' requests, moves this machine's own on to the stamped step when their echo
 * arrives, closes them on the second echo and counts down those that got no first one. The peer's
 * id is the key throughout: an echo is matched by its sender, and its bytes are not read.
 */
#include "services/peer_requests.h"

#include <algorithm>
#include <cstring>

#include "files/byte_order.h"
#include "files/code_page.h"
#include "platform/os/clock.h"

namespace {

constexpr size_t kStampAt = 16;
constexpr size_t kMaxNameUnits = 32;
// The 8-bit text's buffer holds 129 bytes with its terminator.
constexpr size_t kMaxNameBytes = 128;
constexpr int32_t kTakePerCall = 32;

// Decodes one UTF-8 character at text; a broken sequence is one U+FFFD.
char32_t NextCodePoint(std::string_view& text) {
    // The text must not be empty. The lead byte gives the length, and 0 marks a byte that cannot
    // start a character.
    const auto lead = uint8_t(text[0]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || length > text.size()) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    // The mask keeps the lead's data bits: for E3 81 82 the length is 3, E3 & 0F leaves 3, and the
    // two following bytes bring it to U+3042.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = uint8_t(text[i]);
        if ((next & 0xC0) != 0x80) {
            // The offending byte stays in the text, as it may start the next character: C3 41
            // gives U+FFFD and then A.
            text.remove_prefix(i);
            return U'\uFFFD';
        }
        point = point << 6 | (next & 0x3F);
    }
    text.remove_prefix(length);
    return point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) ? U'\uFFFD' : point;
}

// Builds the bytes from the top bits down: U+00E9 becomes C0 | 3 and 80 | 29, which is C3 A9.
std::string Utf8Of(char32_t point) {
    std::string out;
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | point >> 6);
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | point >> 12);
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | point >> 18);
        out += char(0x80 | (point >> 12 & 0x3F));
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
    return out;
}

}  // namespace

NetPeerRequests::NetPeerRequests(PeerMessages& layer, NetMilliClock clock)
    : layer_(layer), clock_(clock ? clock : Os_MilliTime) {}

std::vector<NetPeerRequests::Pending>::iterator NetPeerRequests::Find(uint64_t peer) {
    return std::find_if(pending_.begin(), pending_.end(), [peer](const Pending& p) { return p.peer == peer; });
}

bool NetPeerRequests::IsPending(uint64_t peer) const {
    return std::any_of(pending_.begin(), pending_.end(), [peer](const Pending& p) { return p.peer == peer; });
}

int32_t NetPeerRequests::Send(uint32_t word0, uint32_t word1, uint64_t peer, NetPeerReplyHandler handler) {
    if (IsPending(peer)) return -1;
    Pending request;
    request.handler = std::move(handler);
    request.peer = peer;
    Le_WriteU32(&request.payload[0], word0);
    Le_WriteU32(&request.payload[4], word1);
    Le_WriteU32(&request.payload[8], uint32_t(peer));
    Le_WriteU32(&request.payload[12], uint32_t(peer >> 32));
    Le_WriteU32(&request.payload[kStampAt], clock_());
    if (layer_.SendMessageToUser(peer, kLineRequestChannel, kLineRequestSendFlags, request.payload.data(),
                                 request.payload.size()) != PeerResult::Ok) {
        // A refused send is reported through both the handler and the result, and leaves nothing
        // pending.
        if (request.handler) request.handler(nullptr);
        return -1;
    }
    pending_.push_back(std::move(request));
    return 0;
}

void NetPeerRequests::Take(int32_t channel, std::vector<PeerMessage>* out) {
    out->clear();
    // A full batch may leave messages waiting, so 70 of them take three calls: 32, 32 and 6.
    while (layer_.ReceiveMessagesOnChannel(channel, kTakePerCall, out) == kTakePerCall) {
    }
}

// What a peer asks is echoed as it came; only requests of the agreed size,
// so a peer cannot have this machine send it anything larger.
void NetPeerRequests::EchoAll(int32_t from, int32_t to) {
    std::vector<PeerMessage> messages;
    Take(from, &messages);
    for (const PeerMessage& message : messages)
        if (message.bytes.size() == kLineRequestBytes)
            layer_.SendMessageToUser(message.sender, to, kLineRequestSendFlags, message.bytes.data(),
                                     message.bytes.size());
}

// The time-stamped request is built from this machine's own payload, not
// from the peer's echo, and its stamp kept here: what the peer writes back
// decides nothing but that it answered.
void NetPeerRequests::OnEcho() {
    std::vector<PeerMessage> messages;
    Take(kLineEchoChannel, &messages);
    for (const PeerMessage& message : messages) {
        const auto request = Find(message.sender);
        if (request == pending_.end()) continue;
        // The -1 takes the request out of CountDown and lets OnStampedEcho accept its answer.
        request->countdown = -1;
        request->stamped_at = clock_();
        Le_WriteU32(&request->payload[kStampAt], request->stamped_at);
        Le_WriteU32(&request->payload[kStampAt + 4], 0);
        layer_.SendMessageToUser(message.sender, kLineStampedChannel, kLineRequestSendFlags, request->payload.data(),
                                 request->payload.size());
    }
}

void NetPeerRequests::OnStampedEcho() {
    std::vector<PeerMessage> messages;
    Take(kLineStampedEchoChannel, &messages);
    for (const PeerMessage& message : messages) {
        const auto request = Find(message.sender);
        // Only a request that went out on 22 can be answered on 23.
        if (request == pending_.end() || !request->handler || request->countdown != -1) continue;
        NetPeerReply reply;
        reply.caller[0] = Le_ReadU32(&request->payload[0]);
        reply.caller[1] = Le_ReadU32(&request->payload[4]);
        // The unsigned subtraction holds when the timer wraps. Halving comes first and drops an
        // odd millisecond: 45 ms gives 22, then 22000 us.
        reply.half_round_trip_us = ((clock_() - request->stamped_at) >> 1) * 1000;
        // The handler is taken out and the request erased before the call, so the handler may send
        // to the same peer again, and no iterator into pending_ is in use while it does.
        const NetPeerReplyHandler handler = std::move(request->handler);
        pending_.erase(request);
        handler(&reply);
    }
}

void NetPeerRequests::CountDown() {
    // Collected first and called after the loop, because a handler that calls Send would grow
    // pending_ under the iterator.
    std::vector<NetPeerReplyHandler> failed;
    for (auto request = pending_.begin(); request != pending_.end();) {
        if (request->countdown != -1 && --request->countdown == 0) {
            failed.push_back(std::move(request->handler));
            request = pending_.erase(request);
        } else {
            ++request;
        }
    }
    for (const NetPeerReplyHandler& handler : failed)
        if (handler) handler(nullptr);
}

void NetPeerRequests::Poll() {
    EchoAll(kLineRequestChannel, kLineEchoChannel);
    OnEcho();
    EchoAll(kLineStampedChannel, kLineStampedEchoChannel);
    OnStampedEcho();
    // Counted last, so an echo taken in the final poll still saves its request.
    CountDown();
}

std::string PersonaName_ToGameText(std::string_view utf8, size_t max_units, bool filter) {
    max_units = std::min(max_units, kMaxNameUnits);
    std::string out;
    size_t units = 0;
    while (!utf8.empty()) {
        const char32_t point = NextCodePoint(utf8);
        const size_t width = point > 0xFFFF ? 2 : 1;
        if (point == 0) break;
        // A character that would be split by the cut is left out whole;
        // the cut half of a pair could not be shown anyway.
        if (units + width > max_units) break;
        units += width;
        std::string text;
        if (filter && point > 127) {
            // One star per UTF-16 unit, so a character above U+FFFF gives two; unfiltered, it
            // gives a single ? when the code page lacks it.
            text = std::string(width, '*');
        } else if (!CodePage_FromUtf8(CodePage_Japanese, Utf8Of(point), text)) {
            text.assign(1, '?');
        }
        // The cut falls between characters, so a two-byte one is not halved.
        if (out.size() + text.size() > kMaxNameBytes) break;
        out += text;
    }
    return out;
}
