#include "online/dialogs/room_setting_dialog.h"

#include <cstdio>

#include "net/dialog/net_common_dialog.h"
#include "online/res/room_list_setting.h"
#include "online/rooms/room_words.h"
#include "platform/os/log.h"

namespace {

constexpr int32_t kCreateLayout = 0;
constexpr int32_t kRoomLayout = 1;
// Where a rule of the list comes from: an item of the create menu's layout,
// one of the room menu's (kKeep: the session's current value stays), the
// value without a list, and an item of the alternative list (kNone: never).
constexpr int32_t kKeep = -1;
constexpr int32_t kNone = -1;
enum RuleMapping : int32_t { kRaw, kMapFourteen, kMapSixteen, kMapRounds };

struct RuleSource {
    int32_t NetRoomSetting::*field;
    int32_t createItem;
    int32_t roomItem;
    int32_t withoutList;
    int32_t alternativeItem;
    RuleMapping mapping;
};

constexpr RuleSource kRuleSources[] = {
    {&NetRoomSetting::rule0, 3, kKeep, 0, kNone, kRaw},
    {&NetRoomSetting::rule1, 4, 0, 0, kNone, kRaw},
    {&NetRoomSetting::rule2, 5, kKeep, 0, kNone, kRaw},
    {&NetRoomSetting::rule3, 7, 2, 0, kNone, kRaw},
    // The rounds: the create layout's grade row and the room layout's
    // rounds row both list the rounds upwards, the word counts down.
    {&NetRoomSetting::rule7, 6, 1, 0, kNone, kMapRounds},
    {&NetRoomSetting::memberLimit, 8, 3, 9, kNone, kRaw},
    {&NetRoomSetting::rule8, 10, 5, 0, 4, kRaw},
    {&NetRoomSetting::rule9, 15, 10, 0, 8, kRaw},
    {&NetRoomSetting::rule10, 16, 11, 4, 9, kRaw},
    {&NetRoomSetting::rule11, 9, 4, 0, kNone, kRaw},
    {&NetRoomSetting::rule12, 12, 7, 0, 5, kRaw},
    {&NetRoomSetting::rule13, 13, 8, 1, 6, kMapFourteen},
    {&NetRoomSetting::rule14, 14, 9, 2, 7, kRaw},
    {&NetRoomSetting::rule15, 11, 6, 1, 10, kMapSixteen},
};

// The list's raw values of the two mapped rules against the room's.
int32_t Mapped(RuleMapping mapping, int32_t raw) {
    switch (mapping) {
        case kMapFourteen: return raw == 1 ? 2 : raw == 2 ? 3 : 1;
        case kMapSixteen: return raw == 0 ? 1 : raw == 2 ? 3 : 2;
        case kMapRounds: return RoomSetting_MapReverse(raw);
        default: return raw;
    }
}

// The search entry's member limit and its two rule words: the create
// layout's items 8, 4 and 7, the room layout's 3, 0 and 2.
struct EntrySource {
    int32_t createItem;
    int32_t roomItem;
    int32_t withoutList;
};
constexpr EntrySource kEntryMemberLimit{8, 3, 9};
constexpr EntrySource kEntryRuleA{4, 0, 0};
constexpr EntrySource kEntryRuleB{7, 2, 0};

int32_t EntryValue(const NetRoomSettingList* list, const EntrySource& source) {
    const int32_t layout = list ? list->Layout() : -1;
    if (layout == kCreateLayout) return list->Item(source.createItem);
    if (layout == kRoomLayout) return list->Item(source.roomItem);
    return source.withoutList;
}

}  // namespace

void NetRoomSettingChange_Build(const NetRoomSettingList* list, const NetRoomSetting& current,
                                const NetRoomSearchCond& currentEntry, NetRoomSetting* setting,
                                NetRoomSearchCond* entry) {
    // The session's room: its name, owner, comment, kind, id and member
    // slots stay; so do the rules no list item names.
    *setting = current;
    const int32_t layout = list ? list->Layout() : -1;
    const bool alternative = list && (layout == kCreateLayout || layout == kRoomLayout) && list->UsesAlternative();
    for (const RuleSource& source : kRuleSources) {
        int32_t& rule = setting->*source.field;
        if (alternative && source.alternativeItem != kNone) {
            rule = Mapped(source.mapping, list->AlternativeItem(source.alternativeItem));
        } else if (layout == kCreateLayout) {
            rule = Mapped(source.mapping, list->Item(source.createItem));
        } else if (layout == kRoomLayout) {
            if (source.roomItem != kKeep) rule = Mapped(source.mapping, list->Item(source.roomItem));
        } else {
            rule = source.withoutList;
        }
    }
    setting->rule16 = 0;
    setting->rule17 = 1;
    *entry = currentEntry;
    entry->memberLimit = EntryValue(list, kEntryMemberLimit);
    entry->words[1] = EntryValue(list, kEntryRuleA);
    entry->words[2] = EntryValue(list, kEntryRuleB);
    std::snprintf(entry->name, sizeof entry->name, "%s", current.name);
}

