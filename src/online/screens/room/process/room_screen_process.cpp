/*
 * Runs the room screen from its opening music until the player has left. Update is a state machine
 * that goes through music, opening and a settling wait into the room, from where the member list
 * can be shown and left again, and ends in one of two leaving paths. Refresh reads the current
 * room view and passes it on to the visual, the plates and the ready effects, and Draw shows them.
 * What is known of the room comes through the callbacks in services_, and Open must be called
 * before Update does anything of use.
 */
#include "online/screens/room/process/room_screen_process.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_input.h"
#include "online/res/resource_record.h"
#include "online/rooms/overlay_menu.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

namespace {
constexpr int32_t kMemberListSound = 156;
constexpr int32_t kReservedMarkSize = 48;
constexpr int32_t kReservedMarkSourceX = 464;
// A ready fighter's glow never fades out entirely between its pulses.
constexpr int32_t kReadyGlowFloor = 96;

// Static, so the reference stays valid after the call; View can then return a reference even when
// no view service is set.
const NetRoomView& EmptyView() {
    static const NetRoomView view;
    return view;
}

bool Pressed(const PadState& pad, int32_t button) { return (pad.buttons[button] & kPadPressed) != 0; }
}  // namespace

void NetRoomScreenRemoval::ShowSelfChoice() {
    // Reset comes first so that it cannot undo the fields set after it.
    kick_.Reset();
    kick_.layer = layer_;
    kick_.active = true;
    kick_.state = kKickSelfChoice;
}

NetRoomScreenProcess::NetRoomScreenProcess() {
    stampMenu.picker = &picker;
    stampMenu.caption = &pickerCaption;
    // The callbacks capture this and look into services_ when they are called, so services filled
    // in later are still found. It also means this object must stay at one address while they can
    // be called.
    stampMenu.send = [this](int32_t category, int32_t message) {
        if (services_.sendChat) services_.sendChat(category, message);
    };
    picker.othersBusy = [this] { return services_.othersBusy && services_.othersBusy(); };
    ConnectMemberList();
    Reset();
}

// The list's rows are member slots; its positions are the room menu's order.
void NetRoomScreenProcess::ConnectMemberList() {
    NetRoomMemberListServices list;
    list.order = [this] {
        NetRoomMemberOrder order;
        // Positions past the count, and all of them when there is no order service, keep the
        // no-member mark.
        order.ids.fill(kNetRoomNoMember);
        if (!services_.members.order) return order;
        const NetRoomMenuOrder menu = services_.members.order();
        // The count bounds the indexing of the order array below, so it is held to the number of
        // rows.
        order.count = std::clamp(menu.count, 0, kNetRoomMemberRows);
        for (int32_t p = 0; p < order.count; ++p) {
            const uint16_t slot = menu.ids[size_t(p)];
            order.ids[size_t(p)] = slot;
            if (slot != kRoomMenuNoMember && services_.members.member && services_.members.member(slot).local)
                order.localId = slot;
        }
        return order;
    };
    list.modeKind = [this] { return services_.members.modeKind ? services_.members.modeKind() : 0; };
    // Both tests are needed: the window counts as closed when the card is not open and no account
    // is held by it.
    list.memberWindowClosed = [this] { return !memberCard_.IsOpen() && memberCard_.CardAccount() == 0; };
    list.memberCardShown = [this] { return memberCard_.CardAccount() != 0; };
    list.openMemberCard = [this](int32_t position) { memberCard_.OpenCardDirect(position); };
    visual.memberList.SetServices(std::move(list));
    visual.memberList.SetRemoval(&removal_);
}

NetRoomScreenProcess::~NetRoomScreenProcess() {
    // The removal goes before the visual that holds the list.
    visual.memberList.SetRemoval(nullptr);
    if (services_.music) services_.music->Release();
    for (NetAccountIdPlate& plate : plates) plate.Release();
}

const NetRoomView& NetRoomScreenProcess::View() const { return services_.view ? services_.view() : EmptyView(); }

