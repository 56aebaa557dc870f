/*
 * Decides whether a received room message may be applied, without applying anything.
 * RoomMessage_Receive takes the kind from the first two bytes, sets ignored kinds aside, finds the
 * kind's rule in one table and reads the message against its layout. Then it checks the sender,
 * the machine and the rule's own bounds, in that order. The caller's RoomReceipt supplies all
 * knowledge of the room, so the verdict is only as current as that view.
 */
#include "net/rooms/room_receipt.h"

#include <algorithm>

#include "net/rooms/room_battle_record.h"
#include "net/rooms/room_setting.h"

namespace {

// The sender a rule demands; SenderAllowed turns each value into a test on the receipt.
enum ReceiptFrom : uint8_t {
    kSentByHost,
    kSentByLinked,
    kSentByConnected,
    kSentByPlayer,
    kSentByFirst,
    kSentBySecond,
    kSentBySide,  // kind 9's own rule
};

enum ReceiptOn : uint8_t { kOnGuest, kOnHost, kOnFirst, kOnSecond, kOnAny };

using ReceiptBounds = bool (*)(const RoomMessage&, const RoomReceipt&);

// A null bounds means the layout check is enough for that kind. Bounds are plain function
// pointers, so a lambda in the table cannot capture; what it needs must come through RoomReceipt.
struct ReceiptRule {
    uint16_t kind;
    ReceiptFrom from;
    ReceiptOn on;
    ReceiptBounds bounds;
};

// The bounds functions index values and bytes without testing their counts. They may do so because
// they run only after RoomMessage_Read has matched the message to its layout.
bool SlotField(const RoomMessage& m, const RoomReceipt&) { return m.values[0] < kNetRoomMembers; }
bool PlayerIndexField(const RoomMessage& m, const RoomReceipt&) { return m.values[0] <= 1; }
bool PartsBlockField(const RoomMessage& m, const RoomReceipt&) { return m.bytes[0].size() == kRoomPartsBlockBytes; }

// One row a kind, as the search takes the first match. This table and IgnoredKind together cover
// every u16 kind, so a kind moved out of one must go into the other or it is dropped.
const ReceiptRule kReceiptRules[] = {
    {0, kSentByConnected, kOnHost, nullptr},
    {1, kSentByLinked, kOnAny, nullptr},
    {2, kSentByHost, kOnGuest, nullptr},
    {3, kSentByHost, kOnGuest,
     [](const RoomMessage& m, const RoomReceipt&) {
         return NetRoomBattleRecord_Validate(m.bytes[0].data(), m.bytes[0].size());
     }},
    {4, kSentByHost, kOnGuest, nullptr},
    {5, kSentByLinked, kOnHost, [](const RoomMessage& m, const RoomReceipt&) { return m.values[0] <= 2; }},
    {6, kSentByLinked, kOnHost, nullptr},
    {7, kSentByHost, kOnGuest, nullptr},
    {8, kSentByHost, kOnGuest,
     [](const RoomMessage& m, const RoomReceipt& at) {
         // The member count is bounded as well as the size, because the receiver writes one slot
         // record for each block. With 4 members the body must be 212 bytes.
         return at.memberCount <= kNetRoomMembers && m.bytes[0].size() == kRoomSummaryBlockBytes * at.memberCount;
     }},
    {9, kSentBySide, kOnHost, nullptr},
    {10, kSentByHost, kOnGuest, [](const RoomMessage& m, const RoomReceipt&) { return m.bytes[0].size() == 9; }},
    // The slot byte is the sender's own; the slot it asks about is a member's.
    {11, kSentByLinked, kOnHost,
     [](const RoomMessage& m, const RoomReceipt& at) {
         // A guest can describe only itself: slot 2 in a message from slot 3 is dropped.
         return m.values[0] == at.from && m.values[1] < kNetRoomMembers;
     }},
    {12, kSentByHost, kOnGuest, SlotField},
    {101, kSentByLinked, kOnAny, nullptr},
    {103, kSentByHost, kOnGuest, nullptr},
    {104, kSentByPlayer, kOnHost, nullptr},
    {105, kSentByHost, kOnGuest, nullptr},
    {106, kSentByHost, kOnGuest, nullptr},
    {107, kSentByLinked, kOnAny,
     [](const RoomMessage& m, const RoomReceipt& at) { return m.values[1] == at.notedBattleId; }},
    {108, kSentByHost, kOnGuest, nullptr},
    {109, kSentByLinked, kOnHost,
     [](const RoomMessage& m, const RoomReceipt&) { return m.values[0] == UINT32_MAX || m.values[0] <= 3; }},
    {110, kSentByHost, kOnGuest, nullptr},
    {111, kSentByLinked, kOnHost, nullptr},
    {112, kSentByHost, kOnGuest, nullptr},
    // The setting image within its buffer's size, and one the setting's own
    // decoder takes.
    {114, kSentByHost, kOnGuest,
     [](const RoomMessage& m, const RoomReceipt&) {
         // Decoding goes into a scratch setting, so a bad image never touches the one in use. The
         // size limit is tested first, which keeps an oversized image from being decoded at all.
         NetRoomSetting scratch;
         return m.bytes[0].size() <= kRoomSettingImageLimit && scratch.Decode(m.bytes[0].data(), m.bytes[0].size());
     }},
    {115, kSentByHost, kOnGuest, nullptr},
    {116, kSentByLinked, kOnHost, nullptr},
    {117, kSentByLinked, kOnHost, nullptr},
    {118, kSentByLinked, kOnHost, nullptr},
    {119, kSentByLinked, kOnHost, nullptr},
    {120, kSentByHost, kOnGuest, nullptr},
    {121, kSentByLinked, kOnHost, PlayerIndexField},
    {122, kSentByLinked, kOnHost, PartsBlockField},
    {123, kSentByHost, kOnGuest, nullptr},
    {124, kSentByLinked, kOnHost,
     [](const RoomMessage& m, const RoomReceipt&) { return m.values[0] >= 1 && m.values[0] <= 5; }},
    {125, kSentByPlayer, kOnHost, nullptr},
    {126, kSentByFirst, kOnHost, nullptr},
    {127, kSentByHost, kOnGuest, nullptr},
    {128, kSentByFirst, kOnHost, nullptr},
    {129, kSentByHost, kOnGuest, nullptr},
    {130, kSentByLinked, kOnHost, nullptr},
    {131, kSentByHost, kOnGuest, nullptr},
    {132, kSentByFirst, kOnHost, nullptr},
    {133, kSentByHost, kOnGuest, nullptr},
    {134, kSentByFirst, kOnHost, nullptr},
    {137, kSentByHost, kOnGuest, nullptr},
    {138, kSentByHost, kOnGuest, SlotField},
    {139, kSentByHost, kOnGuest, nullptr},
    {140, kSentByLinked, kOnHost, PartsBlockField},
    {141, kSentByHost, kOnGuest,
     [](const RoomMessage& m, const RoomReceipt& at) { return SlotField(m, at) && PartsBlockField(m, at); }},
    {142, kSentByLinked, kOnHost, SlotField},
    {143, kSentByHost, kOnGuest,
     [](const RoomMessage& m, const RoomReceipt&) { return m.values[0] <= 1 && m.values[1] != 0; }},
    {144, kSentByFirst, kOnHost, nullptr},
    {145, kSentByPlayer, kOnHost,
     [](const RoomMessage& m, const RoomReceipt& at) {
         // The index must be a player's and the sender's own: the player at position 1 naming
         // index 0 is dropped.
         return m.values[0] <= 1 && int64_t(m.values[0]) == at.fromPosition;
     }},
    {146, kSentByHost, kOnGuest, PlayerIndexField},
    {147, kSentByLinked, kOnAny,
     [](const RoomMessage& m, const RoomReceipt& at) { return int64_t(m.values[0]) == at.fromPosition; }},
    {148, kSentByLinked, kOnAny,
     [](const RoomMessage& m, const RoomReceipt& at) { return int64_t(m.values[0]) == at.fromPosition; }},
    {149, kSentByHost, kOnGuest, nullptr},
    {150, kSentByPlayer, kOnHost, nullptr},
    {151, kSentBySecond, kOnFirst, nullptr},
    {152, kSentByFirst, kOnSecond, nullptr},
    // Only the first player adds a watcher, and only one the host has seated.
    {153, kSentByHost, kOnFirst,
     [](const RoomMessage& m, const RoomReceipt& at) {
         // SlotField runs first, so the cast to uint16_t loses nothing. With no present callback
         // set, kind 153 is always refused.
         return SlotField(m, at) && at.present && at.present(uint16_t(m.values[0]));
     }},
    {154, kSentByFirst, kOnHost, SlotField},
    {155, kSentByLinked, kOnHost, nullptr},
    {156, kSentByHost, kOnGuest, nullptr},
};

// Tested before the rule table and the layout, so the bodies of these kinds are not examined.
bool IgnoredKind(uint16_t kind) {
    return (kind >= 13 && kind <= 100) || kind == 102 || kind == 113 || kind == 135 || kind == 136 || kind > 156;
}

// A side entry (entry kind 0: side, two values, decided) from the player of
// that side; a shared one (kind 1: two values, decided) from either player.
bool SideEntryAllowed(const RoomMessage& m, const RoomReceipt& at) {
    const std::vector<uint8_t>& body = m.bytes[0];
    if (body.empty()) return false;
    // The body's second byte names the side: 0, 1 and three more bytes pass from position 1 and
    // fail from position 0.
    if (body[0] == 0) return body.size() == 5 && body[1] <= 1 && at.fromPosition == body[1];
    return body[0] == 1 && body.size() == 4 && (at.fromPosition == 0 || at.fromPosition == 1);
}

// Host messages are judged by slot, player messages by queue position. A sender outside the queue
// has position -1 and fails each player test.
bool SenderAllowed(const ReceiptRule& rule, const RoomMessage& m, const RoomReceipt& at) {
    switch (rule.from) {
        case kSentByHost: return at.from == at.host;
        case kSentByLinked: return at.fromLinked;
        // No further test: at.from is already known to be a valid slot.
        case kSentByConnected: return true;
        case kSentByPlayer: return at.fromPosition == 0 || at.fromPosition == 1;
        case kSentByFirst: return at.fromPosition == 0;
        case kSentBySecond: return at.fromPosition == 1;
        case kSentBySide: return SideEntryAllowed(m, at);
    }
    return false;
}

bool HandledHere(ReceiptOn on, const RoomReceipt& at) {
    switch (on) {
        // From the host: a guest, or the host's own post.
        case kOnGuest: return at.self != at.host || at.from == at.self;
        case kOnHost: return at.self == at.host;
        case kOnFirst: return at.selfPosition == 0;
        case kOnSecond: return at.selfPosition == 1;
        case kOnAny: return true;
    }
    return false;
}

}  // namespace

