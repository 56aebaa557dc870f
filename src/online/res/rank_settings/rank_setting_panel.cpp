/*
 * Runs a settings list from building its rows out of the text table, through the player's input,
 * to storing the choices in the save block. The owner calls Open, lends the caption and the select
 * cursor, waits for state 2, calls Prepare and keeps calling Update, which moves the panel on.
 * Start and abort pass through closing states that wait for the parts to settle, while cancel ends
 * at once. All three ends go through Apply, which fills the outcome, stores the choices and raises
 * finished.
 */
#include "online/res/rank_settings/rank_setting_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "online/dialogs/menu_input.h"
#include "online/res/caption.h"
#include "online/res/resource_record.h"
#include "replay/save/net_save_block.h"
#include "replay/save/net_save_texts.h"

namespace {

// The guide while the rows take input: select, change a value, decide the
// start row, start from any row, back.
constexpr int32_t kRoomCaptionId = 8;
constexpr int32_t kRoomCaptionPosition = 110;
constexpr int32_t kRoomFadeSteps = 3;
constexpr float kRoomFadeCurve = 1.0f;
constexpr int32_t kRoomLowerGradeRow = 3, kRoomUpperGradeRow = 4;
constexpr int32_t kRoomGradeChoices = 10;

// Each row: the table row of its texts, its choice count (the grade rows
// end on the open end of the range), its first choice.
struct RoomRowDef {
    int32_t tableRow;
    int32_t choices;
    int32_t initial;
};
// The index is the panel row and the first number the text table's row; they part at the end,
// where panel row 7 reads table row 8. Row 0 has no choices, only a label.
constexpr RoomRowDef kRoomRows[kNetRoomPanelRows] = {
    {0, 0, 0},
    {1, 3, 0},
    {2, 2, 0},
    {3, kRoomGradeChoices, 0},
    {4, kRoomGradeChoices, 9},
    {5, 5, 0},
    {6, 2, 0},
    {8, 2, 0},
};

// The save group word of each setting kind 0-11.
constexpr int32_t kRoomKindColumns[] = {-1, 9, 0, 1, 2, 3, 4, 7, -1, -1, 6, 8};

// A mode other than 0 or 1, such as the -1 that Reset leaves, gives 0, which LoadSaved and Apply
// take as no record: nothing is read or stored.
int32_t RoomRecordGroup(int32_t mode) {
    if (mode == 0) return kNetSaveRankSettingsRecord0;
    if (mode == 1) return kNetSaveRankSettingsRecord1;
    return 0;
}

const char* RoomSettingText(int32_t row, int32_t column) {
    return g_NetMenuRes.Text(kNetRankMatchSettingMenu, row, column);
}

bool RoomMoverDone(const CPosMoverBase& mover) {
    return mover.state == kPosMoverArrived || mover.state == kPosMoverDone;
}

}  // namespace

// BuildRows makes a row's kind equal its number, so row 1 goes to word 9, row 3 to word 1 and row
// 7 to word 7. Row 0 gives -1 and is never stored.
int32_t NetRoomPanel_KindColumn(int32_t kind) {
    return kind >= 0 && kind < int32_t(std::size(kRoomKindColumns)) ? kRoomKindColumns[kind] : -1;
}

NetRoomPanel::NetRoomPanel() {
    alpha.solve = true;
    Reset();
}

NetRoomPanel::~NetRoomPanel() { Clear(); }

void NetRoomPanel::Reset() {
    mode = -1;
    state = 0;
    finished = false;
    result = exitKind = 0;
    abortRequest = abortRequest2 = false;
    closeValue = 0;
    rowCount = 0;
    // The lent pointers go here, and a full Open runs Reset, so the owner has to lend them after
    // Open and before Prepare.
    caption = nullptr;
    selectCursor = nullptr;
    list.Clear();
    listPanel.Close();
    help.Reset();
    outcome.fill(0);
    background.Reset();
    alpha.Reset();
    gradeLimit = -1;
}