void NetRoomScreenProcess::Reset() {
    state = kRoomProcIdle;
    result = pendingResult = 0;
    requestA = requestB = requestC = false;
    settleFlag = 0;
    settleCounter = 0;
    bothPresent = false;
    memberCard_.Reset();
    // This flag lives outside the object, so a reset made while the member list or picker shows
    // has to take it back.
    NetOverlayMenu_SetScreenWindow(false);
    visual.Reset();
    for (NetAccountIdPlate& plate : plates) plate.Release();
    for (NetReadyEffect& burst : readyBursts) burst.Reset();
    readyBlinks_ = {};
    vsPair_ = NetRoomVsPair();
    vsPair_.enabled = true;
    NetRoomStampMenu_Close(stampMenu);
    // With -1 each slot's character counts as new, so members walk in again, and no side has an
    // earlier fighter whose result needs clearing.
    seenChara_.fill(-1);
    sideFighters_.fill(-1);
}

void NetRoomScreenProcess::Open(uint8_t roomFlag, uint8_t variant) {
    Reset();
    // Has to follow Reset, which zeroes it. A non-zero value skips the settling wait.
    settleFlag = variant;
    const NetRoomView& view = View();
    tiles.kind = view.roomKind;
    // The room's owner may remove members from the list (window byte 1).
    visual.Open(NetRoomMenu_Ask(services_.members.isOwner) ? 1 : 0, NetEntryState(), 0, 1, roomFlag);
    plates[0].Open(kPlateLeft);
    plates[1].Open(kPlateRight);
    // Null when the resource is not loaded; the bursts are initialised either way.
    CPaniData* window = g_NetMenuRes.patWindow.loaded ? &g_NetMenuRes.patWindow.data : nullptr;
    for (int32_t side = 0; side < 2; ++side) readyBursts[size_t(side)].Init(side, window);
    if (services_.music) services_.music->Start(nullptr, nullptr);
    state = kRoomProcMusic;
}

void NetRoomScreenProcess::Refresh() {
    const NetRoomView& view = View();
    // Only member lines mark a slot as occupied; a reserved slot stays false here.
    std::array<bool, kNetRoomMemberRows> occupied{};
    for (const NetRoomLine& line : view.lines)
        if (line.slot >= 0 && line.slot < kNetRoomMemberRows) occupied[size_t(line.slot)] = line.kind == kRoomLineMember;
    visual.Update(view.room, view.title.name, occupied);

    // Members placed and walked to their places; a member seen for the first
    // time walks in from the door.
    for (const NetRoomLine& line : view.lines) {
        // The slot indexes fixed arrays below, so lines outside them are passed over.
        if (line.kind != kRoomLineMember || line.slot < 0 || line.slot >= kNetRoomMemberRows) continue;
        int32_t fighter = -1;
        for (int32_t side = 0; side < 2; ++side)
            if (view.fighters[size_t(side)].kind == 1 && view.fighters[size_t(side)].slot == line.slot) fighter = side;
        // Compared by slot and character, so a member who changes character also counts as
        // entering.
        const bool entering = seenChara_[size_t(line.slot)] != line.chara;
        visual.PlaceMember(line.chara, line.colours, line.slot, fighter, line.order, entering, line.position);
        if (visual.rows[size_t(line.slot)].position != line.position)
            visual.MoveMember(line.slot, fighter, 0, line.position, false);
        // Remembered only from the shown state on, so refreshes made while the screen opens keep
        // passing the member as entering.
        if (visual.state >= kRoomScreenShown) seenChara_[size_t(line.slot)] = line.chara;
    }

    for (int32_t side = 0; side < 2; ++side) {
        const NetRoomFighter& fighter = view.fighters[size_t(side)];
        // Stays a default reference when the side has no fighter or no member line has the
        // fighter's slot; the plate then gets nobody to show.
        NetPlayerRef shown;
        if (fighter.kind == 1)
            for (const NetRoomLine& line : view.lines)
                if (line.kind == kRoomLineMember && line.slot == fighter.slot) shown = line.player;
        // A side left without a fighter empties its panel.
        if (fighter.kind != 1 && visual.panels[size_t(side)].active) visual.ResetPlayer(side);
        // Another member on the side (the loser made way): the last battle's
        // win or lose word was the one before's, and goes with it.
        if (fighter.kind == 1 && fighter.slot != sideFighters_[size_t(side)]) {
            // The slot is kept while a side stands empty, so the same fighter coming back does not
            // clear the word, and the first fighter, after -1, has none to clear.
            if (sideFighters_[size_t(side)] >= 0) visual.ClearResult(side);
            sideFighters_[size_t(side)] = fighter.slot;
        }
        plates[size_t(side)].Update(shown);
        const bool ready = fighter.kind == 1 && fighter.ready;
        readyBursts[size_t(side)].Update(ready ? 1 : 0);
        // A ready fighter's glow pulses with its blink.
        const int32_t blink = readyBlinks_[size_t(side)].Step(fighter.kind != 1 ? 0 : ready ? 2 : 1);
        // Scales the blink into the range above the floor: 0 gives 96, 128 gives 96 + 79 = 175,
        // and 255 gives 255.
        visual.SetReadyGlow(side, ready ? kReadyGlowFloor + blink * (255 - kReadyGlowFloor) / 255 : 0);
    }
    bothPresent = view.fighters[0].kind == 1 && view.fighters[1].kind == 1;
    // Needs both fighters, a mode kind outside 6 to 18 and no block. While it is false the pair
    // below is fed -1 for both sides.
    const bool vsShown = bothPresent && !(view.modeKind >= 6 && view.modeKind <= 18) && !view.vsBlocked;
    visual.ShowVsEffect(vsShown);
    // A new pair of fighters (the same two swapped too) bursts once.
    if (vsPair_.Update(vsShown ? view.fighters[0].slot : -1, vsShown ? view.fighters[1].slot : -1))
        visual.PlayRoomEffect();
}