CNetworkRoomSettingChangeDialog::CNetworkRoomSettingChangeDialog(NetRoomSettingList& list) : list_(list) { Reset(); }

CNetworkRoomSettingChangeDialog::~CNetworkRoomSettingChangeDialog() {
    update = NetRoomUpdateStep();
    list_.Close();
}

void CNetworkRoomSettingChangeDialog::Reset() {
    state = kRoomSettingIdle;
    owner = 0;
    failed = cancelled = succeeded = 0;
    fullUpdate = 1;
    list_.Close();
    entry.Reset();
    setting.Reset();
    update = NetRoomUpdateStep();
}

void CNetworkRoomSettingChangeDialog::Open(int32_t openOwner) {
    Reset();
    owner = openOwner;
    list_.Open(owner);
    state = kRoomSettingList;
}

void CNetworkRoomSettingChangeDialog::Reopen() {
    list_.Open(owner);
    state = kRoomSettingList;
}

void CNetworkRoomSettingChangeDialog::Close() { Reset(); }

int32_t CNetworkRoomSettingChangeDialog::FailureBits() const {
    int32_t bits = 0;
    for (int32_t part = 0; part < kUpdateParts; ++part)
        if (update.parts[part] == kUpdatePartFailed) bits |= 1 << part;
    return bits;
}

void CNetworkRoomSettingChangeDialog::Apply() {
    NetRoomSettingChange_Build(&list_, g_NetRoomSetting, NetRoomSearchCond_Current(), &setting, &entry);
    NetRoomUpdateStep_Begin(update, fullUpdate != 0, entry, setting);
    fullUpdate = 0;
    NetCommonDlg_Open(kRoomSettingRowWaiting, owner, 0);
    state = kRoomSettingUpdating;
}

void CNetworkRoomSettingChangeDialog::Finish(uint8_t& outcome) {
    outcome = 1;
    state = kRoomSettingFinished;
}

bool CNetworkRoomSettingChangeDialog::Update() {
    switch (state) {
        case kRoomSettingList:
            switch (list_.Update()) {
                case 1: Apply(); break;
                case 2:
                    list_.Close();
                    Finish(cancelled);
                    break;
                default: break;
            }
            return true;
        case kRoomSettingUpdating: {
            // The waiting row stays while the update runs, and its time
            // after that.
            if (NetRoomUpdateStep_Update(update)) {
                NetCommonDlg_Update();
                return true;
            }
            if (NetCommonDlg_Wait(kRoomSettingWaitFrames)) return true;
            NetCommonDlg_Close();
            if (update.state == kUpdateDone) {
                Log_Line("room setting: the room's rules are changed");
                Finish(succeeded);
                return true;
            }
            const int32_t bits = FailureBits();
            Log_Line("room setting: the change failed (parts %d, code %d)", bits, update.result);
            NetCommonDlg_Open((bits & 1)   ? kRoomSettingRowAttributesFailed
                              : (bits & 6) ? kRoomSettingRowPropertiesFailed
                                           : kRoomSettingRowFailed,
                              owner, 0);
            state = kRoomSettingFailureShown;
            return true;
        }
        case kRoomSettingFailureShown: {
            if (NetCommonDlg_Update()) return true;
            const bool retry = NetCommonDlg_Display().IsAnsweredYes();
            NetCommonDlg_Close();
            if (retry) Apply();
            else Finish(failed);
            return true;
        }
        default: return false;
    }
}

void CNetworkRoomSettingChangeDialog::Draw() const {
    if (state == kRoomSettingList) list_.Draw();
    if (state == kRoomSettingUpdating || state == kRoomSettingFailureShown) NetCommonDlg_Draw();
}