void NetRoomPanel::Clear() {
    background.Reset();
    alpha.Reset();
    outcome.fill(0);
    listPanel.Close();
    list.Clear();
}

void NetRoomPanel::BuildRows() {
    rowCount = kNetRoomPanelRows;
    list.ResetPages();
    for (int32_t row = 0; row < kNetRoomPanelRows; ++row) {
        rowKinds[size_t(row)] = row;
        const RoomRowDef& def = kRoomRows[row];
        std::vector<const char*> texts(size_t(def.choices), "");
        // The grade rows' last choice is the range's open end: the table's
        // text after the nine grades names it, and without one it stays
        // empty.
        for (int32_t c = 0; c < def.choices; ++c) {
            // Column 0 holds the row's label, so choice c reads column c + 1; the tenth choice of
            // a grade row reads column 10.
            const char* text = RoomSettingText(def.tableRow, c + 1);
            texts[size_t(c)] = text ? text : "";
        }
        const char* label = RoomSettingText(def.tableRow, 0);
        // The host's record starts its visits by hosting, the other by the
        // room list.
        const int32_t initial = row == kNetRoomPanelItemRow ? (mode == 0 ? kNetRoomItemHost : kNetRoomItemList)
                                                            : def.initial;
        list.AddItem(label ? label : "", texts.data(), nullptr, def.choices, initial, 0, row == 0);
    }
}

void NetRoomPanel::LoadSaved() {
    const int32_t group = RoomRecordGroup(mode);
    if (group == 0) return;
    for (NetItemList2Entry& entry : list.pages[0]) {
        const int32_t column = NetRoomPanel_KindColumn(rowKinds[size_t(entry.index)]);
        if (column < 0) continue;
        // With the flag clear, the row keeps the first choice BuildRows gave it, and the flag is
        // raised so that the next load goes on to the stored word.
        if (NetSave_GroupFlagIsClear(group, column)) {
            NetSave_SetGroupFlag(group, column);
            continue;
        }
        // A damaged save, or one of another build, may hold an index past
        // the row's choices: it is taken into the row's range.
        entry.current = std::clamp(NetSave_GroupWord(group, column), entry.min, std::max(entry.min, entry.max));
    }
}

// With grade 5 and the upper row on 7, the lower row's maximum is min(5, 7) = 5 and the upper
// row's minimum is 5. A limit of 0 or -1 holds the lower row's maximum at 0 and the upper row's
// minimum at 0.
void NetRoomPanel::ApplyRangeRule() {
    if (list.pages.empty() || int32_t(list.pages[0].size()) <= kRoomUpperGradeRow) return;
    NetItemList2Entry& lower = list.pages[0][kRoomLowerGradeRow];
    NetItemList2Entry& upper = list.pages[0][kRoomUpperGradeRow];
    lower.SetMax(std::max(0, std::min(gradeLimit, upper.current)));
    upper.SetMin(std::max(0, gradeLimit));
}

// The board and the rows' alpha run from 0 to 255 with the same steps and curve, so they appear
// together. The mover is started directly, so the board's state is set by hand to match.
void NetRoomPanel::OpenBackground() {
    background.Reset();
    background.fade.mover.Start(0.0f, 255.0f, kRoomFadeSteps, kRoomFadeCurve);
    background.fade.state = kNetBoardFadeOpening;
    alpha.Start(0.0f, 255.0f, kRoomFadeSteps, kRoomFadeCurve);
}