// A wins over B, and B over C, when several are set. True tells Update to skip the rest of that
// frame's work; the flags stay set, but the leaving states no longer look at them.
bool NetRoomScreenProcess::TakeLeaveRequest() {
    if (requestA) {
        visual.RequestClose(0);
        state = kRoomProcLeavingA;
        return true;
    }
    if (requestB || requestC) {
        visual.RequestClose(requestB ? 1 : 2);
        state = kRoomProcLeavingOther;
        return true;
    }
    return false;
}

void NetRoomScreenProcess::ReadRoomInput() {
    PadState pad;
    NetMenuInput_ReadLocked(pad);
    NetStampMenuInput stamp;
    stamp.pressed = Pressed(pad, kPickerButton);
    stamp.othersBusy = SessionBusy();
    // Taken before the picker is updated, so the frame in which it closes also ends below and the
    // press that closed it cannot open the member list or scroll the chat.
    const bool pickerWasClosed = !stampMenu.open;
    NetRoomStampMenu_Update(stampMenu, stamp);
    if (stampMenu.open || !pickerWasClosed) return;
    // A busy session blocks the member list and chat scrolling; the picker was already told
    // through its own input.
    if (SessionBusy()) return;
    if (Pressed(pad, kMemberListButton)) {
        SoundEffect_GetManager().Play(kNormalSeListName, kMemberListSound);
        visual.memberList.RequestShow();
        state = kRoomProcMemberList;
        return;
    }
    visual.chatWindow.ReadScrollInput();
}

