// The player-match settings menus (the room creation menu and the room
// search menu) as their holders see them: fifteen operations through which
// the player-match root menu and the controller drive either menu without
// knowing which one it is, and the parts and mechanics both menus share.
//
// Each menu is a list of rows on the sliding setting list: a title row that
// confirms the menu, text rows edited through the online text entry and
// value rows changed with left and right, inside a list panel with the help
// box of the row under the cursor, a fade (the list's alpha, 0 to 255 in 3
// steps) and the select cursor that the holder lends.
//
// Holders call, in this order: SetCaption, SetCursor, BuildItems (on the
// concrete menu), Start once the menu is open (state 2), Update and Draw
// every frame, GetResult to react, RequestClose to leave, IsIdle or
// IsFinished to learn that closing has ended, then TakeCaption and
// DetachCursor to take the lent parts back.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "online/dialogs/ime_dialog.h"
#include "online/res/caption.h"
#include "online/res/help_boxes_menus.h"
#include "online/res/setting_list_panel.h"
#include "online/res/sliding_item_list.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_select_cursor.h"
#include "replay/save/net_save_texts.h"

struct NetCaption;

// The pad button that confirms the menu from any row.
constexpr int32_t kPmConfirmAllButton = 8;
// Both menus' rows 6 and 7: the lower and upper end of one range.
constexpr int32_t kPmRangeLowerRow = 6, kPmRangeUpperRow = 7;

class CPlayerMatchRootConfigMenuProcessBase {
public:
    CPlayerMatchRootConfigMenuProcessBase() = default;
    virtual ~CPlayerMatchRootConfigMenuProcessBase() = default;
    CPlayerMatchRootConfigMenuProcessBase(const CPlayerMatchRootConfigMenuProcessBase&) = delete;
    CPlayerMatchRootConfigMenuProcessBase& operator=(const CPlayerMatchRootConfigMenuProcessBase&) = delete;

    // A finished menu shown again with its rows as they were (sliding in
    // when animate), waiting for Start.
    virtual void Reopen(bool animate) = 0;
    virtual void RequestClose() = 0;
    // One frame; false only for a state the menu does not know.
    virtual bool Update() = 0;
    virtual void SetCaption(NetCaption* caption) = 0;
    virtual NetCaption* TakeCaption() = 0;
    virtual void Start() = 0;
    virtual void SetCursor(NetSelectCursor* cursor) = 0;
    // The cursor forgotten, every row's value locked, the panel dimmed.
    virtual void DetachCursor() = 0;
    virtual void CloseTextEntry() = 0;
    virtual bool IsTextEntryShown() const = 0;
    // Steps the text entry for a holder that does not call Update.
    virtual void UpdateTextEntry() = 0;
    virtual bool IsIdle() const = 0;
    virtual int32_t GetResult() const = 0;
    virtual bool IsFinished() const = 0;
};

// The parts and mechanics both menus share. `Help` is the menu's help box
// holder (online/res/help_boxes_menus.h).
template <typename Help>
class PlayerMatchConfigMenu : public CPlayerMatchRootConfigMenuProcessBase {
public:
    // The text entry reads its keys from `services` (the game's own when
    // empty).
    explicit PlayerMatchConfigMenu(CImeServices services = {}) : entry(std::move(services)) {}

    void RequestClose() override { closeRequest = true; }
    void SetCaption(NetCaption* withCaption) override { caption = withCaption; }
    NetCaption* TakeCaption() override {
        NetCaption* taken = caption;
        caption = nullptr;
        return taken;
    }
    void SetCursor(NetSelectCursor* withCursor) override { selectCursor = withCursor; }
    void DetachCursor() override {
        selectCursor = nullptr;
        SetRowsLocked(true);
        panel.SetActive(false);
    }
    void CloseTextEntry() override { entry.RequestClose(); }
    bool IsTextEntryShown() const override { return entry.ime.IsActive(); }
    void UpdateTextEntry() override { entry.Poll(); }
    int32_t GetResult() const override { return result; }

