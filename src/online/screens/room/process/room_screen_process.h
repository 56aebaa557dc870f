// The room screen of a player-match room: it waits for the online menus'
// music, opens the room member screen and then keeps it, the two fighters'
// account-id plates and the VS (with a burst of light for each new pair of
// fighters) in step with the room's member lines
// every frame, with a burst over a fighter who readies itself and a glow
// that pulses at its feet while it stays ready. The player opens the member list (button 5), scrolls the
// room's chat with up and down, and opens the chat message picker (button
// 0). The room flow closes it with one of three leave requests.
//
// States: 0 idle, 1 waiting for the music, 2 opening, 3 in the room, 4
// settling (passed through at once), 5 member list open, 6 leaving (request
// A), 7 left (A), 8 leaving (request B or C), 9 left (B or C). Unless opened
// settled, the first three frames in the room take no input or requests.
//
// What the room flow knows (its member lines, the next match's two
// fighters, whether the session is busy, sending a chat line) comes through
// the services; empty services answer nothing. Deciding on a member of the
// open list shows that member's player data over the room, and the owner's
// removal asks the room menu's removal question: both go through the room
// as the room menu sees it (its members, player cards and removal notice).
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "online/flow/menu_bgm_loader.h"
#include "online/matching/ready_effect.h"
#include "online/res/room_member/room_member_screen.h"
#include "online/rooms/room_member_lines.h"
#include "online/rooms/room_menu/member_window.h"
#include "online/rooms/room_vs_pair.h"
#include "online/rooms/stamp_menu.h"
#include "online/screens/chat/chat_message_picker.h"
#include "online/screens/room/account_id_plate.h"
#include "online/screens/room/room_backdrop.h"

enum NetRoomScreenState : int32_t {
    kRoomProcIdle = 0,
    kRoomProcMusic = 1,
    kRoomProcOpening = 2,
    kRoomProcInRoom = 3,
    kRoomProcSettle = 4,
    kRoomProcMemberList = 5,
    kRoomProcLeavingA = 6,
    kRoomProcLeftA = 7,
    kRoomProcLeavingOther = 8,
    kRoomProcLeftOther = 9,
};

// A member line of the room: kind 0 unused, 1 a member, 2 an empty slot, 3
// a slot without entry, 4 beyond the room's member limit (nothing drawn), 5
// reserved for a member on the way.
enum NetRoomLineKind : int32_t {
    kRoomLineUnused = 0,
    kRoomLineMember = 1,
    kRoomLineEmpty = 2,
    kRoomLineNoEntry = 3,
    kRoomLineBeyondLimit = 4,
    kRoomLineReserved = 5,
};

struct NetRoomLine {
    int32_t kind = kRoomLineUnused;
    int32_t slot = -1;
    uint8_t flag = 0;
    int32_t chara = -1;
    NetMemberSlotParam colours;
    NetPlayerRef player;
    // Where the member queues (0-10) and its place in the queue.
    int32_t position = 0;
    int32_t order = 0;
    int32_t status = 0;
    int32_t statusLevel = 0;
};

// One of the next match's fighters: kind 1 a member (others: nobody).
struct NetRoomFighter {
    int32_t kind = 0;
    int32_t slot = -1;
    bool ready = false;
};

// The room as the room flow sees it this frame.
struct NetRoomView {
    std::array<NetRoomLine, kNetRoomMemberRows> lines;
    std::array<NetRoomFighter, 2> fighters;
    NetRoomInfoRecord room;
    NetPlayerNameRef title;
    int32_t roomKind = 1;
    // The online mode kind; kinds 6-18 show no VS.
    int32_t modeKind = 0;
    bool vsBlocked = false;
};

struct NetRoomScreenServices {
    std::function<const NetRoomView&()> view;
    std::function<bool()> sessionBusy;
    // Another member of the room is busy: the picker's choice waits.
    std::function<bool()> othersBusy;
    std::function<void(int32_t category, int32_t message)> sendChat;
    // The music to wait for; null: none.
    NetMenuBgmLoader* music = nullptr;
    // The room as the room menu sees it: the member list's order, the
    // members' player cards and the owner's removal of a member.
    NetRoomMenuRoom members;
};