void NetRoomScreenProcess::Update() {
    if (state != kRoomProcMusic && stampMenu.caption) stampMenu.caption->Update();
    switch (state) {
    case kRoomProcMusic:
        // Moves on when there is no music service or when its Update returns false.
        if (!services_.music || !services_.music->Update()) state = kRoomProcOpening;
        break;
    case kRoomProcOpening:
        Refresh();
        // Once the screen is shown, this falls through to settle in the same call.
        if (visual.state != kRoomScreenShown) break;
        [[fallthrough]];
    case kRoomProcSettle:
        // With the flag set the counter starts full and the room is live on the next Update;
        // otherwise kSettleFrames updates pass first.
        settleCounter = settleFlag ? kSettleFrames : 0;
        state = kRoomProcInRoom;
        break;
    case kRoomProcInRoom:
        // Neither the view nor the leave requests are read during this wait; a request stays set
        // and is taken afterwards.
        if (settleCounter < kSettleFrames) {
            ++settleCounter;
            break;
        }
        if (TakeLeaveRequest()) break;
        Refresh();
        ReadRoomInput();
        break;
    case kRoomProcMemberList:
        // The member's player data steps itself while it shows.
        if (memberCard_.CardAccount() != 0) memberCard_.Update();
        if (TakeLeaveRequest()) break;
        Refresh();
        if (visual.memberList.state == kMemberListFrame) {
            // Filled so that coming back from the list does not go through the settling wait
            // again.
            settleCounter = kSettleFrames;
            state = kRoomProcInRoom;
        }
        break;
    case kRoomProcLeavingA:
    case kRoomProcLeavingOther:
        Refresh();
        if (visual.state == kRoomScreenClosed || visual.state == kRoomScreenCovered) {
            // The result is published only now, when the screen has closed or is covered, so
            // before that a reader still sees the 0 set by Reset.
            result = pendingResult;
            state = state == kRoomProcLeavingA ? kRoomProcLeftA : kRoomProcLeftOther;
        }
        break;
    default:
        break;
    }
    // The member list and the chat picker have the pad while they show: a
    // decide meant for them readies nobody, a cancel leaves no room.
    NetOverlayMenu_SetScreenWindow(state == kRoomProcMemberList || stampMenu.open);
}

void NetRoomScreenProcess::DrawMemberLines() {
    const NetRoomView& view = View();
    for (const NetRoomLine& line : view.lines) {
        if (line.slot < 0 || line.slot >= kNetRoomMemberRows) continue;
        if (line.kind == kRoomLineMember) {
            NetRoomMemberRow row;
            row.row = line.slot;
            row.status = line.status;
            row.statusLevel = line.statusLevel;
            row.chara = line.chara;
            row.colour = line.colours;
            row.player = line.player;
            visual.memberList.DrawRow(row);
        } else if (line.kind == kRoomLineReserved && g_NetMenuRes.texListSheet) {
            // A reserved slot gets a mark instead of a row: slot 2 has it at y 2 * 60 + 120 = 240,
            // and it moves sideways with the list's offset.
            DrawList_AddTexRect(nullptr, g_NetMenuRes.texListSheet, visual.memberList.OffsetX() + 76,
                                line.slot * 60 + 120, kReservedMarkSize, kReservedMarkSize, kReservedMarkSourceX, 0,
                                kReservedMarkSize, kReservedMarkSize, 0xFFFFFFFFu, 0, kReservedMarkLayer, 1);
        }
    }
}

void NetRoomScreenProcess::Draw() {
    if (state == kRoomProcIdle || state == kRoomProcMusic) {
        if (services_.music) services_.music->Draw();
        return;
    }
    // A range test, so it depends on the order of the screen's state values.
    if (visual.state >= kRoomScreenFadingIn && visual.state <= kRoomScreenFadingOutToClose) {
        tiles.Draw();
        for (size_t side = 0; side < plates.size(); ++side)
            plates[side].Draw(NetRoomMemberScreen::kPlateEdges[side]);
        for (int32_t side = 0; side < 2; ++side)
            readyBursts[size_t(side)].DrawIfPlaying(NetRoomMemberScreen::kPanelHomes[size_t(side)].x,
                                                    NetRoomMemberScreen::kPanelHomes[size_t(side)].y - kReadyBurstRise,
                                                    kNetEffectLayer);
        if (visual.memberList.shown) DrawMemberLines();
        if (stampMenu.open) picker.Draw(stampMenu);
        if (stampMenu.caption) stampMenu.caption->Draw();
    }
    visual.Draw(View().room);
    // The same test decides in Update whether the card is stepped, but there only in the member
    // list state.
    if (memberCard_.CardAccount() != 0) memberCard_.Draw(0);
    NetCommonDlg_Draw();
}
