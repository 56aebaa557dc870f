// Feeds the room member screen arbitrary member placements, walks and
// player-state requests, as other players' messages could bring them: each
// 25-byte record is an operation byte and six little-endian numbers (the
// character, row, player slot, order, position and value). The screen is
// opened under a cover and shown first. Nothing may index outside the nine
// rows, the eleven places or the two panels, and a member must never stand
// outside the room's places.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "flow/scene_fade.h"
#include "online/res/room_member/room_member_screen.h"

namespace {
int32_t Word(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
    return int32_t(v);
}

bool InsideTheRoom(const NetRoomMemberFigure& figure) {
    return figure.position >= 0 && figure.position < kNetRoomPositions && figure.x >= 0 && figure.x <= 1280 &&
           figure.y >= 0 && figure.y <= 720;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NetRoomMemberScreen* screen = new NetRoomMemberScreen();
    const NetRoomInfoRecord room;
    const std::array<bool, kNetRoomMemberRows> occupied{};
    SceneFade_Reset();
    screen->Open(0, NetEntryState(), 0, 1, 1);
    for (int i = 0; i < 12; ++i) screen->Update(room, "", occupied);
    if (screen->state != kRoomScreenShown) std::abort();
    NetMemberSlotParam colours;
    constexpr size_t kRecord = 25;
    for (size_t at = 0; at + kRecord <= size; at += kRecord) {
        const uint8_t* p = data + at;
        const int32_t chara = Word(p + 1), row = Word(p + 5), slot = Word(p + 9), order = Word(p + 13),
                      position = Word(p + 17), value = Word(p + 21);
        switch (p[0] % 6) {
        case 0: screen->PlaceMember(chara, colours, row, slot, order, p[0] & 0x80, position); break;
        case 1: screen->MoveMember(row, slot, value, position, p[0] & 0x80); break;
        case 2: screen->RequestPlayerState(slot, value); break;
        case 3: screen->ApplyPendingRequest(slot); break;
        case 4: screen->ResetPlayer(slot); break;
        default: screen->Update(room, "", occupied); break;
        }
        for (const NetRoomMemberFigure& figure : screen->rows)
            if (figure.used && figure.walk != NetRoomMemberFigure::kWalking && !InsideTheRoom(figure)) std::abort();
        for (const NetRoomPlayerPanel& panel : screen->panels)
            if (panel.state < 1 || panel.state > 4) std::abort();
    }
    screen->Reset();
    return 0;
}