void NetRoomPanel::Open(int32_t openMode, const int32_t* grade, bool reopen) {
    // The mode and grade arguments are ignored here and the rows keep their choices. The list
    // panel, help and background are not opened again, so this suits an end by cancel, which
    // closes none of them. Prepare has to follow.
    if (reopen) {
        finished = false;
        result = exitKind = 0;
        abortRequest = abortRequest2 = false;
        closeValue = 0;
        outcome.fill(0);
        outcome[0] = 1;
        list.decidedKind = list.result = 0;
        list.state = kNetSlidingShown;
        ApplyRangeRule();
        if (guideOnInput) listPanel.ShowCaption(0);
        state = 2;
        return;
    }
    Clear();
    Reset();
    mode = openMode;
    // A grade outside 1-9 becomes 0, and a null one leaves the -1 from Reset; ApplyRangeRule
    // treats both as 0.
    if (grade) gradeLimit = *grade >= 1 && *grade <= 9 ? *grade : 0;
    BuildRows();
    outcome.fill(0);
    outcome[0] = 1;
    // The saved choices come before the range rule, which reads the upper row's current choice,
    // and both come before the help opens on the current choice.
    LoadSaved();
    ApplyRangeRule();
    if (!keepCursor) list.SetCursor(0, 0);
    list.Open(&listPanel, guideOnInput ? 0 : kRoomCaptionId, nullptr);
    help.Reset();
    help.Open(CurrentRow(), CurrentChoice());
    OpenBackground();
    state = 1;
}

int32_t NetRoomPanel::CurrentChoice() const {
    const NetItemList2Entry* entry = Row(CurrentRow());
    return entry ? entry->current : 0;
}

const NetItemList2Entry* NetRoomPanel::Row(int32_t row) const {
    if (list.pages.empty() || row < 0 || row >= int32_t(list.pages[0].size())) return nullptr;
    return &list.pages[0][size_t(row)];
}

void NetRoomPanel::Prepare() {
    if (caption && caption->state == kNetCaptionShown) {
        caption->messageId = kRoomCaptionId;
        caption->MeasureText();
        caption->fade.ResetAt(kRoomCaptionPosition);
        caption->state = kNetCaptionShown;
    }
    if (!keepCursor) {
        list.SetCursor(0, 0);
        help.Update(CurrentRow(), CurrentChoice());
    }
    // The cursor is optional: without one, the next Update in state 3 starts the input straight
    // away.
    if (selectCursor) {
        list.WindowRowOfSelection();
        selectCursor->Open(0, 0, listPanel.CursorLayer());
    }
    listPanel.SetActive(true);
    if (guideOnInput) listPanel.ShowCaption(kRoomCaptionId);
    state = 3;
}

// The list is stepped by the callers. StepInput does it before this call, so the help follows the
// choice made in the same frame.
void NetRoomPanel::StepParts() {
    listPanel.Update();
    help.Update(CurrentRow(), CurrentChoice());
    background.Update();
    alpha.Update();
}

// The background and alpha are left alone, so the board stays up after a start; state 5 therefore
// waits for a closed list and help over an open background.
void NetRoomPanel::CloseForward() {
    if (selectCursor) selectCursor->RequestCloseAll();
    listPanel.state = 3;
    help.SetRequest(closeValue);
    list.SetCloseWhenIdle();
    state = 5;
}

void NetRoomPanel::CloseBackward() {
    listPanel.state = 3;
    help.SetRequest(closeValue);
    list.SetCloseWhenIdle();
    background.RequestClose();
    alpha.PlayBack();
    state = 7;
}

void NetRoomPanel::StepInput() {
    if (Aborting()) {
        exitKind = kNetRoomExitAborted;
        CloseBackward();
        return;
    }
    PadState view;
    NetMenuInput_ReadLocked(view);
    list.WindowRowOfSelection();
    list.Step();
    if (selectCursor) selectCursor->Update();
    // Runs after each list step, so a changed upper end limits the lower one in the same frame.
    ApplyRangeRule();
    if (list.decidedKind == 1 && rowKinds[size_t(std::clamp(CurrentRow(), 0, kNetRoomPanelRows - 1))] != 0) {
        // Only the start row decides.
        list.decidedKind = list.result = 0;
        list.state = kNetSlidingRunning;
    } else if (list.decidedKind == 1) {
        exitKind = kNetRoomExitStart;
        CloseForward();
    } else if (list.decidedKind == 2) {
        // Cancel skips the closing states: the choices are applied now and the parts stay as they
        // are, ready for a reopen.
        exitKind = kNetRoomExitCancelled;
        Apply();
        state = 6;
        return;
    }
    // The exit check keeps a decide on the start row and the start button in one frame from
    // closing twice.
    if (exitKind == kNetRoomExitNone && NetSettingPad_Pressed(view, kNetRoomPanelStartButton)) {
        exitKind = kNetRoomExitStart;
        list.Decide();
        CloseForward();
    }
    StepParts();
}

