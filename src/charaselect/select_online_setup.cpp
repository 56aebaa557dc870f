/*
 * Carries fighter choices between the select screen and an online room through one shared set-up
 * record. The local side's state goes out through the sender when it differs from the last report,
 * while a side played elsewhere is overwritten from the room's copy. localSide splits the two
 * directions, so no side is both reported and followed. The room's hooks run only while the set-up
 * is active.
 */
#include "charaselect/select_online_setup.h"

#include "battle/records/chara_table.h"
#include "charaselect/colour_rules.h"

CharaSelOnlineSetup g_CharaSelOnlineSetup;
CharaSelOnlinePick g_CharaSelOnlinePick;

namespace {
CharaSelOnlineSender g_onlineSender = nullptr;
CharaSelOnlineFrame g_onlineFrame;
}  // namespace

void CharaSelOnline_SetSender(CharaSelOnlineSender sender) { g_onlineSender = sender; }

void CharaSelOnline_ReportLocal(const CharaSelSideRecord (&sides)[kCharaSelSides]) {
    CharaSelOnlineSetup& setup = g_CharaSelOnlineSetup;
    if (!setup.active || setup.localSide < 0 || setup.localSide >= kCharaSelSides || !g_onlineSender) return;
    const CharaSelSideRecord& record = sides[setup.localSide];
    CharaSelOnlineChoice now;
    // A choosing side can already hold the character under its cursor, so the state is tested too:
    // character 12 goes out as 0xFF while choosing and as 12 once colouring.
    now.value1 = record.state == kSideChoosing || record.chara < 0 ? kCharaSelOnlineNoPick : uint8_t(record.chara);
    now.value2 = uint8_t(record.color);
    now.decided = record.state == kSideDecided ? 1 : 0;
    // Without sentOnce, a first choice of character 0, colour 0, undecided would match the zeroed
    // `sent` and go unreported.
    if (setup.sentOnce && now.value1 == setup.sent.value1 && now.value2 == setup.sent.value2 &&
        now.decided == setup.sent.decided)
        return;
    setup.sent = now;
    setup.sentOnce = true;
    g_onlineSender(uint8_t(setup.localSide), now.value1, now.value2, now.decided != 0);
}

bool CharaSelOnline_FollowRoom(int32_t side, CharaSelSideRecord* record) {
    const CharaSelOnlineSetup& setup = g_CharaSelOnlineSetup;
    if (!setup.active || side < 0 || side >= kCharaSelSides || side == setup.localSide) return false;
    const CharaSelOnlineChoice& choice = setup.side[side];
    // The record's character and colour and the select slot keep their old values here; only state
    // and decided fall back.
    if (choice.value1 == kCharaSelOnlineNoPick || !BtlCharaTbl_IsSelectable(choice.value1)) {
        record->state = kSideChoosing;
        record->decided = 0;
        return true;
    }
    record->chara = choice.value1;
    // The player's machine settled any clash of colours already.
    record->color = CharaSel_CleanColour(side, record->chara, choice.value2);
    record->state = choice.decided ? kSideDecided : kSideColouring;
    record->decided = choice.decided ? 1 : 0;
    // The slots are filled while the side is still colouring too, so a slot alone does not prove a
    // final pick.
    g_BtlSelectSlots[side].chara = record->chara;
    g_BtlSelectSlots[side].color = record->color;
    return true;
}

bool CharaSelOnline_Active() { return g_CharaSelOnlineSetup.active; }

bool CharaSelOnline_SideShown(int32_t side) { return !g_CharaSelOnlinePick.active || side == 0; }

void CharaSelOnline_SetFrame(const CharaSelOnlineFrame& frame) { g_onlineFrame = frame; }

void CharaSelOnline_StepOverlay() {
    if (CharaSelOnline_Active() && g_onlineFrame.overlay) g_onlineFrame.overlay();
}

bool CharaSelOnline_PadTaken() { return CharaSelOnline_Active() && g_onlineFrame.padTaken && g_onlineFrame.padTaken(); }

bool CharaSelOnline_SideName(int32_t side, std::string* name) {
    if (!CharaSelOnline_Active() || side < 0 || side >= kCharaSelSides || !g_onlineFrame.sideName || !name)
        return false;
    return g_onlineFrame.sideName(side, name) && !name->empty();
}