    // The row's entry of page 0, or null.
    NetItemList2Entry* Row(int32_t row) {
        return row >= 0 && row < int32_t(list.pages[0].size()) ? &list.pages[0][size_t(row)] : nullptr;
    }
    const NetItemList2Entry* Row(int32_t row) const {
        return row >= 0 && row < int32_t(list.pages[0].size()) ? &list.pages[0][size_t(row)] : nullptr;
    }
    int32_t HighlightedRow() const { return list.Absolute(); }
    int32_t HighlightedValue() const {
        const NetItemList2Entry* entry = Row(HighlightedRow());
        return entry ? entry->current : 0;
    }

    int32_t state = 0;
    bool closeRequest = false;
    int32_t result = 0;
    int32_t pendingResult = 0;
    int32_t holderValue = 0;
    NetCaption* caption = nullptr;
    NetSelectCursor* selectCursor = nullptr;
    NetItemList2 list;
    NetListPanel panel;
    NetQuickFadeWindow fade;
    Help help;
    CNetworkMenuImeDialog entry;

protected:
    // A text row: the label from the table and the text as its one value.
    void AddTextRow(const char* label, const std::string& text) {
        const char* value = text.c_str();
        list.AddItem(label, &value, nullptr, 1, 0, 0, true);
        list.pages[0].back().userTextMarks.assign(1, true);
    }
    void SetRowsLocked(bool locked) {
        for (NetItemList2Entry& row : list.pages[0]) row.locked = locked;
    }
    // The range rule: the lower end never above the upper end.
    void ApplyRangeRule(int32_t lowerRow, int32_t upperRow) {
        NetItemList2Entry* lower = Row(lowerRow);
        NetItemList2Entry* upper = Row(upperRow);
        if (!lower || !upper) return;
        lower->SetMax(upper->current);
        upper->SetMin(lower->current);
    }
    // A finished menu's parts shown again, the rows as they were (sliding
    // in again when animate).
    void ReopenParts(bool animate) {
        list.Reopen(animate);
        if (animate)
            for (int32_t i = 0; i < int32_t(list.pages[0].size()); ++i) list.pages[0][size_t(i)].StartSlideIn(i);
        panel.FinishOpen();
        fade.OpenShown();
    }
    // The fade from 0, jumped to its end when skipFade.
    void OpenFade(bool skipFade) {
        fade.Open();
        if (skipFade) fade.OpenShown();
    }
    // Opening: the parts step; true once all of them are open and every row
    // has slid in.
    bool StepOpening() {
        StepParts();
        list.Step();
        return panel.state == 2 && help.state == kNetMenuHelpShown && fade.fade.state == kNetBoardFadeOpen &&
               list.AllIdle();
    }
    void StepParts() {
        panel.Update();
        help.Update(HighlightedRow(), HighlightedValue());
        fade.Update();
    }
    // Start: the caption switched to the menu's message, the cursor on the
    // title row, the select cursor opened there.
    void StartMenu(int32_t captionMessage, int32_t captionLayer, int32_t pinnedRows);
    // Cursor opening: true once the select cursor has opened (at once
    // without one); then every row is unlocked and the list takes input.
    bool StepCursorOpening() {
        if (selectCursor) {
            selectCursor->Update();
            if (selectCursor->state != kNetSelectOpen) return false;
        }
        SetRowsLocked(false);
        list.Activate();
        return true;
    }
    // One frame of list input with the select cursor following the row.
    void StepListInput() {
        const int32_t before = list.WindowRowOfSelection();
        list.Step();
        const int32_t after = list.WindowRowOfSelection();
        if (selectCursor) {
            if (after != before) {
                selectCursor->MoveToX(0);
                selectCursor->MoveToY(0);
            }
            selectCursor->Update();
        }
    }
    // Back to list input after a decide the menu does not act on, or after
    // a text entry.
    void ResumeListInput() {
        list.result = list.decidedKind = 0;
        list.state = kNetSlidingRunning;
    }
    // Closing starts: panel, help box, fade, list and text entry close.
    void BeginCloseParts() {
        panel.state = 3;
        help.StartClose();
        fade.RequestClose();
        list.SetCloseWhenIdle();
        if (entry.state == kNetImeRunning) entry.RequestClose();
    }
    // Closing: true once every part has closed.
    bool StepClosing() {
        StepParts();
        list.Step();
        if (entry.state == kNetImeRunning || entry.state == kNetImeClosing) entry.Poll();
        return panel.state == 4 && help.state == kNetMenuHelpClosed &&
               (fade.fade.state == kNetBoardFadeClosed || fade.fade.state == kNetBoardFadeIdle) && list.AllIdle() &&
               entry.state != kNetImeRunning && entry.state != kNetImeClosing;
    }
    // Every part closed at once.
    void ForceClosed() {
        panel.state = 4;
        help.SetClosed();
        fade.ForceClosed();
        list.Finish();
    }
    // The text being edited with the blinking caret ("_" or " ", 60 frames
    // a period) at the entry's caret.
    static std::string CaretText(CNetworkMenuImeDialog& dialog, int32_t& counter, bool& blink);
    // Restores the saved answers of the mapped rows (a slot never set keeps
    // the row's default and becomes set); Store writes them back.
    void RestoreAnswers(int32_t group, const int32_t (*map)[2], int32_t count);
    void StoreAnswers(int32_t group, const int32_t (*map)[2], int32_t count) const;
};