RoomReceiptVerdict RoomMessage_Receive(const uint8_t* data, size_t size, const RoomReceipt& at, RoomMessage* out) {
    *out = RoomMessage{};
    // The kind needs two bytes. Slots left at kRoomNoSlot are refused here; otherwise an unset
    // from and an unset host would compare equal and pass as the host.
    if (size < 2 || at.from >= kNetRoomMembers || at.self >= kNetRoomMembers || at.host >= kNetRoomMembers)
        return kRoomReceiptDrop;
    // Big-endian: bytes 0 and 12 give kind 12.
    const auto kind = uint16_t(data[0] << 8 | data[1]);
    if (IgnoredKind(kind)) {
        out->kind = kind;
        return kRoomReceiptIgnore;
    }
    const auto* rule = std::find_if(std::begin(kReceiptRules), std::end(kReceiptRules),
                                    [kind](const ReceiptRule& r) { return r.kind == kind; });
    if (rule == std::end(kReceiptRules) || !RoomMessage_Read(data, size, out)) return kRoomReceiptDrop;
    // A single failure is enough to drop the message; bounds come last, when sender and machine
    // already fit.
    if (!SenderAllowed(*rule, *out, at) || !HandledHere(rule->on, at) || (rule->bounds && !rule->bounds(*out, at))) {
        // The fields are wiped so that a refused message cannot be applied by mistake, but the
        // kind is kept for the caller to see.
        const uint16_t dropped = out->kind;
        *out = RoomMessage{};
        out->kind = dropped;
        return kRoomReceiptDrop;
    }
    return kRoomReceiptApply;
}
