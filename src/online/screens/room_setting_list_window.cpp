/*
 * Shows a room's rules as a list to be changed and reports whether the player applied or
 * cancelled. OpenWith turns the setting's words into option indices with LoadRow, fills the rows
 * from kListRows and starts the panel. Update then waits for the panel, steps the list, keeps the
 * linked rows within bounds and closes the panel before handing out a result. Nothing here writes
 * the setting: the options are read through Item, and RowWord gives the words they stand for.
 */
#include "online/screens/room_setting_list_window.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/res/resource_record.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/room_words.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kApplyButton = 8;
// The key guide "select, change, back".
constexpr int32_t kCaptionId = 5;
constexpr int32_t kTitleCell = 44;
// The create-setting table row each list row takes its label and option
// texts from (the rows the room's rules window shows the same rule with),
// its option count, its first option, its text kind and the icon id of its
// first option (0: no icons).
struct ListRowSpec {
    int32_t tableRow;
    int32_t options;
    int32_t initial;
    int32_t textKind;
    int32_t firstIcon;
};
// Indexed by list row, so a new or moved row also changes LoadRow and RowWord. Row 2, {7, 10, 0,
// 7, 2}, reads table row 7 and shows ten options with icons 2 to 11. No row may have more than the
// 11 options OpenWith has room for.
constexpr ListRowSpec kListRows[kSettingListSettingRows] = {
    {4, 2, 0, 5, 0},   {6, 5, 0, 6, 0},    {7, 10, 0, 7, 2},  {8, 10, 0, 8, 2},  {13, 5, 0, 13, 0}, {9, 11, 0, 9, 0},
    {18, 3, 1, 17, 12}, {10, 11, 0, 0, 0}, {14, 3, 1, 14, 0}, {15, 4, 2, 15, 0}, {11, 2, 0, 11, 0}, {12, 9, 4, 12, 0},
};
// The list's place: centred, below the header.
constexpr int32_t kListKind = 0;
// The apply and cancel texts of the player-match table.
constexpr int32_t kApplyText = 70, kCancelText = 71;

// An out-of-range word gives the fallback, not the nearest bound: with high 9 and fallback 0, a
// word of 12 gives 0.
int32_t Ranged(int32_t word, int32_t high, int32_t fallback) { return word >= 0 && word <= high ? word : fallback; }

// 1, 2, 3 give options 0, 1, 2.
int32_t FromOneBased(int32_t word, int32_t fallback) { return word >= 1 && word <= 3 ? word - 1 : fallback; }

}  // namespace

NetRoomSetting NetSettingListWindow_CurrentSetting() {
    // A lobby whose applied-setting serial is still 0 is passed over in favour of the global
    // setting.
    const NetLobbyState* lobby = NetLobby_Default();
    return lobby && lobby->AppliedSettingSerial() != 0 ? lobby->RoomSetting() : g_NetRoomSetting;
}

NetSettingListWindow::NetSettingListWindow() { Reset(); }

NetSettingListWindow::~NetSettingListWindow() { Close(); }

// The fallbacks equal the initial column of kListRows, and the bounds given to Ranged equal its
// option count less one; change them together.
int32_t NetSettingListWindow::LoadRow(int32_t row, const NetRoomSetting& s) {
    switch (row) {
    case 0: return s.rule1 == 1 ? 1 : 0;
    case 1: {
        // The grade code against its menu order.
        static constexpr int32_t kGrade[5] = {0, 4, 3, 2, 1};
        return s.rule7 >= 0 && s.rule7 <= 4 ? kGrade[s.rule7] : 0;
    }
    case 2: return Ranged(s.rule3, 9, 0);
    case 3: return Ranged(s.memberLimit, 9, 0);
    case 4: return Ranged(s.rule11, 4, 0);
    case 5: return Ranged(s.rule8, 10, 0);
    case 6: return FromOneBased(s.rule15, 1);
    case 7: return Ranged(s.rule12, 10, 0);
    case 8: return FromOneBased(s.rule13, 1);
    case 9: return Ranged(s.rule14, 3, 2);
    case 10: return s.rule9 == 1 ? 1 : 0;
    case 11: return Ranged(s.rule10, 8, 4);
    default: return 0;
    }
}

// Undoes LoadRow for valid options. Row 1 swaps 1 with 4 and 2 with 3, so word 1 loads as option 4
// and option 4 gives word 1; rows 6 and 8 add one.
int32_t NetSettingListWindow::RowWord(int32_t row, int32_t option) {
    switch (row) {
    case 1: return option == 1 ? 4 : option == 2 ? 3 : option == 3 ? 2 : option == 4 ? 1 : 0;
    case 6: return option == 0 ? 1 : option == 2 ? 3 : 2;
    case 8: return option == 1 ? 2 : option == 2 ? 3 : 1;
    default: return option;
    }
}

// Leaves source alone, so a provider set before opening still serves Open.
void NetSettingListWindow::Reset() {
    state = kSettingListInput;
    mode = 0;
    result = pendingResult = kSettingListNone;
    closeRequest = false;
    hiddenWordA = false;
    layer = 0;
    list.ResetPages();
    list.Clear();
}

void NetSettingListWindow::Close() {
    panel.Close();
    list.ResetPages();
    list.Clear();
}

void NetSettingListWindow::Open(int32_t atLayer) {
    OpenWith(source ? source() : NetSettingListWindow_CurrentSetting(), atLayer);
}