// The owner's removal from the room screen's member list: the room menu's
// removal question, over the room the screen is given.
class NetRoomScreenRemoval : public NetRoomMemberRemoval {
public:
    explicit NetRoomScreenRemoval(PlayerMatchKickProcess& kick) : kick_(kick) {}
    void Reset() override { kick_.Reset(); }
    void Activate(int32_t layer) override { layer_ = layer; }
    // The list has opened the dialog that says one cannot remove oneself.
    void ShowSelfChoice() override;
    void Ask(int32_t position) override { kick_.Start(position, layer_); }
    bool Step() override { return !kick_.Update(); }
    void Draw() override { kick_.Draw(); }

private:
    PlayerMatchKickProcess& kick_;
    int32_t layer_ = 0;
};

class NetRoomScreenProcess {
public:
    static constexpr int32_t kSettleFrames = 3;
    static constexpr int32_t kMemberListButton = 5;
    static constexpr int32_t kPickerButton = 0;
    static constexpr int32_t kReservedMarkLayer = 560;
    // The ready burst stands this far above a fighter's feet.
    static constexpr int32_t kReadyBurstRise = 60;

    NetRoomScreenProcess();
    ~NetRoomScreenProcess();
    NetRoomScreenProcess(const NetRoomScreenProcess&) = delete;
    NetRoomScreenProcess& operator=(const NetRoomScreenProcess&) = delete;

    void SetServices(NetRoomScreenServices value) { services_ = std::move(value); }
    // The account whose player data shows over the room (0 none).
    uint64_t MemberShown() const { return memberCard_.CardAccount(); }
    // Where the owner's removal from the member list stands (NetKickState).
    int32_t RemovalState() const { return memberCard_.kick.state; }

    // The room flag byte of the session (1: opened under a cover) and the
    // variant (1: settled, input taken at once).
    void Open(uint8_t roomFlag, uint8_t variant);
    void Update();
    void Draw();
    void Reset();

    void RequestLeaveA() { requestA = true; }
    void RequestLeaveB() { requestB = true; }
    void RequestLeaveC() { requestC = true; }
    void SetPendingResult(int32_t value) { pendingResult = value; }

    int32_t state = kRoomProcIdle;
    int32_t result = 0;
    int32_t pendingResult = 0;
    bool requestA = false, requestB = false, requestC = false;
    uint8_t settleFlag = 0;
    int32_t settleCounter = 0;
    bool bothPresent = false;

    NetRoomMemberScreen visual;
    std::array<NetAccountIdPlate, 2> plates;
    // A burst over each fighter's panel when the fighter readies itself.
    std::array<NetReadyEffect, 2> readyBursts;
    NetRoomTiles tiles;
    NetRoomStampMenu stampMenu;
    NetChatMessagePicker picker;
    NetCaption pickerCaption;

private:
    const NetRoomView& View() const;
    bool SessionBusy() const { return services_.sessionBusy && services_.sessionBusy(); }
    void Refresh();
    // True when a leave request moved the process on.
    bool TakeLeaveRequest();
    void ReadRoomInput();
    void DrawMemberLines();
    void ConnectMemberList();

    NetRoomScreenServices services_;
    // The member card (the room menu's member window showing one member's
    // player data alone) and its removal question, over services_.members.
    PlayerMatchMemberWindow memberCard_{services_.members};
    NetRoomScreenRemoval removal_{memberCard_.kick};
    std::array<int32_t, kNetRoomMemberRows> seenChara_{};
    // The member last seen fighting on each side (-1: none yet).
    std::array<int32_t, 2> sideFighters_{-1, -1};
    // The fighters' blinks, which the ready glows pulse with.
    std::array<NetRoomBlink, 2> readyBlinks_{};
    NetRoomVsPair vsPair_;
};