template <typename Help>
void PlayerMatchConfigMenu<Help>::StartMenu(int32_t captionMessage, int32_t captionLayer, int32_t pinnedRows) {
    if (caption && caption->state == kNetCaptionShown) {
        caption->ChangeMessage(captionMessage, captionLayer);
        caption->MeasureText();
    }
    list.SetCursor(0, pinnedRows);
    help.Update(HighlightedRow(), HighlightedValue());
    if (selectCursor) {
        list.WindowRowOfSelection();
        selectCursor->Open(0, 0, panel.CursorLayer());
    }
    panel.SetActive(true);
}

template <typename Help>
std::string PlayerMatchConfigMenu<Help>::CaretText(CNetworkMenuImeDialog& dialog, int32_t& counter, bool& blink) {
    constexpr int32_t kBlinkFrames = 30;
    if (++counter >= kBlinkFrames) {
        counter = 0;
        blink = !blink;
    }
    const std::string text = dialog.GetText();
    const size_t caret = std::min(text.size(), size_t(std::max(0, dialog.GetCursor())));
    char shown[kImeTextBytes * 2] = {};
    std::snprintf(shown, sizeof(shown), "%s%s%s", text.substr(0, caret).c_str(), blink ? "_" : " ",
                  text.substr(caret).c_str());
    return shown;
}

template <typename Help>
void PlayerMatchConfigMenu<Help>::RestoreAnswers(int32_t group, const int32_t (*map)[2], int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        NetItemList2Entry* row = Row(map[i][0]);
        const int32_t slot = map[i][1];
        if (!row) continue;
        if (!NetSaveAnswer_IsSet(group, slot)) {
            NetSaveAnswer_MarkSet(group, slot);
            continue;
        }
        // A damaged save, or one of another build, may hold a value past the
        // row's values: it is taken into the row's range.
        row->current = std::clamp(NetSave_GroupWord(group, slot), row->min, std::max(row->min, row->max));
    }
}

template <typename Help>
void PlayerMatchConfigMenu<Help>::StoreAnswers(int32_t group, const int32_t (*map)[2], int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
        if (const NetItemList2Entry* row = Row(map[i][0])) NetSaveAnswer_Store(group, map[i][1], row->current);
}
