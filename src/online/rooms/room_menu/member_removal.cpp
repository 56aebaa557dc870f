/*
 * Asks the room's owner to confirm the removal of a member and, on a yes, hands that member to the
 * room's removeMember callback. Start clears the previous run and picks one of two dialogs: the
 * shared common dialog when the place holds the local player, otherwise its own question, built by
 * Ask. Ask copies the member's identity, and Update compares that copy with the room while the
 * question is up, so the answer applies to the member it was asked about. Update is called once a
 * frame until it returns false; removed is read after that and before the next Reset.
 */
#include "online/rooms/room_menu/member_removal.h"

#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_input.h"
#include "online/flow/network_tables.h"

namespace {

constexpr size_t kKickBefore = 0, kKickAfter = 1, kKickSecondLine = 2;

// A missing or null entry becomes an empty string, because Question builds a std::string from the
// result and a null pointer is not allowed there.
const char* KickText(size_t entry) {
    const std::vector<const char*>& texts = g_NetworkTables.kick.texts;
    return entry < texts.size() && texts[entry] ? texts[entry] : "";
}

// Turns a place in the member order into a slot id. A missing callback, a negative position and a
// place at or past order.count all give kRoomMenuNoMember, so callers need one test.
uint16_t SlotAt(const NetRoomMenuRoom& room, int32_t position) {
    if (!room.order || position < 0 || position >= kRoomMenuPositions) return kRoomMenuNoMember;
    const NetRoomMenuOrder order = room.order();
    return position < order.count ? order.ids[size_t(position)] : kRoomMenuNoMember;
}

}  // namespace

std::string PlayerMatchKickProcess::Question(const std::string& name) {
    // Cut by characters, not bytes, so a multi-byte name is not split.
    size_t end = 0, chars = 0;
    while (end < name.size() && chars < kKickNameChars) {
        const unsigned char c = uint8_t(name[end]);
        // The lead byte gives the UTF-8 length: 0xC3 steps 2 bytes, 0xE3 steps 3. Twenty
        // three-byte characters therefore keep 60 bytes.
        end += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // A name that ends in the middle of a character can push end past its size, hence the min.
    return std::string(KickText(kKickBefore)) + name.substr(0, std::min(end, name.size())) + KickText(kKickAfter);
}

void PlayerMatchKickProcess::Reset() {
    // The question lets go of its input level too, or every menu beneath
    // it would stay deaf.
    dialog.Reset();
    memberSerial = 0;
    state = kKickIdle;
    layer = 0;
    active = false;
    removed = false;
    memberSet = false;
    memberAccount = 0;
    memberText.clear();
    memberValue = 0;
    memberIndex = 0;
}

void PlayerMatchKickProcess::Start(int32_t position, int32_t atLayer) {
    Reset();
    layer = atLayer;
    active = true;
    const uint16_t slot = SlotAt(room_, position);
    if (slot != kRoomMenuNoMember && room_.member && room_.member(slot).local) {
        NetCommonDlg_Open(kKickRowSelf, layer, -1);
        state = kKickSelfChoice;
        return;
    }
    Ask(position);
}

void PlayerMatchKickProcess::Ask(int32_t position) {
    dialog.Reset();
    dialog.SetButtons(kDlgButtonsYesNo, kDlgResultDeclined);
    dialog.SetInputPlayer(0, NetMenuInput_OwnerPad());
    dialog.layer = layer;
    dialog.textLayer = layer + 1;
    const uint16_t slot = SlotAt(room_, position);
    if (slot != kRoomMenuNoMember && room_.member) {
        const NetRoomMenuMember member = room_.member(slot);
        if (member.readable) {
            memberSerial = member.serial;
            memberAccount = member.account;
            memberValue = member.value;
            memberText = std::to_string(member.account);
            memberSet = true;
            dialog.AddMessageLine(Question(member.name).c_str());
            dialog.AddMessageLine(KickText(kKickSecondLine));
        }
    }
    // The cursor starts on no, so a hurried decide press removes nobody.
    dialog.SelectButtonById(kDlgResultDeclined);
    memberIndex = slot;
    dialog.SetModalLayer(layer);
    dialog.Open();
    state = kKickAsking;
}

NetRoomMenuMember PlayerMatchKickProcess::Current() const {
    return memberIndex < kRoomMenuPositions && room_.member ? room_.member(memberIndex) : NetRoomMenuMember();
}

// The slot alone does not identify a player, since another member can take it over; serial,
// account and value must all still match what Ask stored.
bool PlayerMatchKickProcess::SameMember(const NetRoomMenuMember& member) const {
    return member.readable && member.serial == memberSerial && member.account == memberAccount &&
           member.value == memberValue;
}

bool PlayerMatchKickProcess::Update() {
    if (state == kKickSelfChoice) {
        if (!NetRoomMenu_StepDialog(nullptr)) state = kKickFinished;
    } else if (state == kKickAsking) {
        // A member who left or was replaced while the question is up closes
        // it; its no then ends the process with nothing sent.
        if (memberSet && !SameMember(Current())) dialog.Close(0);
        dialog.Update();
        if (dialog.result == kDlgResultAccepted) {
            dialog.Close(1);
            removed = true;
            const NetRoomMenuMember member = Current();
            // The room is read again at the moment of the yes. Nothing is sent if Ask stored no
            // member, the serial is 0 or the slot now holds someone else.
            if (memberSet && member.serial != 0 && SameMember(member) && room_.removeMember)
                room_.removeMember(member);
            state = kKickFinished;
        } else if (dialog.result == kDlgResultDeclined) {
            dialog.Close(1);
            removed = false;
            state = kKickFinished;
        }
    }
    return state == kKickSelfChoice || state == kKickAsking;
}

// With atOnce false this only asks the dialogs to close, and later Update calls bring the process
// to its end. With atOnce true it is finished and inactive on return.
void PlayerMatchKickProcess::Close(bool atOnce) {
    NetCommonDlg_RequestClose();
    dialog.Close(atOnce ? 1 : 0);
    if (!atOnce) return;
    // The self-choice dialog is stepped through its fade-out (it fades in
    // 8 frames; the guard only stops a dialog that never ends).
    for (int32_t guard = 0; guard < 120 && state == kKickSelfChoice && NetRoomMenu_StepDialog(nullptr); ++guard) {
    }
    NetCommonDlg_Close();
    active = false;
    state = kKickFinished;
}

void PlayerMatchKickProcess::Draw() {
    if (state == kKickSelfChoice)
        NetCommonDlg_Draw();
    else if (state == kKickAsking)
        dialog.Draw();
}
