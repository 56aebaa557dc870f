// Builds the room's member lines and fighters from an order list, a marked
// list and a member table as other machines' room states could make them:
// every line's kind is one of the four and a member line's slot lies inside
// the member table, every other line's slot is a display position 0-8 (or
// -1 once all are taken), and a fighter is either nobody or a member of the
// table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "online/rooms/room_member_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    NetRoomLinesSource source;
    source.orderLength = next();
    source.memberLimit = int8_t(next());
    source.members.resize(next() % 16);
    source.ready = {next(), next()};
    for (uint16_t& entry : source.order) entry = uint16_t(next() << 8 | next());
    for (size_t i = 0, marked = next() % 4; i < marked; ++i) source.marked.push_back(uint16_t(next() % 16));
    for (NetRoomLineMember& member : source.members) {
        const uint8_t bits = next();
        member.present = bits & 1;
        member.local = bits & 2;
        member.state = bits >> 2;
    }
    std::array<NetRoomBlink, 2> blinks{};
    for (int frame = 0; frame < 3; ++frame) {
        const NetRoomLines built = NetRoomLines_Build(source, blinks);
        for (const NetRoomMemberLine& line : built.lines) {
            switch (line.kind) {
            case kMemberLineMember:
                if (line.slot < 0 || size_t(line.slot) >= source.members.size()) std::abort();
                break;
            case kMemberLineEmpty:
            case kMemberLineReserved:
            case kMemberLineBeyondLimit:
                if (line.slot < -1 || line.slot >= kRoomLineCount) std::abort();
                break;
            default: std::abort();
            }
        }
        for (const NetRoomFighterLine& fighter : built.fighters) {
            if (fighter.member != -1 && (fighter.member < 0 || size_t(fighter.member) >= source.members.size()))
                std::abort();
            if (fighter.blink < 0 || fighter.blink > 255) std::abort();
        }
    }
    return 0;
}
