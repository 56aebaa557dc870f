// What the room menu and its windows read of the player-match room and ask
// of it: the member order the member window lists, each listed member's
// identity, the local player's role, the room's phase and mode, and the
// messages and requests the menu's rows send. The running game's room is
// the lobby session's (NetRoomMenuRoom_FromLobby); tests give their own.
//
// Empty entries answer an empty order, a blank member, false or 0, and
// send nothing. Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "net/rooms/room_setting.h"

constexpr int32_t kRoomMenuPositions = 9;
constexpr uint16_t kRoomMenuNoMember = 0xFFFF;
// The "normal_se" cues of the room menu's windows.
constexpr int32_t kRoomMenuCueCursor = 150;
constexpr int32_t kRoomMenuCueDecide = 156;
constexpr int32_t kRoomMenuCueCancel = 143;
// A member whose profile has come in whole.
constexpr int32_t kRoomMenuProfileComplete = 3;

// The room's member order: member slots by list position (0xFFFF where a
// position is empty).
struct NetRoomMenuOrder {
    int32_t count = 0;
    std::array<uint16_t, kRoomMenuPositions> ids{kRoomMenuNoMember, kRoomMenuNoMember, kRoomMenuNoMember,
                                                 kRoomMenuNoMember, kRoomMenuNoMember, kRoomMenuNoMember,
                                                 kRoomMenuNoMember, kRoomMenuNoMember, kRoomMenuNoMember};
};

// One member as its connection record has it. serial is 0 while nobody
// holds the slot; it changes whenever another member takes it.
struct NetRoomMenuMember {
    bool readable = false;
    bool local = false;
    uint16_t serial = 0;
    uint64_t account = 0;
    uint32_t value = 0;
    uint64_t joinTime = 0;  // seconds since 1970; 0 not known
    int32_t profileState = 0;
    int32_t memberState = 0;
    int32_t platform = -1;
    std::string name;
};

struct NetRoomMenuRoom {
    std::function<NetRoomMenuOrder()> order;
    std::function<NetRoomMenuMember(uint16_t slot)> member;
    std::function<bool()> isOwner;
    // 0, 1 or -1 while the rules may be changed.
    std::function<int32_t()> phase;
    std::function<int32_t()> modeKind;
    std::function<uint32_t()> flags;
    std::function<NetRoomSetting()> setting;
    // The owner's new rules to every member, this machine included; false
    // on a guest, which sends nothing.
    std::function<bool(const NetRoomSetting&)> sendSetting;
    // The watch request (kind 155) to the room's owner.
    std::function<bool()> sendWatchRequest;
    // The local member asked to watch: the room's leave code 15 (unless one
    // is set), the member's watch-request mark and the room's flag.
    std::function<void()> markWatchRequest;
    // The owner's removal notice to the member.
    std::function<bool(const NetRoomMenuMember&)> removeMember;
    // The training wait's messages to the owner: 5 with its argument, and
    // 118 or 119. The owner posts them to itself.
    std::function<bool(uint8_t argument)> sendEntryRequest;
    std::function<bool(uint16_t kind)> sendTrainingKind;
    // The room's training-wait words.
    std::function<bool()> requestPending;
    std::function<bool()> requestSent;
    std::function<void(bool)> setRequestSent;
    std::function<bool()> answerArrived;
    std::function<void(bool)> setAnswerArrived;
    std::function<void()> setTrainingRequest;
    // The local player holds one of the two player places and both are ready.
    std::function<bool()> bothPlayersReady;
    // The player card of an account, and whether it still shows.
    std::function<bool(uint64_t account, int32_t platformIndex)> openCard;
    std::function<bool()> cardShown;
    std::function<void()> closeCard;
    std::function<void()> stepCard;
    std::function<void()> drawCard;
    // The store overlay's invitation page, and whether it still shows.
    std::function<void()> openInvite;
    std::function<bool()> overlayActive;
};

// The lobby session's room: its play order as the member order, the
// members' profiles, the joined room's members for their join times, the
// session's setting and message sends, and the removal through the joined
// room's notices.
NetRoomMenuRoom NetRoomMenuRoom_FromLobby();

class NetPlayerDataView;
// The member's player data the lobby room's card entries open (row 1).
const NetPlayerDataView& NetRoomMenu_MemberData();

// One frame of the common dialog: true while it still shows; once it has
// ended it is closed and answer (when given) holds its result (2 the
// confirming button of a choice dialog).
bool NetRoomMenu_StepDialog(int32_t* answer);

// An entry of the room's that answers false while empty.
inline bool NetRoomMenu_Ask(const std::function<bool()>& query) { return query && query(); }