void NetRoomPanel::Update() {
    switch (state) {
    case 1:
        // Input is held off just for this step, so the list can animate in without taking keys.
        list.inputOff = true;
        StepParts();
        list.Step();
        list.inputOff = false;
        if (listPanel.state == 2 && help.state == kNetFadeShown && background.fade.state == kNetBoardFadeOpen &&
            RoomMoverDone(alpha) && list.AllIdle())
            state = 2;
        break;
    case 2:
        // An abort asked for in state 1 or 3 waits in its flag until this state or StepInput takes
        // it.
        if (Aborting()) {
            exitKind = kNetRoomExitAborted;
            CloseBackward();
        }
        break;
    case 3:
        if (selectCursor) {
            selectCursor->Update();
            if (selectCursor->state != kNetSelectOpen) break;
        }
        StartInput();
        break;
    case 4: StepInput(); break;
    case 5:
        // An abort during the closing after a start replaces that exit, so the outcome's first
        // entry becomes 4 instead of 2.
        if (Aborting()) {
            exitKind = kNetRoomExitAborted;
            CloseBackward();
            break;
        }
        StepParts();
        list.Step();
        if (selectCursor) selectCursor->Update();
        if (listPanel.state == 4 && help.state == kNetFadeClosed && background.fade.state == kNetBoardFadeOpen &&
            RoomMoverDone(alpha) && list.AllIdle()) {
            Apply();
            state = 6;
        }
        break;
    case 7:
        StepParts();
        list.Step();
        if (listPanel.state == 4 && help.state == kNetFadeClosed && background.fade.state == kNetBoardFadeClosed &&
            RoomMoverDone(alpha) && list.AllIdle()) {
            Apply();
            state = 8;
        }
        break;
    default: break;
    }
}

void NetRoomPanel::Draw() {
    list.Draw(int32_t(alpha.pos));
    // The help text is drawn only during input, while the list is drawn in every state with the
    // current alpha.
    if (state == 4 && help.state >= kNetFadeOpening && help.state <= kNetFadeClosing) help.DrawText();
}

// The exit code is the exit kind plus one, so a start (1) gives 2. Row 7 goes to entry 8, which
// leaves entries 7 and 9 at zero. The choices are stored after a cancel or an abort too.
void NetRoomPanel::Apply() {
    outcome.fill(0);
    if (exitKind >= kNetRoomExitStart && exitKind <= kNetRoomExitAborted) outcome[0] = exitKind + 1;
    for (int32_t row = 1; row <= 6; ++row) outcome[size_t(row)] = list.ChoiceOf(row);
    outcome[8] = list.ChoiceOf(7);
    if (const int32_t group = RoomRecordGroup(mode); group != 0) {
        for (int32_t row = 0; row < rowCount && row < int32_t(list.pages[0].size()); ++row) {
            const int32_t column = NetRoomPanel_KindColumn(rowKinds[size_t(row)]);
            if (column >= 0) NetSaveAnswer_Store(group, column, list.ChoiceOf(row));
        }
    }
    finished = true;
    result = exitKind;
}

// Only notes the request; a later Update starts the closing and hands the value to the help.
void NetRoomPanel::RequestAbort(uint8_t value) {
    abortRequest = true;
    closeValue = value;
}

// The state does not change here; BackToWaiting returns to state 3, from which Update starts the
// input again.
void NetRoomPanel::DetachCursor() {
    selectCursor = nullptr;
    list.SetInactive(true);
    listPanel.SetActive(false);
}

void NetRoomPanel::StartInput() {
    list.Activate();
    state = 4;
}

// Unlike Prepare, this leaves the caption and the selected row as they are.
void NetRoomPanel::BackToWaiting() {
    listPanel.SetActive(true);
    state = 3;
}