void NetSettingListWindow::OpenWith(const NetRoomSetting& setting, int32_t atLayer) {
    Close();
    Reset();
    mode = 1;
    layer = atLayer;
    hiddenWordA = setting.option1 > 0;
    for (int32_t r = 0; r < kSettingListSettingRows; ++r) {
        const ListRowSpec& spec = kListRows[r];
        const char* values[11] = {};
        int32_t icons[11] = {};
        for (int32_t v = 0; v < spec.options; ++v) {
            // Cell 0 of a table row is its label, so option v sits in cell v + 1.
            const char* cell = g_NetMenuRes.Text(kNetPlayerMatchCreateSetting, spec.tableRow, v + 1);
            values[v] = cell ? cell : "";
            icons[v] = spec.firstIcon ? spec.firstIcon + v : 0;
        }
        const char* label = g_NetMenuRes.Text(kNetPlayerMatchCreateSetting, spec.tableRow, 0);
        NetItemListEntry& entry = list.AddRow(label ? label : "", values, spec.firstIcon ? icons : nullptr, spec.options,
                                              spec.initial, spec.textKind, false);
        // The room's value is the one a changed row is told from.
        entry.current = entry.initial = LoadRow(r, setting);
    }
    // These follow the twelve settings in this order, which makes them rows 12 and 13, as
    // kSettingListApplyRow and kSettingListCancelRow expect.
    for (const int32_t text : {kApplyText, kCancelText}) {
        const char* label = g_NetMenuRes.Text(kNetPlayerMatchText, text);
        list.AddRow(label ? label : "", nullptr, nullptr, 0, 0, 0, true);
    }
    const char* title = g_NetMenuRes.Text(kNetPlayerMatchText, kTitleCell);
    list.Open(kListKind, &panel, kCaptionId, title ? title : "", layer);
    ApplyRules();
    state = kSettingListOpening;
}

NetItemListEntry* NetSettingListWindow::Entry(int32_t row) {
    std::vector<NetItemListEntry>* rows = list.CurrentPage();
    return rows && row >= 0 && row < int32_t(rows->size()) ? &(*rows)[size_t(row)] : nullptr;
}

const NetItemListEntry* NetSettingListWindow::Entry(int32_t row) const {
    const std::vector<NetItemListEntry>* rows = list.CurrentPage();
    return rows && row >= 0 && row < int32_t(rows->size()) ? &(*rows)[size_t(row)] : nullptr;
}

int32_t NetSettingListWindow::Item(int32_t position) const {
    const NetItemListEntry* entry = Entry(position);
    return entry ? entry->current : 0;
}

void NetSettingListWindow::ApplyRules() {
    if (NetItemListEntry* seven = Entry(7)) seven->SetMax(hiddenWordA ? 9 : 10);
    NetItemListEntry* low = Entry(2);
    NetItemListEntry* high = Entry(3);
    if (!low || !high) return;
    // Read before SetMax, so the upper row's minimum comes from the value the lower row had. With
    // 3 and 6, the lower row gets a maximum of 6 and the upper a minimum of 3.
    const int32_t asked = low->current;
    low->SetMax(high->current);
    high->SetMin(asked);
}

void NetSettingListWindow::StartClosing(int32_t withResult) {
    pendingResult = withResult;
    panel.caption.Finish();
    panel.StartClose();
    state = kSettingListClosingResult;
}

int32_t NetSettingListWindow::Update() {
    // Repeated each frame because hiddenWordA is a public field and may change while the list is
    // open.
    if (NetItemListEntry* seven = Entry(7)) seven->SetMax(hiddenWordA ? 9 : 10);
    switch (state) {
    case kSettingListOpening:
        panel.Update();
        if (panel.state == 2) state = kSettingListInput;
        return 0;
    case kSettingListInput: {
        panel.Update();
        // Looked at only in this state: a request made during the opening slide waits for it, and
        // here it wins over a button pressed in the same frame.
        if (closeRequest) {
            pendingResult = kSettingListNone;
            panel.caption.Finish();
            panel.StartClose();
            state = kSettingListClosingRequest;
            return 0;
        }
        PadState pad;
        NetMenuInput_ReadLocked(pad);
        list.Step();
        ApplyRules();
        panel.SetCursorRow(list.cursor.row);
        // Checked after the list's step and ApplyRules, so a change made in the same frame has
        // been through the rules before it is applied.
        if (NetSettingPad_Pressed(pad, kApplyButton)) {
            SoundEffect_GetManager().PlayNormalSe(156);
            StartClosing(kSettingListApply);
            return 0;
        }
        if (list.state == kNetItemListFinished) {
            if (list.result == kNetItemListCancelled) {
                StartClosing(kSettingListCancel);
            } else if (list.Absolute() == kSettingListApplyRow) {
                StartClosing(kSettingListApply);
            } else if (list.Absolute() == kSettingListCancelRow) {
                StartClosing(kSettingListCancel);
            } else {
                // Confirming a setting row finishes the list too, but decides nothing here, so the
                // list is set going again.
                list.Reopen();
            }
        }
        return 0;
    }
    case kSettingListClosingResult:
    case kSettingListClosingRequest:
        panel.Update();
        if (panel.state == 4) {
            result = pendingResult;
            state = kSettingListClosed;
            // After a close request result stays kSettingListNone while the caller gets a cancel,
            // because 0 would read as still running.
            return result == kSettingListNone ? kSettingListCancel : result;
        }
        return 0;
    case kSettingListClosed: return result == kSettingListNone ? kSettingListCancel : result;
    default: return 0;
    }
}

void NetSettingListWindow::Draw() const {
    if (state < kSettingListOpening || state > kSettingListClosingRequest) return;
    const_cast<NetItemList&>(list).Draw();
    panel.DrawCursorAnimations();
}
