#include "charaselect/select_online_setup.h"

CharaSelOnlineSetup g_CharaSelOnlineSetup;

namespace {
CharaSelOnlineSender g_onlineSender = nullptr;
}  // namespace

void CharaSelOnline_SetSender(CharaSelOnlineSender sender) { g_onlineSender = sender; }

void CharaSelOnline_ReportLocal(const CharaSelSideRecord (&sides)[kCharaSelSides]) {
    CharaSelOnlineSetup& setup = g_CharaSelOnlineSetup;
    if (!setup.active || setup.localSide < 0 || setup.localSide >= kCharaSelSides || !g_onlineSender) return;
    const CharaSelSideRecord& record = sides[setup.localSide];
    CharaSelOnlineChoice now;
    now.value1 = uint8_t(record.chara < 0 ? 0xFF : record.chara);
    now.value2 = uint8_t(record.color);
    now.decided = record.state == kSideDecided ? 1 : 0;
    if (setup.sentOnce && now.value1 == setup.sent.value1 && now.value2 == setup.sent.value2 &&
        now.decided == setup.sent.decided)
        return;
    setup.sent = now;
    setup.sentOnce = true;
    g_onlineSender(uint8_t(setup.localSide), now.value1, now.value2, now.decided != 0);
}
